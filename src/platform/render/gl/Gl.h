#pragma once

// GL internals of the renderer. Only files in platform/render include this.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h> // WebGL2
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace cd::gl {

// Sources without a #version line; the prefix for the context is added when compiling.
struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

extern const ShaderSource litShader;
extern const ShaderSource depthShader;
extern const ShaderSource skyShader;
extern const ShaderSource billboardShader;
extern const ShaderSource uiShader;
extern const ShaderSource worldUiShader;

// A string of the driver's (GL_VERSION, GL_RENDERER, ...); empty when it gives none.
std::string driverText(GLenum name);

// Compiles and links; 0 and the driver's log on failure. `retrievable` asks the driver
// to keep the program's binary for glGetProgramBinary.
GLuint buildProgram(const ShaderSource& source, bool gles, const char* label, std::string& error, bool retrievable = false);

} // namespace cd::gl
