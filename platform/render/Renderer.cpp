/*
 * Keeps a process-wide table from engine to its current renderer, filled by the constructor,
 * cleared by the destructor and read by Of, all under gMutex.
 */
#include "Renderer.h"

#include <mutex>
#include <unordered_map>

#include "Camera.h"

namespace render {

namespace {
std::mutex gMutex;
std::unordered_map<const engine::Engine*, Renderer*>& Installed() {
    static std::unordered_map<const engine::Engine*, Renderer*> m;
    return m;
}
}  // namespace

Renderer::Renderer(engine::Engine& e) : engine_(e) {
    std::lock_guard lock(gMutex);
    Installed()[&e] = this;
}

Renderer::~Renderer() {
    std::lock_guard lock(gMutex);
    auto it = Installed().find(&engine_);
    // A newer renderer may have taken the entry: InstallGlRenderer can add the null renderer while
    // its failed trial is still alive. Erasing without this check would then unregister the
    // replacement.
    if (it != Installed().end() && it->second == this) Installed().erase(it);
}

Renderer* Renderer::Of(const engine::Engine& e) {
    std::lock_guard lock(gMutex);
    auto it = Installed().find(&e);
    return it == Installed().end() ? nullptr : it->second;
}

void NullRenderer::EndFrame() {
    lastCameraCount_ = static_cast<int>(Camera::allCameras().size());
    ++framesDrawn_;
}

}  // namespace render
