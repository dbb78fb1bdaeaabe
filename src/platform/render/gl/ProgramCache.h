#pragma once

// GL internals of the renderer. Only files in platform/render include this.

#include "platform/render/gl/Gl.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace cd {
class Log;
}

namespace cd::gl {

// Linked programs kept in a folder as the driver's own binaries, so that a later start
// skips compiling and linking (the first compile of a run also starts the driver's
// compiler, about ten milliseconds on llvmpipe). A file is named by a hash of the driver
// and the sources, and holds both to check against; one that does not load (another
// driver, a partial write, a damaged file) is logged, and the program is built from its
// sources and written over it.
class ProgramCache {
public:
    // An empty folder, or a GL without program binaries, builds every program from its sources.
    ProgramCache(std::filesystem::path folder, bool gles, Log& log);

    // As buildProgram, through the cache.
    GLuint build(const ShaderSource& source, const char* label, std::string& error);

private:
    GLuint load(const std::filesystem::path& file, std::uint64_t key, const char* label) const;
    void store(GLuint program, const std::filesystem::path& file, std::uint64_t key, const std::string& label);

    std::filesystem::path folder_;
    bool gles_;
    Log& log_;
    std::string driver_; // vendor, renderer and version: a binary is good for these only
    bool usable_ = false;
    bool warnedWrite_ = false;
};

} // namespace cd::gl
