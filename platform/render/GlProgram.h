#pragma once
// Compiling and linking the renderer's GLSL programs. The sources (Shaders.h) carry no #version
// line: the prefix for the context in use goes in front, so one source serves desktop GL 3.3 core
// and GL ES 3.0 / WebGL 2.
#include <string>

namespace render {

enum class GlslDialect { Core330, Es300 };

// What the current context speaks, from its GL_VERSION ("OpenGL ES ..." on ES and WebGL).
GlslDialect CurrentGlslDialect();
// The #version line and, for ES, default precisions (ES fragment shaders have none for float, and
// no stage has one for shadow samplers).
std::string ShaderPrefix(GlslDialect dialect);

// Builds a program from a vertex and a fragment source for the current context's dialect, with
// `defines` (lines such as "#define SHADOWED 1\n") after the prefix. 0 when it does not compile or
// link (logged with the driver's message and `name`).
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                        const char* defines = "");

}  // namespace render
