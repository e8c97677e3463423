/*
 * Takes a weapon from trigger pull to hit and back to a full clip. Fire asks CanFire, spends a
 * round, sends out the projectiles, applies recoil and starts a reload when the clip runs dry.
 * FireProjectile picks a direction inside the cone, lets SniperAim choose between arc and straight
 * cast, and deals damage or, failing that, treats the target as scenery. ReloadRoutine moves
 * rounds from `ammo` to `bulletsLeft` after a wait, and the `reloading` flag it holds meanwhile
 * blocks both firing and a second reload.
 */
#include "platform/kit/WeaponBehavior.h"

#include "platform/kit/CameraAnimDriver.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/kit/LookController.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/ScopeZoom.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/kit/SniperAim.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Collider.h"

namespace kit {

using engine::Ref;
using engine::Vec3;

void WeaponBehavior::Awake() {
    if (!inventory) inventory = gameObject().GetComponentInParent<WeaponInventory>();
    // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
    // when its bounds are reversed.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
    projectileCount = std::max(1, projectileCount);
}

// ReloadRoutine clears the flag only on its last line, so without this reset an interrupted reload
// would leave both CanFire and Reload refusing.
void WeaponBehavior::OnEnable() {
    // A reload cut short by a weapon switch starts over next time.
    reloading = false;
}

// Shots start at the player's camera, not at the gun, whenever the whole chain to it exists.
// SniperAim measures its range along this same transform, so the range and the shot share one
// line.
engine::Transform* WeaponBehavior::AimTransform() const {
    if (inventory && inventory->playerController && inventory->playerController->mainCamera)
        return inventory->playerController->mainCamera.get();
    return &transform();
}

// Ammunition is deliberately absent from these checks: an empty weapon has to get through so that
// Fire can click and reload.
bool WeaponBehavior::CanFire() const {
    if (!isActiveAndEnabled() || photoCamera || reloading || meleeActive) return false;
    if (time().timeScale() <= 0) return false;
    float now = time().time();
    // `fireRate` is the gap between shots, not shots per second: with 1.5 and a shot at 10.0, the
    // next is allowed from 11.5.
    if (now < lastShotTime + fireRate) return false;
    if (inventory && now < inventory->switchTime + readyTime) return false;
    if (inventory && inventory->playerController && inventory->playerController->dead) return false;
    return true;
}

// Returns true only when a round really went off; an empty pull returns false even though it may
// start a reload.
bool WeaponBehavior::Fire() {
    if (!CanFire()) return false;
    if (bulletsLeft <= 0 && !infiniteAmmo) {
        // An empty pull does not move lastShotTime, so the fire rate does not space the clicks.
        // With no spare ammo each further pull lands here again, and this 0.3 gap keeps the sound
        // from piling up.
        if (emptySound && time().time() >= emptyClickTime + 0.3f) {
            OneShotAudio::PlayClipAt(emptySound, transform().position(), 1, 0, 1, 1, 500);
            emptyClickTime = time().time();
        }
        Reload();
        return false;
    }
    lastShotTime = time().time();
    // One pull costs one round, however many projectiles it sends out.
    if (!infiniteAmmo) --bulletsLeft;
    ++shotsFired;
    // Cleared once per pull, so afterwards the list holds the hits of all projectiles of the
    // latest shot.
    lastHits.clear();
    engine::Transform* aim = AimTransform();
    PlayerController* pc = inventory ? inventory->playerController.get() : nullptr;
    bool zoomed = pc && pc->zoomed;
    for (int i = 0; i < std::max(1, projectileCount); ++i) FireProjectile(*aim, zoomed);

    if (fireSound) OneShotAudio::PlayClipAt(fireSound, transform().position(), silenced ? 0.3f : 1.0f, 0, 1, 1, 500);
    if (engine::Transform* parent = aim->parent()) {
        // With recoil 2 the first argument is 2, or 1 when zoomed. The second is 0.4 times a
        // random value shifted down by a half, and zooming does not reduce it.
        if (auto look = parent->gameObject().GetComponent<LookController>())
            look->AddRecoil(recoil * (zoomed ? 0.5f : 1.0f), recoil * 0.2f * (random().Value() - 0.5f));
        if (auto anim = parent->gameObject().GetComponent<CameraAnimDriver>()) anim->Kick(zoomed ? 0.3f : 1.0f);
    }
    // The last round starts the reload at once, without waiting for an empty pull.
    if (bulletsLeft <= 0 && !infiniteAmmo) Reload();
    return true;
}

void WeaponBehavior::FireProjectile(engine::Transform& aim, bool zoomed) {
    Vec3 origin = aim.position();
    // Each projectile draws its own direction, which is what spreads a multi-projectile shot.
    Vec3 dir = Spread(aim.forward(), ShotCone(zoomed), random());
    PlayerController* pc = inventory ? inventory->playerController.get() : nullptr;
    // The player's own colliders (capsule, lean point, weapons) never stop the player's shots.
    const engine::GameObject& shooter = pc ? pc->gameObject() : gameObject();
    const engine::GameObject* weapons = pc && pc->weaponObj ? pc->weaponObj.get() : &gameObject();

    ImpactEffectsHook* effects = effects_.Get();
    // Tracers come before the cast, so a shot that hits nothing still shows them.
    if (effects) effects->BulletTracers(dir, transform().position(), 1.0f, 0.5f, true);

    // Sniper rifles fly the ballistic arc; everything else hits at once along the line.
    auto shot = SniperAim::CastPlayerShot(*this, origin, dir, shooter, weapons);
    if (!shot) return;
    lastHits.push_back(*shot);
    Hit hit = HitFromShot(*shot, damage, dir, origin, transform().ref(), ref<engine::Component>());
    // Must be set before SendDamage, which hands the hit on.
    hit.flags.fromPlayer = true;
    // Accepted damage ends the method here, so such a target gets neither the push nor the scenery
    // marks.
    if (SendDamage(shot->transform->gameObject(), hit)) {
        lastHitTime = time().time();
        if (effects && hit.collider) effects->BodyPartImpact(hit);
        return;
    }
    // Scenery: the impact effects show it; loose props take a push.
    PushAt(*shot, dir * force);
    if (effects && hit.collider) {
        effects->ImpactEffects(hit);
        effects->BulletMarks(hit);
    }
}

// Zoomed shots through a scope or with zoom steps have no cone at all. With spread 3 and
// zoomSpread 1, a plain gun gets 3 from the hip and 1 zoomed, while one with zoom steps gets 3 and
// 0.
float WeaponBehavior::ShotCone(bool zoomed) const {
    if (!zoomed) return spread;
    return firstPersonScope || !zoomSteps.empty() ? 0.0f : zoomSpread;
}

void WeaponBehavior::Reload() {
    // A full clip, no spare rounds, infinite ammo or a running reload each make this a no-op, so
    // callers need not check first.
    if (reloading || infiniteAmmo || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(ReloadRoutine(), "ReloadRoutine");
}

engine::Routine WeaponBehavior::ReloadRoutine() {
    reloading = true;
    if (reloadSound) OneShotAudio::PlayClipAt(reloadSound, transform().position(), 1, 0, 1, 1, 500);
    co_await engine::Wait(reloadTime);
    // Worked out after the wait, so a reload cut short costs no rounds. With a clip of 5, 2 left
    // and 10 spare it takes 3, leaving 5 and 7; with 1 spare it takes 1, leaving 3 and 0.
    int take = std::min(ammo, bulletsPerClip - bulletsLeft);
    bulletsLeft += take;
    ammo -= take;
    reloading = false;
}

void WeaponBehavior::Describe(engine::Describer<WeaponBehavior>& d) {
    d.field("weaponName", &WeaponBehavior::weaponName);
    d.field("damage", &WeaponBehavior::damage);
    d.field("fireRate", &WeaponBehavior::fireRate);
    d.field("semiAuto", &WeaponBehavior::semiAuto);
    d.field("bulletsPerClip", &WeaponBehavior::bulletsPerClip);
    d.field("bulletsLeft", &WeaponBehavior::bulletsLeft);
    d.field("ammo", &WeaponBehavior::ammo);
    d.field("infiniteAmmo", &WeaponBehavior::infiniteAmmo);
    d.field("reloadTime", &WeaponBehavior::reloadTime);
    d.field("projectileCount", &WeaponBehavior::projectileCount);
    d.field("spread", &WeaponBehavior::spread);
    d.field("zoomSpread", &WeaponBehavior::zoomSpread);
    d.field("range", &WeaponBehavior::range);
    d.field("force", &WeaponBehavior::force);
    d.field("silenced", &WeaponBehavior::silenced);
    d.field("zoomFov", &WeaponBehavior::zoomFov);
    d.field("recoil", &WeaponBehavior::recoil);
    d.field("firstPersonScope", &WeaponBehavior::firstPersonScope);
    d.field("zoomSteps", &WeaponBehavior::zoomSteps);
    d.field("muzzleSpeed", &WeaponBehavior::muzzleSpeed);
    d.field("sight", &WeaponBehavior::sight);
    d.field("photoCamera", &WeaponBehavior::photoCamera);
    d.field("readyTime", &WeaponBehavior::readyTime);
    d.field("meleeSwingDelay", &WeaponBehavior::meleeSwingDelay);
    d.field("fireSound", &WeaponBehavior::fireSound);
    d.field("emptySound", &WeaponBehavior::emptySound);
    d.field("reloadSound", &WeaponBehavior::reloadSound);
    d.field("lastShotTime", &WeaponBehavior::lastShotTime);
    d.field("reloading", &WeaponBehavior::reloading);
    d.field("shotsFired", &WeaponBehavior::shotsFired);
    // Calls made through these ops pass the same checks as any other, so fire rate and ammo rules
    // still hold.
    d.op("Fire", &WeaponBehavior::Fire);
    d.op("Reload", &WeaponBehavior::Reload);
}

}  // namespace kit
