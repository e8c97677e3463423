#pragma once
// A hit, as one value from the shot that makes it to the effects that show it. The gun fills in
// what it saw (amount, where it struck, the way it travelled, who fired and with what); the body
// part it lands on adds which part it is and the push its body takes; the health and the effects
// read it as it is. A hit goes to the collider's object: every component there that implements
// DamageReceiver (the body-part receivers of an NPC; CharacterHealth and the PlayerController also
// take hits on their own object) gets TakeHit.
//
//   shooter                      fromPlayer  explosion   amount / sourcePosition / source / weapon
//   the player's weapon          true        false       weapon damage / camera position / weapon transform / the
//   WeaponBehavior an NPC's gun (NpcAttack)     false       false       attack damage / NPC eye point / NPC transform /
//   the NpcAttack explosions                   false       true        (no weapon)
//
// Scene files and console scripts still name hits with the six arguments of ApplyDamage (damage,
// attack direction, attacker position, attacker, from-player flag, explosion flag); Hit::From
// turns those into the same value.
#include <cstdint>
#include <optional>

#include "platform/engine/Engine.h"

namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics

namespace kit {

// Which part of a body a hit landed on (saved as these numbers in scene files).
enum class BodyPart : std::int32_t { Body = 0, Head = 1, Leg = 2, Neck = 3 };

struct HitFlags {
    bool fromPlayer = false;
    bool explosion = false;
    bool melee = false;
};

struct Hit {
    float amount = 0;                           // damage, before a body part's multiplier
    engine::Vec3 point{};                       // where it struck (zero when the caller did not say)
    engine::Vec3 normal{};                      // the struck surface's normal there
    engine::Vec3 direction{};                   // the way it travelled
    engine::Vec3 sourcePosition{};              // where it came from: the player's camera, an NPC's eye
    engine::Ref<engine::Transform> source{};    // who made it: the player's weapon, the NPC
    engine::Ref<engine::Component> weapon{};    // the gun that fired; none for an explosion or a script
    engine::Ref<physics::Collider> collider{};  // what it struck, when a ray said
    std::optional<BodyPart> part{};             // set by the body part it lands on
    engine::Ref<physics::Rigidbody> body{};     // that part's rigid body (pushed at death)
    float push = 0;                             // the push that part hands on to the body
    HitFlags flags{};

    // The hit the six ApplyDamage arguments of scene files and scripts describe.
    static Hit From(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                    engine::Ref<engine::Transform> attacker, bool isPlayer, bool isExplosion);
};

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    virtual void TakeHit(const Hit& hit) = 0;
};

// Delivers `hit` to every receiver on `object` (each under the engine's error guard). Returns
// whether any receiver took it.
bool SendDamage(engine::GameObject& object, const Hit& hit);

}  // namespace kit
