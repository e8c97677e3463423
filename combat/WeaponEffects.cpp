/*
 * Shows and sounds what a shot does where it leaves the gun and where it lands. ImpactEffects and
 * BodyPartImpact both lead into Impact, which picks emitters and clips by surface tag, and
 * BulletMarks takes its decals from the same table. The emitters are shared objects that are moved
 * and told to emit, so each must be placed before its burst. BulletTracers handles the firing end
 * and calls MuzzleSmoke, which records the flash that CollectFx turns into a fading light.
 * BloodPool, created by BodyPartImpact after a kill, ages and draws itself.
 */
#include "combat/WeaponEffects.h"

#include <algorithm>
#include <cmath>

#include "combat/TriangleExplosion.h"
#include "platform/kit/Captions.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Decal.h"
#include "platform/kit/LookController.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SlowMotion.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace combat {

using engine::Quat;
using engine::Vec3;

namespace {

// Most particles that EmitRotatedParticle and BulletTracers fetch and write back in one go; both
// use activeParticles as scratch space of at least this size.
constexpr int kParticleBuffer = 256;

// A null list, an empty list and a list whose first clip is missing all count as not set. Later
// clips are not checked.
bool IsSet(const WeaponEffects::Clips* clips) { return clips && !clips->empty() && clips->front(); }
bool IsSet(const std::vector<int>* ids) { return ids && !ids->empty(); }

}  // namespace

void WeaponEffects::Start() {
    // Replaces whatever was set for weaponObj with the object this component sits on.
    weaponObj = gameObject().ref();
    inventory_ = gameObject().GetComponentInChildren<kit::WeaponInventory>(true);
    if (inventory_) weapon_ = inventory_->CurrentWeaponBehavior();
    if (auto found = kit::PlayerLocator::Find()) walker_ = found.playerObj->GetComponent<kit::PlayerWalker>();
    activeParticles.assign(kParticleBuffer, fx::Particle{});
}

// Asks the inventory on every call, because the player may have changed weapons since the last
// shot. The result is null when there is no inventory or no current weapon.
kit::WeaponBehavior* WeaponEffects::CurrentWeapon() {
    if (!inventory_) inventory_ = gameObject().GetComponentInChildren<kit::WeaponInventory>(true);
    if (inventory_) weapon_ = inventory_->CurrentWeaponBehavior();
    return weapon_.get();
}

// Maps a surface tag to its effects in this order: impact object, whether particles are re-aimed,
// sounds, melee sounds, marks, melee marks. A null pointer means the surface has none of that
// kind, and Stone shares the melee marks of Dirt. An unknown tag gets the metal impact without
// re-aiming, together with the default sounds and the dirt marks.
WeaponEffects::Row WeaponEffects::RowFor(const std::string& tag) const {
    if (tag == "Dirt")
        return {dirtImpact, true, &defaultImpactSounds, &defaultImpactSoundsMelee, &dirtMarksID, &dirtMarksMeleeID};
    if (tag == "Metal")
        return {metalImpact, true, &metalImpactSounds, &metalImpactSoundsMelee, &metalMarksID, &metalMarksMeleeID};
    if (tag == "Wood")
        return {woodImpact, true, &woodImpactSounds, &woodImpactSoundsMelee, &woodMarksID, &woodMarksMeleeID};
    if (tag == "Stone")
        return {stoneImpact, true, &stoneImpactSounds, &stoneImpactSoundsMelee, &stoneMarksID, &dirtMarksMeleeID};
    if (tag == "Glass")
        return {glassImpact, false, &glassImpactSounds, &glassImpactSounds, &glassMarksID, &glassMarksID};
    if (tag == "Water") return {waterImpact, false, &waterImpactSounds, &waterImpactSounds, nullptr, nullptr};
    if (tag == "Flesh") return {fleshImpact, false, &fleshImpactSounds, &fleshImpactSoundsMelee, nullptr, nullptr};
    // Impact handles breakables without this row, so here only BulletMarks asks for it, and only
    // for the mark lists. The first two values hand back the current state unchanged.
    if (tag == "breakable") return {impactObj, rotateParticle, nullptr, nullptr, &dirtMarksID, &dirtMarksMeleeID};
    return {metalImpact, false, &defaultImpactSounds, &defaultImpactSoundsMelee, &dirtMarksID, &dirtMarksMeleeID};
}

