/*
 * Runs a second camera that follows this object until a time limit, a disable, a destroy or a
 * direct call ends it. Start creates the camera's object, LateUpdate places it each time, and
 * EndSequence destroys it and reports the end once.
 */
#include "platform/fx/BulletFollowView.h"

#include "platform/render/Camera.h"

namespace fx {

void BulletFollowView::Start() {
    started_ = true;
    ended = false;
    startTime_ = time().time();
    engine::GameObject& view = engine().CreateObject(gameObject().name + " View");
    auto cam = view.AddComponent<render::Camera>();
    cam->depth = depth;
    cam->fieldOfView = fieldOfView;
    cam->nearClipPlane = 0.05f;
    viewObj = view.ref();
    // Places the camera at once instead of leaving it at its creation pose until the next update.
    LateUpdate();
}

void BulletFollowView::LateUpdate() {
    if (ended) return;
    // Zero or less means no time limit. The limit counts game time, so a pause holds it.
    if (maxDuration > 0 && time().time() >= startTime_ + maxDuration) {
        EndSequence();
        return;
    }
    if (!viewObj) return;
    engine::Transform& t = transform();
    engine::Transform& v = viewObj->transform();
    v.SetPosition(t.position() + t.rotation() * offset);
    v.LookAt(t.position() + t.forward() * 2.0f);
}

void BulletFollowView::EndSequence() {
    // Disable and destroy can both arrive here, and either may come before Start; only the first
    // call after Start goes on.
    if (ended || !started_) return;
    // Set before the callback, so a handler that ends the sequence again returns at once.
    ended = true;
    if (viewObj) engine().Destroy(*viewObj);
    viewObj.reset();
    // The owner of the sequence may be gone first (the scene is being unloaded): nobody to tell.
    if (!onSequenceEnd.empty() && onSequenceEnd.target) {
        engine::Engine::Current().Guard(*this, "onSequenceEnd", [&] { onSequenceEnd.Invoke(); });
    }
}

void BulletFollowView::OnDisable() { EndSequence(); }
void BulletFollowView::OnDestroy() { EndSequence(); }

void BulletFollowView::Describe(engine::Describer<BulletFollowView>& d) {
    d.field("offset", &BulletFollowView::offset);
    d.field("depth", &BulletFollowView::depth);
    d.field("fieldOfView", &BulletFollowView::fieldOfView);
    d.field("maxDuration", &BulletFollowView::maxDuration);
    d.field("onSequenceEnd", &BulletFollowView::onSequenceEnd);
    d.op("EndSequence", &BulletFollowView::EndSequence);
}

}  // namespace fx
