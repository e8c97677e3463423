#pragma once
// An OpenGL 3.3 core (or GL ES 3.0) context without a window (EGL, surfaceless or a small
// pbuffer), for tests and benchmarks that draw into framebuffers. The ES context lets the tests
// run the renderer as phones and browsers do.
#include <string>

namespace render {

class OffscreenGl {
public:
    enum class Api { DesktopCore33, Es30 };
    explicit OffscreenGl(Api api = Api::DesktopCore33);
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
