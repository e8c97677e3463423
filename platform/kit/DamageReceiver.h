#pragma once
// Hits the kit's guns deliver. A hit goes to the collider's object: every component there that
// implements DamageReceiver (the body-part receivers of an NPC; CharacterHealth and the
// PlayerController also take hits on their own object) gets ApplyDamage with the attacker flags:
//
//   shooter                      isPlayer  isExplosion   damage / attackerPos / attacker
//   the player's weapon          true      false         weapon damage / camera position / weapon transform
//   an NPC's gun (NpcAttack)     false     false         attack damage / NPC eye point / NPC transform
//   explosions                   false     true
#include "platform/engine/Engine.h"

namespace kit {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    virtual void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                             engine::Ref<engine::Transform> attacker, bool isPlayer, bool isExplosion) = 0;
};

struct Hit {
    float damage = 0;
    engine::Vec3 attackDir;
    engine::Vec3 attackerPos;
    engine::Ref<engine::Transform> attacker;
    bool isPlayer = false;
    bool isExplosion = false;
};

// Delivers `hit` to every receiver on `object` (each under the engine's error guard). Returns
// whether any receiver took it.
bool SendDamage(engine::GameObject& object, const Hit& hit);

}  // namespace kit
