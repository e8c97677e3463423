/*
 * Runs an NPC's bursts: Fire shoots at once and sets how many shots remain, and Update spends them
 * at the set interval. Both end in Shoot, which aims from the eye point, casts the shot and passes
 * the result to a damage receiver, the player or the scenery. The brain on the same object
 * supplies the aim and is looked up again for each shot. Only the follow-up shots depend on
 * TargetStands; the first one does not ask.
 */
#include "platform/kit/NpcAttack.h"

#include "platform/kit/Captions.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/Difficulty.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/physics/Collider.h"

namespace kit {

using engine::Vec3;

NpcBrain* NpcAttack::Brain() const {
    // NpcBrain is not itself a component, so the search casts each component across to that
    // interface.
    for (auto& c : gameObject().components())
        if (auto* b = dynamic_cast<NpcBrain*>(c.get())) return b;
    return nullptr;
}

bool NpcAttack::TargetStands() const {
    NpcBrain* brain = Brain();
    if (!brain || !brain->target) return false;
    // The player's walker, looked up once: a burst asks every frame.
    if (!walker_) walker_ = engine().FindObjectOfType<PlayerWalker>(true);
    if (auto walker = walker_) {
        engine::Transform* t = brain->target.get();
        // The brain may aim at the player's root or at the lean object, and both count as the
        // player, who has no NPC brain to ask. For other targets the brain's active state decides.
        bool isPlayer = t == &walker->transform() || (walker->leanObj && t == &walker->leanObj->transform());
        if (isPlayer) return walker->gameObject().activeInHierarchy();
    }
    return brain->TargetAIComponent && brain->TargetAIComponent->brainActive();
}

void NpcAttack::Fire() {
    NpcBrain* brain = Brain();
    if (!brain) {
        engine::LogError("NpcAttack on '" + gameObject().Path() + "' has no NPC brain to aim with");
        return;
    }
    Shoot(*brain);
    // The first shot is already spent: 3 leaves 2, and 1 or less leaves none. Firing during a
    // burst restarts the count instead of adding to it.
    shotsLeft = std::max(0, burstShots - 1);
}

void NpcAttack::Update() {
    if (shotsLeft <= 0 || time().timeScale() <= 0) return;
    // The interval runs from the actual time of the last shot, and a frame fires at most one, so a
    // slow frame delays the burst and does not bunch its shots.
    if (time().time() < lastShotTime + fireRate) return;
    NpcBrain* brain = Brain();
    if (!brain || !TargetStands()) {
        // Ends the burst for good; a target that stands up again is not shot at until the next
        // Fire.
        shotsLeft = 0;
        return;
    }
    --shotsLeft;
    Shoot(*brain);
}

void NpcAttack::Shoot(NpcBrain& brain) {
    lastShotTime = time().time();
    ++shotsFired;
    // Emptied before the cast, so a miss leaves no hit from an earlier shot.
    lastHits.clear();
    engine::Transform& self = transform();
    Vec3 origin = self.position() + brain.upVec * brain.eyeHeight;
    Vec3 aim = brain.lastVisibleTargetPosition - origin;
    // A target point within a millimetre of the eye gives no usable direction, so the shot goes
    // straight ahead.
    if (aim.sqrMagnitude() < 1e-6f) aim = self.forward();
    Vec3 dir = Spread(aim, inaccuracy * CurrentDifficulty(prefs()).inaccuracyScale, random());
    if (fireSound) OneShotAudio::PlayClipAt(fireSound, origin, fireVolume, 1, 1, 1, 60);
    PostCaption(CaptionCue::Gunshot, origin);

    ImpactEffectsHook* effects = effects_.Get();
    if (effects) effects->BulletTracers(dir, origin, 1.0f, 0.5f, false);

    auto shot = CastShot(origin, dir, range, gameObject());
    if (!shot) return;
    lastHits.push_back(*shot);
    engine::GameObject& o = shot->transform->gameObject();
    Hit hit = HitFromShot(*shot, damage, dir, origin, self.ref(), ref<engine::Component>());
    if (SendDamage(o, hit)) {
        // No flesh burst on the player: it would open at his own eyes, its particles as large red
        // squares over the whole view. His hurt shows as the red edge of the view instead.
        if (effects && hit.collider && !o.GetComponentInParent<PlayerController>()) effects->BodyPartImpact(hit);
        return;
    }
    // The player's lean collider and other parts without a receiver of their own.
    if (auto pc = o.GetComponentInParent<PlayerController>()) {
        pc->TakeDamage(damage);
        return;
    }
    // Reached only when neither a receiver nor the player took the hit, so the push and the
    // surface marks go to scenery and not to people.
    PushAt(*shot, dir * force);
    if (effects && hit.collider) {
        effects->ImpactEffects(hit);
        effects->BulletMarks(hit);
    }
}

void NpcAttack::Describe(engine::Describer<NpcAttack>& d) {
    d.field("damage", &NpcAttack::damage);
    d.field("range", &NpcAttack::range);
    d.field("fireRate", &NpcAttack::fireRate);
    d.field("burstShots", &NpcAttack::burstShots);
    d.field("inaccuracy", &NpcAttack::inaccuracy);
    d.field("force", &NpcAttack::force);
    d.field("fireSound", &NpcAttack::fireSound);
    d.field("fireVolume", &NpcAttack::fireVolume);
    d.field("shotsLeft", &NpcAttack::shotsLeft);
    d.field("shotsFired", &NpcAttack::shotsFired);
    d.op("Fire", &NpcAttack::Fire);
}

}  // namespace kit
