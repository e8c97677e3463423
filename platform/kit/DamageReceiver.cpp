/*
 * Packs loose hit arguments into a Hit and hands a hit to every enabled receiver on one object.
 */
#include "platform/kit/DamageReceiver.h"

namespace kit {

Hit Hit::From(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::Ref<engine::Transform> attacker,
              bool isPlayer, bool isExplosion) {
    // Point, normal and collider stay empty, so LayDecal lays no mark for such a hit.
    Hit hit;
    hit.amount = damage;
    hit.direction = attackDir;
    hit.sourcePosition = attackerPos;
    hit.source = std::move(attacker);
    hit.flags.fromPlayer = isPlayer;
    hit.flags.explosion = isExplosion;
    return hit;
}

bool SendDamage(engine::GameObject& object, const Hit& hit) {
    if (!object.activeInHierarchy()) return false;
    bool taken = false;
    // A copy: a receiver may destroy components (a death) while the hit goes round.
    auto list = object.components();
    for (auto& c : list) {
        auto* r = dynamic_cast<DamageReceiver*>(c.get());
        if (!r || !c->isEnabled()) continue;
        // Set before the call, so a receiver that fails inside the guard still counts as having
        // taken the hit.
        taken = true;
        engine::Engine::Current().Guard(*c, "ApplyDamage", [&] { r->TakeHit(hit); });
    }
    return taken;
}

}  // namespace kit
