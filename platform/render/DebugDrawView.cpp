/*
 * Flips the debug flag on a key press and, while it is set, copies the stored segments into the
 * effects batch; Ensure does nothing without a current engine or when a view already exists.
 */
#include "platform/render/DebugDrawView.h"

#include "platform/render/DebugDraw.h"

namespace render {

void DebugDrawView::Update() {
    if (input().GetKeyDown(engine::Key::F3)) DebugDraw::Toggle();
}

void DebugDrawView::CollectFx(FxBatch& batch) const {
    if (!DebugDraw::enabled()) return;
    for (const auto& s : DebugDraw::segments()) batch.streaks.push_back({s.a, s.b, lineWidth, s.color});
}

void DebugDrawView::Ensure() {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e || e->FindObjectOfType<DebugDrawView>(true)) return;
    e->CreateObject("Debug View").AddComponent<DebugDrawView>();
}

}  // namespace render
