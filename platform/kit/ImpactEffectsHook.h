#pragma once
// What the kit's firing code asks of the impact effects (implemented by the game's effects
// component on the player's weapon root; found with GetComponentInParent / FindObjectsOfType).
// A hit on scenery (an object with no damage receiver) goes to ImpactEffects and BulletMarks.
// A hit on a body part (an object with a damage receiver) goes to BodyPartImpact: the flesh
// effects whatever the part's tag, and no mark. Every shot calls BulletTracers first; exploding
// objects and mines call ExplosionEffect.
#include "platform/engine/Engine.h"

namespace physics {
class Collider;
}  // namespace physics

namespace kit {

// One ray hit, as the firing code saw it.
struct ShotHit {
    engine::Ref<physics::Collider> collider;
    engine::Ref<engine::Transform> transform;  // the hit collider's object
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;
};

class ImpactEffectsHook {
public:
    virtual ~ImpactEffectsHook() = default;
    virtual bool ImpactEffects(physics::Collider& hitcol, engine::Vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                               engine::Vec3 rayNormal) = 0;
    virtual void BulletMarks(const ShotHit& hit, bool meleeAttack) = 0;
    virtual void BulletTracers(engine::Vec3 direction, engine::Vec3 position, float tracerDist, float tracerDistSwim,
                               bool isPlayer) = 0;
    virtual void ExplosionEffect(engine::Vec3 /*position*/) {}
    virtual void BodyPartImpact(physics::Collider& /*hitcol*/, engine::Vec3 /*hitPoint*/, bool /*NpcAttack*/,
                                bool /*meleeAttack*/, engine::Vec3 /*rayNormal*/) {}
};

}  // namespace kit
