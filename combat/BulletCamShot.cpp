#include "combat/BulletCamShot.h"

#include <algorithm>

#include "combat/BulletDestroy.h"
#include "combat/LocationDamage.h"
#include "platform/fx/BulletFollowView.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/SlowMotion.h"
#include "platform/kit/SniperAim.h"

namespace combat {

namespace {

// Hooks on the object itself win over any found elsewhere; the result can still be null, so
// callers test it.
kit::MissionHooks* HooksOn(const engine::GameObject& o) {
    if (kit::MissionHooks* h = kit::MissionHooks::On(&o)) return h;
    return kit::MissionHooks::Find();
}

}  // namespace

void BulletCamShot::startBulletCam(engine::Ref<engine::Transform> targetPart, engine::Ref<kit::NpcBrain> AIComponent) {
    target = targetPart;
    if (kit::MissionHooks* hooks = HooksOn(gameObject())) hooks->hideGUI();
    stopMotionOfTarget(AIComponent);
    engine::Ref<engine::GameObject> made;
    if (bullet && attackPoint) made = engine().Instantiate(*bullet, attackPoint->position(), attackPoint->rotation());
    if (!made) {
        engine::LogError("BulletCamShot on '" + ObjectPath() + "': no bullet could be made (" +
                         (bullet ? "no attackPoint" : "no bullet template") + "); the shot lands at once");
        LandAtOnce(targetPart.get());
        return;
    }
    bulletObj = made;
    if (auto d = made->GetComponent<BulletDestroy>()) d->target = targetPart;
    // The view riding with the bullet ends the sequence here unless the template says otherwise.
    if (auto view = made->GetComponent<fx::BulletFollowView>(); view && view->onSequenceEnd.empty()) {
        view->onSequenceEnd.target = gameObject().ref();
        view->onSequenceEnd.component = kTypeName;
        view->onSequenceEnd.op = "endBulletAction";
    }
    moving = true;
    lineStart_ = linePos_ = made->transform().position();
    // Slow motion for the flight (and a little after), ended early by the kill shot.
    float flight = speed > 0 ? engine::Vec3::Distance(attackPoint->position(),
                                                      targetPart ? targetPart->position() : attackPoint->position()) /
                                   speed
                             : 0;
    kit::SlowMotion::End(slowRequest_);
    if (slowMotion < 1) slowRequest_ = kit::SlowMotion::Request(slowMotion, flight + 1);
}

void BulletCamShot::LandAtOnce(engine::Transform* part) {
    if (part)
        if (auto d = part->gameObject().GetComponent<LocationDamage>()) d->KillSHOT();
    endBulletAction();
}

void BulletCamShot::stopMotionOfTarget(engine::Ref<kit::NpcBrain> AIComponent) {
    // The brain skips the pieces it lacks (animator, evasion, agent).
    if (AIComponent) AIComponent->FreezeForBulletCam();
}

void BulletCamShot::endBulletAction() {
    if (kit::MissionHooks* hooks = HooksOn(gameObject())) hooks->showGUI();
}

void BulletCamShot::Update() {
    if (!moving) return;
    if (!bulletObj || bulletObj->destroyRequested()) {
        moving = false;
        return;
    }
    // The target gone in flight (destroyed or switched off): end the sequence rather than strand it.
    if (!target || !target->gameObject().activeInHierarchy()) {
        engine::LogWarning("BulletCamShot: the bullet's target is gone; the sequence ends");
        engine().Destroy(*bulletObj);
        bulletObj.reset();
        moving = false;
        kit::SlowMotion::End(slowRequest_);
        endBulletAction();
        return;
    }
    engine::Transform& b = bulletObj->transform();
    const engine::Vec3 to = target->position();
    linePos_ = engine::Vec3::MoveTowards(linePos_, to, speed * time().deltaTime());
    // The same arc the rifle's shot flies (none on Easy), meeting the target at the end.
    const float whole = engine::Vec3::Distance(lineStart_, to);
    const float progress = whole > 1e-4f ? engine::Vec3::Distance(lineStart_, linePos_) / whole : 1.0f;
    auto aim = engine().FindObjectOfType<kit::SniperAim>();
    const engine::Vec3 was = b.position(), now = aim ? aim->BulletCamPoint(lineStart_, to, progress) : linePos_;
    b.SetPosition(now);
    // Nose first along the arc, so the view riding behind it looks where it flies.
    if ((now - was).sqrMagnitude() > 1e-10f) b.SetForward((now - was).normalized());
}

void BulletCamShot::Describe(engine::Describer<BulletCamShot>& d) {
    d.field("attackPoint", &BulletCamShot::attackPoint);
    d.field("bullet", &BulletCamShot::bullet);
    d.field("bulletObj", &BulletCamShot::bulletObj);
    d.field("moving", &BulletCamShot::moving);
    d.field("target", &BulletCamShot::target);
    d.field("speed", &BulletCamShot::speed);
    d.field("slowMotion", &BulletCamShot::slowMotion);
    d.op("endBulletAction", &BulletCamShot::endBulletAction);
}

// ---- the trail ----

engine::Vec3 BulletTrail::point(int i) const {
    if (i < 0 || i >= count_) return {};
    return points_[static_cast<std::size_t>((head_ - i + kPoints) % kPoints)];
}

engine::Vec3 BulletTrail::Base() const {
    const engine::Transform& t = transform();
    return t.position() - t.forward() * tailOffset;
}

void BulletTrail::OnEnable() {
    count_ = 1;
    head_ = 0;
    points_[0] = Base();
}

void BulletTrail::LateUpdate() {
    const engine::Vec3 now = Base();
    if (count_ == 0) {
        OnEnable();
        return;
    }
    // A new point once the bullet has gone a step of the trail's length; the newest follows it.
    const float step = std::max(length, 0.01f) / (kPoints - 2);
    if (count_ < 2 || engine::Vec3::Distance(point(1), point(0)) >= step) {
        head_ = (head_ + 1) % kPoints;
        count_ = std::min(count_ + 1, kPoints);
    }
    points_[static_cast<std::size_t>(head_)] = now;
}

void BulletTrail::CollectFx(render::FxBatch& batch) const {
    float along = 0;
    for (int i = 0; i + 1 < count_; ++i) {
        const engine::Vec3 a = point(i), b = point(i + 1);
        const float d = engine::Vec3::Distance(a, b);
        if (d < 1e-5f) continue;
        const float t0 = along / length, t1 = (along + d) / length;
        if (t0 >= 1) break;
        along += d;
        // From the bullet back: thin and clearest behind it, wider and gone at the tail.
        engine::Color c = color;
        c.a *= 1 - std::min(t1, 1.0f);
        const float w = headWidth + (tailWidth - headWidth) * std::min(t0, 1.0f);
        batch.streaks.push_back({b, a, w, c, render::FxShape::Wake});
    }
}

void BulletTrail::Describe(engine::Describer<BulletTrail>& d) {
    d.field("length", &BulletTrail::length);
    d.field("tailOffset", &BulletTrail::tailOffset);
    d.field("headWidth", &BulletTrail::headWidth);
    d.field("tailWidth", &BulletTrail::tailWidth);
    d.field("color", &BulletTrail::color);
}

}  // namespace combat