// Uses the struck object's own tag, and returns false only when the hit has no collider.
bool WeaponEffects::ImpactEffects(const kit::Hit& hit) {
    if (!hit.collider) return false;
    engine::GameObject& struck = hit.collider->gameObject();
    return Impact(struck.tag, struck, hit.point, !hit.flags.fromPlayer, hit.flags.melee, hit.normal, hit.direction);
}

// Passes the tag Flesh whatever the struck object is tagged, then adds the extras of a kill.
void WeaponEffects::BodyPartImpact(const kit::Hit& hit) {
    if (!hit.collider) return;
    Impact("Flesh", hit.collider->gameObject(), hit.point, !hit.flags.fromPlayer, hit.flags.melee, hit.normal,
           hit.direction);
    // The shot that kills throws twice the blood, so a kill reads through the scope from far off.
    // (The hit has been dealt by now; a shot into a body already down bursts as any other.)
    kit::CharacterHealth* health = nullptr;
    // The collider usually belongs to a limb, so the search climbs from it through the parents and
    // stops at the first health it meets.
    for (engine::Transform* t = &hit.collider->transform(); t && !health; t = t->parent())
        health = t->gameObject().GetComponent<kit::CharacterHealth>().get();
    if (!health || !health->dead || lastKilled_.get() == health) return;
    // Remembered so that further shots into this body do not repeat the extra blood or add a
    // second pool.
    lastKilled_ = health->ref<kit::CharacterHealth>();
    // The pool follows the body that replaced the character, so without a replacement there is
    // none. A missing Head is allowed; the pool then centres on the body's position.
    if (engine::GameObject* corpse = health->lastReplacement.get()) {
        engine::GameObject& o = engine().CreateObject("BloodPool", &corpse->transform());
        o.layer = corpse->layer;
        auto pool = o.AddComponent<BloodPool>();
        pool->body = corpse->transform().ref();
        if (engine::Transform* h = corpse->transform().Find("Head")) pool->head = h->ref();
    }
    if (!fleshImpact) return;
    // Impact has just moved these emitters to the wound, so emitting again here doubles the burst
    // in the right place. Running this before Impact would spray at the previous hit.
    for (engine::GameObject* child : fleshImpact->transform().children())
        if (auto ps = child->GetComponent<fx::ParticleSystem>()) ps->Emit(fx::BurstCount(ps->emissionRate));
}

// Shared end of both impact routes. It settles which effect and sound apply, bursts the emitters
// at the hit point and then plays the sound. impactObj, rotateParticle and hitSound are members
// and keep their values between calls, which is what a breakable or a surface without clips falls
// back on.
bool WeaponEffects::Impact(const std::string& tag, engine::GameObject& hitObject, Vec3 hitPoint, bool NpcAttack,
                           bool meleeAttack, Vec3 rayNormal, Vec3 shotDirection) {
    kit::WeaponBehavior* weapon = CurrentWeapon();
    if (tag == "breakable") {
        // A breakable takes its damage here and chooses no row, so what follows uses the emitters
        // and sound already current.
        engine::Log("breakable");
        hiteffct(hitObject);
    } else {
        Row row = RowFor(tag);
        impactObj = row.impact;
        rotateParticle = row.reaim;
        const Clips* clips = meleeAttack ? row.soundsMelee : row.sounds;
        // An empty list or one whose first clip is missing keeps the previous sound.
        if (IsSet(clips))
            hitSound = (*clips)[static_cast<std::size_t>(random().Range(0, static_cast<int>(clips->size())))];
    }
    if (impactObj) {
        // The object may be inactive in the scene, so it is switched on before its emitters are
        // used. It is moved rather than copied, so one object serves every hit on that kind of
        // surface.
        impactObj->SetActive(true);
        impactObj->transform().SetPosition(hitPoint);
        for (engine::GameObject* child : impactObj->transform().children())
            if (auto ps = child->GetComponent<fx::ParticleSystem>()) {
                partSys = ps;
                // An emitter that asks for it bursts in its own cone around the surface's normal
                // or on along the bullet's path (an exit spray), not re-aimed into one line.
                const fx::EmitAim aim = ps->Aim();
                Vec3 along = aim == fx::EmitAim::Normal ? rayNormal : shotDirection;
                // A direction of almost no length cannot be normalised into a rotation, so such a
                // hit takes the EmitRotatedParticle path instead.
                if (aim != fx::EmitAim::AsPlaced && along.sqrMagnitude() > 1e-8f) {
                    child->transform().SetRotation(Quat::LookRotation(along.normalized()));
                    ps->Emit(fx::BurstCount(ps->emissionRate));
                    continue;
                }
                // This path always aims along the surface normal, and only when the row asked for
                // re-aiming; otherwise the particles keep the velocity they were emitted with.
                EmitRotatedParticle(ps, rayNormal);
            }
    }
    float volume = 1;
    // Shots by others, and shots when no weapon is known, keep full volume. For the player, a gun
    // with 8 projectiles plays each impact at 0.2, so one blast does not add up to a roar.
    if (!NpcAttack && weapon) {
        // Full for a blade and a single-shot gun, quiet per pellet of a spread, a little down for automatic fire.
        if (weapon->meleeActive || (weapon->projectileCount < 2 && weapon->semiAuto))
            volume = 1;
        else if (weapon->projectileCount >= 2)
            volume = 0.2f;
        else
            volume = 0.8f;
    }
    hitVolumeAmt = volume;
    kit::OneShotAudio::PlayClipAt(hitSound, hitPoint, hitVolumeAmt, 1, 1, 3, 500);
    if (NpcAttack) kit::PostCaption(kit::CaptionCue::BulletImpact, hitPoint);  // being shot at
    return true;
}

