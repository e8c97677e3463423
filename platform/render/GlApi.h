#pragma once
// The OpenGL entry points the renderer uses: desktop GL 3.3 core headers here, GL ES 3.0 in the
// browser build. Everything called through them is legal in both.
#if defined(__EMSCRIPTEN__) || defined(LONGSHOT_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
