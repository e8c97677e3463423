#pragma once
// An NPC's gun. Fire() shoots once at once and begins a burst that goes on by itself each frame
// (one shot per `fireRate` seconds, `burstShots` shots in all) while the brain's target stands:
// the target is the player (or the player's lean point), or an NPC whose brain is enabled.
// Shots leave the NPC's eye point (position + upVec × eyeHeight) aimed at the brain's
// `lastVisibleTargetPosition`, bent by `inaccuracy`. They never hit the shooter's own colliders;
// the player takes the damage through the PlayerController, NPC body parts get it with isPlayer
// false, and scenery goes to the impact effects.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/kit/ImpactEffectsHook.h"

namespace kit {

class NpcBrain;
class PlayerWalker;

class NpcAttack : public engine::Component {
    LS_COMPONENT(NpcAttack)
public:
    float damage = 10;
    float range = 100;
    float fireRate = 0.12f;   // seconds between shots of a burst
    int burstShots = 3;       // shots per Fire, the first included
    float inaccuracy = 1.5f;  // degrees of cone half-angle
    float force = 2;
    audio::AudioClipRef fireSound;
    float fireVolume = 0.8f;

    // ---- state ----
    int shotsLeft = 0;  // of the running burst
    float lastShotTime = -16;
    int shotsFired = 0;
    std::vector<ShotHit> lastHits;  // the last shot's hit (tests, effects)

    // One shot now, and the burst after it.
    void Fire();
    // Whether the brain's target still stands (the burst's condition).
    bool TargetStands() const;

    void Update() override;
    static void Describe(engine::Describer<NpcAttack>& d);

private:
    NpcBrain* Brain() const;
    void Shoot(NpcBrain& brain);
    // Scene lookups kept between shots (they test as none once their object is gone).
    mutable engine::Ref<PlayerWalker> walker_;
    ImpactEffectsLink effects_;
};

}  // namespace kit