// Emits one burst and then rewrites the velocity of just those particles. Older particles still in
// flight are copied out and back unchanged.
void WeaponEffects::EmitRotatedParticle(engine::Ref<fx::ParticleSystem> partSysToRotate, Vec3 direction) {
    if (!partSysToRotate) return;
    fx::ParticleSystem& ps = *partSysToRotate;
    int rate = fx::BurstCount(ps.emissionRate);
    ps.Emit(rate);
    if (!rotateParticle) return;
    // Covers a call that arrives before Start has sized the buffer.
    if (activeParticles.size() < kParticleBuffer) activeParticles.assign(kParticleBuffer, fx::Particle{});
    numParticlesAlive = ps.GetParticles(activeParticles.data(), kParticleBuffer);
    // The new particles are taken to be the last ones in the buffer. With 40 alive and a burst of
    // 5, the loop visits 39 down to 35. The test against zero guards a burst larger than the
    // number alive.
    for (int i = numParticlesAlive - 1; i > numParticlesAlive - 1 - rate && i >= 0; --i) {
        engine::Random& rng = fx::EffectsRandom();
        float r = rng.Value();
        // About half the particles are slow and half fast, which gives the spray depth. A start
        // speed of 4 yields either 0.4 to 4 or 5 to 7, never a speed between 4 and 5.
        float speed = r > 0.5f ? ps.startSpeed * engine::Mathf::Clamp(rng.Value(), 0.1f, 1.0f)
                               : ps.startSpeed + ps.startSpeed * engine::Mathf::Clamp(rng.Value(), 0.25f, 0.75f);
        randvel = speed;
        activeParticles[static_cast<std::size_t>(i)].velocity = direction * speed;
    }
    // The velocities were changed in a copy and take effect only once written back.
    ps.SetParticles(activeParticles.data(), numParticlesAlive);
}

// Chooses a decal by surface tag and attack type and has the pool lay it. Every early return
// leaves the surface unmarked.
void WeaponEffects::BulletMarks(const kit::Hit& hit) {
    if (!hit.collider) return;
    const bool meleeAttack = hit.flags.melee;
    engine::GameObject& hitObject = hit.collider->gameObject();
    // Exclusions first: no mark is chosen or spawned for these.
    if (hitObject.layer == 9 || hitObject.layer == 13) return;
    for (const char* t : {"NoHitMark", "PickUp", "Flesh", "Usable", "Water"})
        if (hitObject.CompareTag(t)) return;
    Row row = RowFor(hitObject.tag);
    const std::vector<int>* ids = meleeAttack ? row.marksMelee : row.marks;
    if (!IsSet(ids)) return;
    // The index relies on the upper bound of the integer Range being exclusive; the list's size
    // itself would read past the end.
    markObjID = (*ids)[static_cast<std::size_t>(random().Range(0, static_cast<int>(ids->size())))];
    auto pool = kit::ObjectPool::Find();
    if (!pool) {
        engine::LogWarning("WeaponEffects: no object pool in the scene; no bullet mark");
        return;
    }
    kit::LayDecal(*pool, markObjID, hit);
}

