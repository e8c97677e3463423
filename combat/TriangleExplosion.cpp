/*
 * Counts bullet hits on a breakable object and runs its one-time destruction, with every score,
 * bonus and breaking sound going through the scene's experiencebase.
 */
#include "combat/TriangleExplosion.h"

#include "combat/experiencebase.h"
#include "platform/kit/Decal.h"

namespace combat {

void TriangleExplosion::Start() { exp = engine().FindObjectOfType<experiencebase>(); }

void TriangleExplosion::healthcall(int layer) {
    // Looked up again on each hit, so a score object that appeared after Start is still found.
    exp = engine().FindObjectOfType<experiencebase>();
    if (exp)
        exp->increasescore(10);
    else
        engine::LogWarning("TriangleExplosion on '" + ObjectPath() +
                           "': no experiencebase in the scene; the hit is not scored");
    // Hit again in the frame it broke: the hit scores, but it neither bursts nor pays again.
    if (broken_) return;
    // A health of 25 goes to 15, 5 and -5, breaking on the third hit; the default 0 breaks on the
    // first.
    totalhealth -= 10;
    if (totalhealth > 0) return;
    broken_ = true;
    kit::ReturnDecalsToPool(gameObject());
    gameObject().BroadcastMessage("Explode");
    // The lines below still read this object's fields and transform, so they need it to outlive
    // this call.
    engine().Destroy(gameObject());
    if (!exp) return;
    if (bonus) exp->increasescore_bonus(50);
    if (gunbonus) exp->increa_gun_sescore_bonus(transform().ref());
    if (layer == 15) {
        exp->playglasssound();
        engine::Log("hit layer glass");
    } else if (layer == 9) {
        exp->playwoodsound();
        engine::Log("hit layer wood");
    }
}

void TriangleExplosion::Describe(engine::Describer<TriangleExplosion>& d) {
    d.field("totalhealth", &TriangleExplosion::totalhealth);
    d.field("bonus", &TriangleExplosion::bonus);
    d.field("gunbonus", &TriangleExplosion::gunbonus);
    d.op("healthcall", &TriangleExplosion::healthcall);
}

}  // namespace combat
