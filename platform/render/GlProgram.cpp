/*
 * Builds a GL program from two source strings: the dialect's prefix, the caller's defines and a
 * line reset go in front of each, then both are compiled and linked. A failure at either stage is
 * logged, its GL objects are deleted and 0 is returned. A GL context must be current.
 */
#include "GlProgram.h"

#include <cstring>
#include <string>

#include "GlApi.h"
#include "platform/engine/Log.h"

namespace render {

namespace {

GLuint Compile(GLenum type, const std::string& src, const char* name) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        engine::LogError(std::string("Renderer: the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                         " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlslDialect CurrentGlslDialect() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares just the first 9 characters, as a version number follows them. A null version
    // string counts as desktop.
    return v && std::strncmp(v, "OpenGL ES", 9) == 0 ? GlslDialect::Es300 : GlslDialect::Core330;
}

// The #version line has to come before everything else in a shader, so defines can only follow
// this text.
std::string ShaderPrefix(GlslDialect dialect) {
    if (dialect == GlslDialect::Es300)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n"
               "precision mediump sampler2DArray;\n";
    return "#version 330 core\n";
}

unsigned BuildGlProgram(const char* vs, const char* fs, const char* name, const char* defines) {
    std::string head = ShaderPrefix(CurrentGlslDialect()) + (defines ? defines : "");
    // The sources' own line numbers in the driver's messages.
    head += "#line 1\n";
    // Both stages are compiled even if the first fails, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, head + vs, name), f = Compile(GL_FRAGMENT_SHADER, head + fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps attached shaders alive until the program lets go of them, so deleting them here
    // leaves the linked program intact.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        engine::LogError(std::string("Renderer: the ") + name + " program does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace render
