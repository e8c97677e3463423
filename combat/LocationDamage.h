#pragma once
// One body part of an enemy (head, neck, torso, legs): turns every hit on its collider into damage
// on the enemy's character health, scaled by `damageMultiplier` when the player shot. Head hits
// show the headshot banner, play the headshot sound and switch the head's sphere off; a killing
// player shot from close by plays the kill sound and may start slow motion; the player's shots on
// a special-attack part are held back and replayed by the bullet camera, which delivers them with
// KillSHOT when its bullet reaches this head.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/NpcBrain.h"
#include "platform/ui/EnumCodec.h"

namespace physics {
class Rigidbody;
}  // namespace physics

namespace combat {

enum class BodyPart : std::int32_t { Body = 0, Head = 1, Leg = 2, Neck = 3 };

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

    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                     engine::Ref<engine::Transform> attacker, bool isPlayer, bool isExplosion) override;
    void KillSHOT();
    // A deferred hit is waiting for the bullet camera.
    bool hasDeferredHit() const { return temp_pending; }
    bool headShotDone() const { return headShotState; }

    void OnEnable() override;
    void OnCollisionEnter(physics::Collision& collision) override;
    static void Describe(engine::Describer<LocationDamage>& d);

private:
    void executeApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                            engine::Ref<engine::Transform> attacker, bool isPlayer, bool isExplosion);
    void checkAttackOnPart();
    void PlayHeadShot();
    void HeadShotBanner();

    bool headShotState = false;
    float temp_damage = 0;
    engine::Vec3 temp_attackDir;
    engine::Vec3 temp_attackerPos;
    engine::Ref<engine::Transform> temp_attacker;
    bool temp_isPlayer = false;
    bool temp_isExplosion = false;
    bool temp_pending = false;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<physics::Rigidbody> thisRigidBody;
};

}  // namespace combat

LS_ENUM_CODEC(combat::BodyPart, {"Body", "Head", "Leg", "Neck"});
