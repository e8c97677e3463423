#pragma once
// Builds a GL program from a vertex and a fragment shader; on a compile or link failure logs the
// driver's message under `name` ("the scene shader does not compile: ...") and returns 0.
// Needs a current GL context.

namespace render {

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace render
