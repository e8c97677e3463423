#pragma once
// An OpenGL 3.3 core context without a window (EGL, surfaceless or a small pbuffer), for tests
// and benchmarks that draw into framebuffers.
#include <string>

namespace render {

class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    // Current on this thread when true; otherwise error() says why not.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    bool ok_ = false;
    std::string error_;
};

}  // namespace render
