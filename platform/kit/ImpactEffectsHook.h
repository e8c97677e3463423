#pragma once
// What the kit's firing code asks of the impact effects (implemented by the game's effects
// component on the player's weapon root). Every hit reaches them as the same Hit the struck object
// took: a hit on scenery (an object with no damage receiver) goes to ImpactEffects and BulletMarks;
// a hit on a body part (an object with a damage receiver) goes to BodyPartImpact: the flesh effects
// whatever the part's tag, and no mark. Every shot calls BulletTracers first; exploding objects and
// mines call ExplosionEffect. A shooter finds the effects once through an ImpactEffectsLink.
#include "platform/engine/Engine.h"
#include "platform/kit/DamageReceiver.h"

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
    // Scenery struck: `hit` names its collider, point and normal; NPC shots (not fromPlayer) and
    // melee blows choose their own sounds.
    virtual bool ImpactEffects(const Hit& hit) = 0;
    virtual void BulletMarks(const Hit& hit) = 0;
    virtual void BulletTracers(engine::Vec3 direction, engine::Vec3 position, float tracerDist, float tracerDistSwim,
                               bool isPlayer) = 0;
    virtual void ExplosionEffect(engine::Vec3 /*position*/) {}
    virtual void BodyPartImpact(const Hit& /*hit*/) {}
};

// A shooter's way to the scene's impact effects: looked up by class on first use and kept while
// they live. While the scene has none, looked for again at most once a second (real time), so a
// scene without effects costs no search per shot.
class ImpactEffectsLink {
public:
    ImpactEffectsHook* Get();

private:
    engine::Ref<ImpactEffectsHook> found_;
    float searchedAt_ = 0;
    bool searched_ = false;
};

}  // namespace kit
