#pragma once
// The drawing module. One renderer is installed per engine; it draws after LateUpdate (EndFrame):
// the cameras by depth, then the UI canvases over them. The null renderer draws nothing and only
// keeps count, so headless runs go through the same frame.
#include <string>

#include "platform/engine/Engine.h"

namespace render {

class Renderer : public engine::EngineModule {
public:
    explicit Renderer(engine::Engine& e);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual const char* name() const = 0;
    // True when frames go to a window.
    virtual bool windowed() const = 0;
    long long framesDrawn() const { return framesDrawn_; }

    // The installed renderer of an engine (whatever its kind), or nullptr.
    static Renderer* Of(const engine::Engine& e);

protected:
    engine::Engine& engine_;
    long long framesDrawn_ = 0;
};

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(engine::Engine& e) : Renderer(e) {}
    const char* name() const override { return "null"; }
    bool windowed() const override { return false; }
    // Cameras that would have drawn in the last frame.
    int lastCameraCount() const { return lastCameraCount_; }
    void EndFrame() override;

private:
    int lastCameraCount_ = 0;
};

}  // namespace render