// Draws the visible side of one shot: muzzle smoke, then either bubbles or a tracer. The direction
// is used as given, so its length scales both the offsets and the tracer's speed.
void WeaponEffects::BulletTracers(Vec3 direction, Vec3 position, float tracerDist, float tracerDistSwim,
                                  bool isPlayer) {
    bool thirdPerson = false;
    if (auto look = engine().FindObjectOfType<kit::LookController>()) thirdPerson = look->thirdPerson;
    // In third person the player's shots use the same tracer emitter as everyone else's, since the
    // first-person one is made for a gun held at the eye.
    tracerParticles = (!isPlayer || thirdPerson) ? npcTracerParticles : playerTracerParticles;
    // The player makes no smoke while holding his breath; other shooters still do.
    if (!isPlayer || !walker_ || !walker_->holdingBreath) MuzzleSmoke(direction, position, isPlayer && !thirdPerson);
    // Only the player's breath decides this, whoever fired: while he holds it, every shot shows
    // bubbles and the return below skips the tracer.
    if (walker_ && walker_->holdingBreath) {
        if (bubbleParticles) {
            engine::Transform& t = bubbleParticles->transform();
            // Bubbles start behind the given position, while the tracer further down starts ahead
            // of it.
            t.SetPosition(position - direction * tracerDistSwim);
            if (direction.sqrMagnitude() > 0) t.SetRotation(Quat::LookRotation(direction));
            bubbleParticles->Emit(fx::BurstCount(bubbleParticles->emissionRate));
        }
        return;
    }
    if (!tracerParticles) return;
    fx::ParticleSystem& ps = *tracerParticles;
    ps.transform().SetPosition(position + direction * tracerDist);
    ps.Emit(fx::BurstCount(ps.emissionRate));
    if (activeParticles.size() < kParticleBuffer) activeParticles.assign(kParticleBuffer, fx::Particle{});
    numParticlesAlive = ps.GetParticles(activeParticles.data(), kParticleBuffer);
    // Only the newest particle is aimed, so earlier tracers keep their course. With nothing alive
    // there is no last element to touch.
    if (numParticlesAlive > 0)
        activeParticles[static_cast<std::size_t>(numParticlesAlive - 1)].velocity = direction * ps.startSpeed;
    ps.SetParticles(activeParticles.data(), numParticlesAlive);
}

// Works out where the muzzle is, records the flash for CollectFx and lets the smoke emitters burst
// there. firstPerson is true only for the player's own shot seen from his eyes.
void WeaponEffects::MuzzleSmoke(Vec3 direction, Vec3 position, bool firstPerson) {
    // Without a direction there is nothing to normalise or to turn the smoke towards.
    if (direction.sqrMagnitude() < 1e-8f) return;
    direction = direction.normalized();
    bool scoped = false;
    Vec3 at;
    if (firstPerson) {
        kit::WeaponBehavior* weapon = CurrentWeapon();
        kit::PlayerController* pc = weapon && weapon->inventory ? weapon->inventory->playerController.get() : nullptr;
        // A blade has no muzzle, so it leaves before either flash or smoke.
        if (weapon && weapon->meleeActive) return;
        scoped = weapon && weapon->HasScope() && pc && pc->zoomed;
        // Just past where the held gun's muzzle shows (ahead of the eye, low and to the right): the gun
        // is drawn over the scene and would hide smoke at its very tip.
        const engine::Transform& eye = transform();
        // With the shot starting at the origin and the eye looking along z, this gives 0.1, -0.1,
        // 1.1.
        at = position + direction * 1.1f + eye.right() * 0.1f - eye.up() * 0.1f;
    } else {
        // An enemy's rifle is held a little below and ahead of his eyes.
        at = position + direction * 0.7f - Vec3::up() * 0.15f;
    }
    // The flash lights what is round the muzzle for a moment, the player's own over anyone else's.
    if (firstPerson || time().time() - flashStart_ >= lightTime) {
        // There is a single flash for all shooters. With a lightTime of 0.1, another shooter
        // firing 0.04 seconds after a flash leaves it alone, while a first-person shot restarts it
        // at the new place.
        flashAt_ = at;
        flashStart_ = time().time();
    }
    // Through a scope the smoke would hang over the target; the gun is put away there anyway.
    engine::GameObject* muzzle = firstPerson ? playerMuzzle.get() : npcMuzzle.get();
    // The flash is already recorded, so a shot through a scope still lights its surroundings
    // although it shows no smoke.
    if (!muzzle || scoped) return;
    muzzle->transform().SetPosition(at);
    muzzle->transform().SetRotation(Quat::LookRotation(direction));
    for (engine::GameObject* child : muzzle->transform().children())
        if (auto ps = child->GetComponent<fx::ParticleSystem>()) ps->Emit(fx::BurstCount(ps->emissionRate));
}

