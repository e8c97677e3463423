#pragma once
// One body part of an enemy (head, neck, torso, legs): turns every hit on its collider into damage
// on the enemy's character health, scaled by `damageMultiplier` when the player shot. Head hits
// show the headshot banner, play the headshot sound and switch the head's sphere off; a killing
// player shot from close by plays the kill sound and may start slow motion; the player's shots on
// a special-attack part are held back and replayed by the bullet camera, which delivers them with
// KillSHOT when its bullet reaches this head.
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/NpcBrain.h"
#include "platform/ui/EnumCodec.h"

namespace kit {
class CharacterHealth;
}  // namespace kit
namespace physics {
class Rigidbody;
}  // namespace physics

namespace combat {

using kit::BodyPart;

class LocationDamage : public engine::Component, public kit::DamageReceiver {
    LS_COMPONENT(LocationDamage)
public:
    engine::Ref<kit::NpcBrain> AIComponent;
    float damageMultiplier = 1;
    float damageForce = 2.75f;
    audio::AudioClipRef headShot;
    float sloMoKillChance = 0;
    float sloMoTime = 0.9f;
    BodyPart bodyPart = BodyPart::Body;
    bool specialAttack = false;
    engine::Ref<engine::GameObject> gameManager;

    // Kill moments this part produced (its kill sound played); a dump shows it.
    int killMoments = 0;

    // Every hit on this part: it becomes this part's hit (its part, body and push) and goes on to
    // the health and the effects, or waits for the bullet camera.
    void TakeHit(const kit::Hit& hit) override;
    // The six-argument hit of scene files and scripts.
    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                     engine::Ref<engine::Transform> attacker, bool isPlayer, bool isExplosion);
    void KillSHOT();
    // The hit waiting for the bullet camera, if any.
    const std::optional<kit::Hit>& deferredHit() const { return deferred_; }
    bool hasDeferredHit() const { return deferred_.has_value(); }
    bool headShotDone() const { return headShotState; }

    void OnEnable() override;
    void OnCollisionEnter(physics::Collision& collision) override;
    static void Describe(engine::Describer<LocationDamage>& d);

private:
    void executeApplyDamage(const kit::Hit& hit);
    void KillMoment(const kit::Hit& hit, const kit::CharacterHealth& health);
    void checkAttackOnPart();
    void PlayHeadShot();
    void HeadShotBanner();

    bool headShotState = false;
    // One deferred hit at most: a later special-attack hit overwrites it, KillSHOT lands it once.
    std::optional<kit::Hit> deferred_;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<physics::Rigidbody> thisRigidBody;
};

}  // namespace combat

LS_ENUM_CODEC(kit::BodyPart, {"Body", "Head", "Leg", "Neck"});
