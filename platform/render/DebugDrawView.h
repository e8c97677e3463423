#pragma once
// Shows the frame's debug lines (DebugDraw) in the window: F3 switches the debug view on and off,
// and while it is on the lines are handed to the effects pass as thin unlit streaks. Scenes with
// debug markers create one (Ensure); headless runs never draw it.
#include "platform/engine/Engine.h"
#include "platform/render/FxSource.h"

namespace render {

class DebugDrawView : public engine::Component, public FxSource {
    LS_COMPONENT(DebugDrawView)
public:
    float lineWidth = 0.03f;  // metres

    void Update() override;
    void CollectFx(FxBatch& batch) const override;
    // The scene's view, created on a new object "Debug View" when there is none.
    static void Ensure();
    static void Describe(engine::Describer<DebugDrawView>& d) { d.field("lineWidth", &DebugDrawView::lineWidth); }
};

}  // namespace render
