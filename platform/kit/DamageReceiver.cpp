#include "platform/kit/DamageReceiver.h"

namespace kit {

bool SendDamage(engine::GameObject& object, const Hit& hit) {
    if (!object.activeInHierarchy()) return false;
    bool taken = false;
    // A copy: a receiver may destroy components (a death) while the hit goes round.
    auto list = object.components();
    for (auto& c : list) {
        auto* r = dynamic_cast<DamageReceiver*>(c.get());
        if (!r || !c->isEnabled()) continue;
        taken = true;
        engine::Engine::Current().Guard(*c, "ApplyDamage", [&] {
            r->ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion);
        });
    }
    return taken;
}

}  // namespace kit
