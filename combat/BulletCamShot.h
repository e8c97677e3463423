#pragma once
// The bullet camera: a hit on a special-attack part is replayed as a bullet launched from
// `attackPoint` that flies at `speed` (units per second of game time) to the part, with the HUD
// hidden and the enemy frozen; the bullet's BulletDestroy delivers the stored hit when it reaches
// the part's head. The game runs at `slowMotion` while the bullet flies.
//
// The player is never stranded: a bullet that cannot be made lands the stored hit at once and
// shows the HUD again; a target that vanishes in flight ends the sequence (bullet gone, HUD back).
#include <array>

#include "platform/engine/Engine.h"
#include "platform/kit/NpcBrain.h"
#include "platform/render/FxSource.h"

namespace combat {

class BulletCamShot : public engine::Component {
    LS_COMPONENT(BulletCamShot)
public:
    engine::Ref<engine::Transform> attackPoint;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::GameObject> bulletObj;
    bool moving = false;
    engine::Ref<engine::Transform> target;
    float speed = 5;
    float slowMotion = 0.5f;

    void startBulletCam(engine::Ref<engine::Transform> target, engine::Ref<kit::NpcBrain> AIComponent);
    void endBulletAction();

    void Update() override;
    static void Describe(engine::Describer<BulletCamShot>& d);

private:
    void stopMotionOfTarget(engine::Ref<kit::NpcBrain> AIComponent);
    void LandAtOnce(engine::Transform* part);
    int slowRequest_ = 0;
    // The straight flight's start and its point now; the bullet rides the sniper's arc around it.
    engine::Vec3 lineStart_, linePos_;
};

// The air a flying bullet leaves behind it: a thin, faint wake over the last `length` metres of its
// path, widening and clearing towards its tail, so the bullet camera shows where it came from. It
// remembers points as the bullet moves (a fixed ring: nothing is allocated in flight).
class BulletTrail : public engine::Component, public render::FxSource {
    LS_COMPONENT(BulletTrail)
public:
    float length = 1.2f;        // metres of path shown
    float tailOffset = 0.016f;  // from the object's origin back to the bullet's base, where the wake starts
    float headWidth = 0.004f, tailWidth = 0.03f;
    engine::Color color{0.85f, 0.88f, 0.92f, 0.28f};

    // The points kept, newest first (tests).
    int pointCount() const { return count_; }
    engine::Vec3 point(int i) const;

    void OnEnable() override;
    void LateUpdate() override;
    void CollectFx(render::FxBatch& batch) const override;
    static void Describe(engine::Describer<BulletTrail>& d);

private:
    engine::Vec3 Base() const;
    static constexpr int kPoints = 24;
    std::array<engine::Vec3, kPoints> points_{};
    int head_ = 0, count_ = 0;
};

}  // namespace combat
