#pragma once
// The bullet camera: a hit on a special-attack part is replayed as a bullet launched from
// `attackPoint` that flies at `speed` (units per second of game time) to the part, with the HUD
// hidden and the enemy frozen; the bullet's BulletDestroy delivers the stored hit when it reaches
// the part's head. The game runs at `slowMotion` while the bullet flies.
//
// The player is never stranded: a bullet that cannot be made lands the stored hit at once and
// shows the HUD again; a target that vanishes in flight ends the sequence (bullet gone, HUD back).
#include "platform/engine/Engine.h"
#include "platform/kit/NpcBrain.h"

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

}  // namespace combat