void WeaponEffects::CollectFx(render::FxBatch& batch) const {
    const float age = time().time() - flashStart_;
    // Passing this test also proves lightTime greater than zero, so the division below cannot be
    // by zero.
    if (!(age >= 0 && age < lightTime) || lightReach <= 0) return;
    // The light fades in a straight line: a quarter of the way through lightTime it has three
    // quarters of its strength.
    const float k = lightStrength * (1 - age / lightTime);
    // The batch's light is assigned rather than added to, so this flash replaces one set earlier
    // in the same batch.
    batch.light = {flashAt_, Vec3{lightColor.r, lightColor.g, lightColor.b} * k, lightReach};
}

// Moves the shared explosion object and bursts its direct children. Unlike Impact it does not
// activate the object.
void WeaponEffects::ExplosionEffect(Vec3 position) {
    explosionObj = explosion;
    if (!explosionObj) return;
    explosionObj->transform().SetPosition(position);
    for (engine::GameObject* child : explosionObj->transform().children())
        if (auto ps = child->GetComponent<fx::ParticleSystem>()) ps->Emit(fx::BurstCount(ps->emissionRate));
}

// Asks for slow motion and passes the hit to the object's TriangleExplosion. The layer goes along
// because it selects the breaking sound.
void WeaponEffects::hiteffct(engine::GameObject& other) {
    StartRoutine(timescale(), "timescale");
    engine::Log(std::to_string(other.layer));
    auto breakable = other.GetComponent<TriangleExplosion>();
    if (!breakable) {
        engine::LogWarning("WeaponEffects: '" + other.Path() + "' is tagged breakable but has no TriangleExplosion");
        return;
    }
    breakable->healthcall(other.layer);
}

engine::Routine WeaponEffects::timescale() {
    // Each hit asks for its own 2 seconds of half speed; the lowest request wins and the scale comes
    // back to 1 once none is left, however the requests overlap.
    int request = kit::SlowMotion::Request(0.5f, 2);
    co_await engine::Wait(2);
    // Ends only the request made above, so overlapping hits do not cut each other's slow motion
    // short.
    kit::SlowMotion::End(request);
}

// ---- the pool under a body ----

float BloodPool::Diameter() const {
    // No pool shows until the delay has passed, and CollectFx takes the zero as nothing to draw.
    if (age <= delay) return 0;
    // The lower limit of 0.01 keeps a spread of zero from dividing by zero; the pool then reaches
    // full size almost at once.
    const float t = engine::Mathf::Clamp01((age - delay) / std::max(spread, 0.01f));
    // With a delay of 1, a spread of 4 and a size of 1.2, an age of 2 gives t 0.25 and a diameter
    // of 0.6: half the size after a quarter of the time.
    return size * std::sqrt(t);  // spreads fast at first, then slows, as a pool does
}

// Recomputed every frame, so the pool follows a body that is still moving. Once the body is gone
// the age runs on and the centre stays where it was.
void BloodPool::LateUpdate() {
    age += time().deltaTime();
    if (!body) return;
    // Under the chest as the body comes to rest: halfway from where it stands to its head.
    Vec3 feet = body->position(), top = head ? head->position() : feet;
    Vec3 chest = (feet + top) * 0.5f;
    physics::RaycastHit ground;
    // Starts half a metre above the higher of chest and feet so that it begins above the ground.
    // The 3 metre ray therefore reaches 2.5 metres below that point, and a miss leaves the pool at
    // the height of the feet.
    const Vec3 from{chest.x, std::max(chest.y, feet.y) + 0.5f, chest.z};
    float y = feet.y;
    if (physics::Physics::Raycast(from, Vec3{0, -1, 0}, ground, 3.0f)) y = ground.point.y;
    centre = {chest.x, y, chest.z};
}

