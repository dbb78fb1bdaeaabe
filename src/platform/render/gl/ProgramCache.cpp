#include "platform/render/gl/ProgramCache.h"

#include "platform/engine/Fnv.h"
#include "platform/engine/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace cd::gl {

namespace {

// Eight characters with no terminating zero, so it is compared and copied by size and not as a
// string.
constexpr char fileMagic[8] = {'C', 'D', 'P', 'R', 'O', 'G', '1', '\n'};
constexpr const char* fileExtension = ".glbin";
// A program binary runs to tens of kilobytes; anything much larger is not one of ours.
constexpr std::uintmax_t maxFileBytes = 16u << 20;

// Written to disk as it lies in memory, followed by the driver text and then the binary. The
// header takes 40 bytes, so a driver text of 100 bytes and a binary of 20000 make a file of 20140
// bytes, and load() insists on that exact sum.
struct FileHeader {
    char magic[8];
    std::uint64_t key;      // hash of the driver and the sources
    std::uint64_t checksum; // of the binary
    std::uint32_t format;   // the driver's binary format
    std::uint32_t driverBytes;
    std::uint32_t binaryBytes;
    // Fills the struct up to a multiple of 8 bytes, so no padding with undefined content reaches
    // the file.
    std::uint32_t unused;
};

bool hasProgramBinaries(bool gles)
{
#ifdef __EMSCRIPTEN__
    (void)gles;
    return false; // WebGL hands out no program binaries
#else
    if (!gles && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

// Padded to 16 digits, so 255 gives 00000000000000ff; the 17th char is the terminating zero.
std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool readWhole(const std::filesystem::path& file, std::vector<char>& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Older binaries of the same program (another driver, older sources) are of no more use.
void removeOtherVersions(const std::filesystem::path& folder, const std::string& label, const std::filesystem::path& keep)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The dash keeps label "ui" from matching "uiExtra-...". Partial files end in ".partial"
        // and so are left alone.
        if (entry.path() != keep && name.starts_with(label + "-") && name.ends_with(fileExtension)) std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

ProgramCache::ProgramCache(std::filesystem::path folder, bool gles, Log& log) : folder_(std::move(folder)), gles_(gles), log_(log)
{
    if (folder_.empty() || !hasProgramBinaries(gles_)) return;
    driver_ = driverText(GL_VENDOR) + "\n" + driverText(GL_RENDERER) + "\n" + driverText(GL_VERSION) + "\n" + driverText(GL_SHADING_LANGUAGE_VERSION);
    usable_ = true;
}

GLuint ProgramCache::build(const ShaderSource& source, const char* label, std::string& error)
{
    if (!usable_) return buildProgram(source, gles_, label, error);
    // hashText reads one byte past the view, so each text given to it must end in a zero. Changing
    // the order of these steps changes the keys and orphans the existing files.
    std::uint64_t key = hashText(driver_, fnvOffset);
    key = hashText(gles_ ? "es" : "core", key);
    key = hashText(source.vertex, key);
    key = hashText(source.fragment, key);
    const auto file = folder_ / (std::string(label) + "-" + hex(key) + fileExtension);
    if (const GLuint program = load(file, key, label)) return program;
    const GLuint program = buildProgram(source, gles_, label, error, true);
    // A failed store() does not matter to the caller, who gets the linked program either way.
    if (program) store(program, file, key, label);
    return program;
}

GLuint ProgramCache::load(const std::filesystem::path& file, std::uint64_t key, const char* label) const
{
    std::error_code ec;
    // A missing file is the normal first start, so it is not logged.
    if (!std::filesystem::exists(file, ec)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::vector<char> bytes;
    FileHeader header{};
    const char* why = nullptr;
    // The order matters: the size is checked before the header is copied out, and the header's
    // lengths are checked against the file before they are used to slice it.
    if (ec || size > maxFileBytes || !readWhole(file, bytes))
        why = "it cannot be read";
    else if (bytes.size() < sizeof header)
        why = "it is cut short";
    else if (std::memcpy(&header, bytes.data(), sizeof header); std::memcmp(header.magic, fileMagic, sizeof fileMagic) != 0)
        why = "it is not a program cache file";
    else if (bytes.size() != sizeof header + std::size_t(header.driverBytes) + std::size_t(header.binaryBytes))
        why = "its length is wrong";
    else if (header.key != key || std::string_view(bytes.data() + sizeof header, header.driverBytes) != driver_)
        why = "it was made for another driver or other sources";
    else if (fnv1a(bytes.data() + sizeof header + header.driverBytes, header.binaryBytes) != header.checksum)
        why = "it is damaged";

    if (!why) {
        const GLuint program = glCreateProgram();
        // The driver may refuse a binary even when its strings match, so the link status decides.
        glProgramBinary(program, header.format, bytes.data() + sizeof header + header.driverBytes, GLsizei(header.binaryBytes));
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked) return program;
        glDeleteProgram(program);
        why = "the driver refused it";
    }
    log_.warning("renderer: shader cache file " + file.string() + " cannot be used (" + why + "); \"" + label + "\" is built from its sources");
    return 0;
}

void ProgramCache::store(GLuint program, const std::filesystem::path& file, std::uint64_t key, const std::string& label)
{
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(std::size_t(length), 0);
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The length asked for was the buffer's size; only the bytes actually written are kept and
    // summed.
    binary.resize(std::size_t(written));

    FileHeader header{};
    std::memcpy(header.magic, fileMagic, sizeof fileMagic);
    header.key = key;
    header.checksum = fnv1a(binary.data(), binary.size());
    header.format = format;
    header.driverBytes = std::uint32_t(driver_.size());
    header.binaryBytes = std::uint32_t(binary.size());

    // Written beside and renamed, so that a reader (another run) never sees half a file.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The process id keeps two runs that store the same program from writing into one partial
    // file.
    const std::filesystem::path partial = file.string() + "." + std::to_string(getpid()) + ".partial";
    bool saved = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(driver_.data(), std::streamsize(driver_.size()));
        out.write(binary.data(), std::streamsize(binary.size()));
        // Closed before the test, so that an error in flushing the last bytes counts as a failed
        // save.
        out.close();
        saved = bool(out);
    }
    if (saved) std::filesystem::rename(partial, file, ec);
    if (!saved || ec) {
        std::filesystem::remove(partial, ec);
        // Logged once per cache, as a folder that cannot be written would fail again for the next
        // program.
        if (!warnedWrite_) log_.warning("renderer: cannot write the shader cache in " + folder_.string() + "; programs are built from their sources at each start");
        warnedWrite_ = true;
        return;
    }
    removeOtherVersions(folder_, label, file);
}

std::string driverText(GLenum name)
{
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

} // namespace cd::gl