void BloodPool::CollectFx(render::FxBatch& batch) const {
    const float d = Diameter();
    if (d <= 0) return;
    // Flat on the ground, a hair above it, rounded by the drop's shape.
    const float h = d * 0.5f;
    // The two axes are half sizes, so a diameter of 1 gives 0.5 along x and 0.4 along z, a
    // slightly oval pool. The lift of 0.02 keeps it from flickering against the ground.
    batch.quads.push_back(
        {centre + Vec3{0, 0.02f, 0}, Vec3{h, 0, 0}, Vec3{0, 0, h * 0.8f}, color, render::FxShape::Droplet});
}

void BloodPool::Describe(engine::Describer<BloodPool>& d) {
    d.field("body", &BloodPool::body);
    d.field("head", &BloodPool::head);
    d.field("delay", &BloodPool::delay);
    d.field("spread", &BloodPool::spread);
    d.field("size", &BloodPool::size);
    d.field("color", &BloodPool::color);
}

void WeaponEffects::Describe(engine::Describer<WeaponEffects>& d) {
    d.field("weaponObj", &WeaponEffects::weaponObj);
    d.field("dirtImpact", &WeaponEffects::dirtImpact);
    d.field("metalImpact", &WeaponEffects::metalImpact);
    d.field("woodImpact", &WeaponEffects::woodImpact);
    d.field("waterImpact", &WeaponEffects::waterImpact);
    d.field("glassImpact", &WeaponEffects::glassImpact);
    d.field("fleshImpact", &WeaponEffects::fleshImpact);
    d.field("stoneImpact", &WeaponEffects::stoneImpact);
    d.field("explosion", &WeaponEffects::explosion);
    d.field("npcTracerParticles", &WeaponEffects::npcTracerParticles);
    d.field("playerTracerParticles", &WeaponEffects::playerTracerParticles);
    d.field("bubbleParticles", &WeaponEffects::bubbleParticles);
    d.field("playerMuzzle", &WeaponEffects::playerMuzzle);
    d.field("npcMuzzle", &WeaponEffects::npcMuzzle);
    d.field("lightStrength", &WeaponEffects::lightStrength);
    d.field("lightReach", &WeaponEffects::lightReach);
    d.field("lightTime", &WeaponEffects::lightTime);
    d.field("lightColor", &WeaponEffects::lightColor);
    d.field("dirtMarksID", &WeaponEffects::dirtMarksID);
    d.field("metalMarksID", &WeaponEffects::metalMarksID);
    d.field("woodMarksID", &WeaponEffects::woodMarksID);
    d.field("glassMarksID", &WeaponEffects::glassMarksID);
    d.field("stoneMarksID", &WeaponEffects::stoneMarksID);
    d.field("dirtMarksMeleeID", &WeaponEffects::dirtMarksMeleeID);
    d.field("metalMarksMeleeID", &WeaponEffects::metalMarksMeleeID);
    d.field("woodMarksMeleeID", &WeaponEffects::woodMarksMeleeID);
    d.field("markObjID", &WeaponEffects::markObjID);
    d.field("defaultImpactSounds", &WeaponEffects::defaultImpactSounds);
    d.field("metalImpactSounds", &WeaponEffects::metalImpactSounds);
    d.field("woodImpactSounds", &WeaponEffects::woodImpactSounds);
    d.field("waterImpactSounds", &WeaponEffects::waterImpactSounds);
    d.field("glassImpactSounds", &WeaponEffects::glassImpactSounds);
    d.field("fleshImpactSounds", &WeaponEffects::fleshImpactSounds);
    d.field("stoneImpactSounds", &WeaponEffects::stoneImpactSounds);
    d.field("defaultImpactSoundsMelee", &WeaponEffects::defaultImpactSoundsMelee);
    d.field("metalImpactSoundsMelee", &WeaponEffects::metalImpactSoundsMelee);
    d.field("woodImpactSoundsMelee", &WeaponEffects::woodImpactSoundsMelee);
    d.field("fleshImpactSoundsMelee", &WeaponEffects::fleshImpactSoundsMelee);
    d.field("stoneImpactSoundsMelee", &WeaponEffects::stoneImpactSoundsMelee);
    d.field("hitVolumeAmt", &WeaponEffects::hitVolumeAmt);
    d.field("rotateParticle", &WeaponEffects::rotateParticle);
    // Only these two methods can be called by name; the impact, mark and tracer methods are
    // reached from code.
    d.op("ExplosionEffect", &WeaponEffects::ExplosionEffect);
    d.op("timescale", &WeaponEffects::timescale);
}

}  // namespace combat
