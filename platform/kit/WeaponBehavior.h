#pragma once
// One weapon: damage, fire rate, semi-automatic or automatic, magazine and reload, projectiles per
// shot (a shotgun fires several pellets, each its own ray), spread, range, silenced flag, last-shot
// time, scope zoom and the first-person-scope flag.
//
// A shot is a ray from the player's camera along its forward direction (bent by the spread) that
// never hits the player's own colliders. It makes one Hit (see DamageReceiver.h): an object with
// damage receivers takes it and the impact effects show it on flesh; anything else is scenery and
// the effects show it there. A photo
// camera (`photoCamera`) fires no bullet: the photo objective takes the shot.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/kit/ImpactEffectsHook.h"

namespace kit {

class WeaponInventory;

class WeaponBehavior : public engine::Component {
    LS_COMPONENT(WeaponBehavior)
public:
    std::string weaponName;
    float damage = 20;
    float fireRate = 0.25f;  // seconds between shots
    bool semiAuto = true;    // one shot per press
    int bulletsPerClip = 10;
    int bulletsLeft = 10;  // in the magazine
    int ammo = 60;         // in reserve
    bool infiniteAmmo = false;
    float reloadTime = 1.5f;
    int projectileCount = 1;  // rays per shot
    float spread = 0;         // degrees of cone half-angle, hip fire
    float zoomSpread = 0;     // degrees while zoomed (a shotgun's pellets still fan out)
    float range = 500;
    float force = 2;  // push given to a hit rigid body
    bool silenced = false;
    float zoomFov = 40;             // scope field of view, degrees
    float recoil = 1;               // degrees of pitch kick per shot
    bool firstPersonScope = false;  // the weapon aims in first person only
    std::vector<float> zoomSteps;   // a stepped scope's magnifications in order; empty: no steps
    float muzzleSpeed = 0;          // m/s: the bullet flies the ballistic arc; 0: a straight shot
    // What the player looks through when aiming: "iron" (the gun's own notch and post), "reddot"
    // (a reflex sight) or "scope" (a magnifying scope and its black edge). Anything else reads as
    // iron sights.
    std::string sight = "iron";
    bool photoCamera = false;
    float readyTime = 0.3f;  // seconds after a switch before it can fire
    float meleeSwingDelay = 0;
    bool meleeActive = false;
    audio::AudioClipRef fireSound;
    audio::AudioClipRef emptySound;
    audio::AudioClipRef reloadSound;

    // ---- state ----
    float lastShotTime = -16;    // game time of the last shot
    float emptyClickTime = -16;  // game time of the last dry-fire click (no shot: nobody hears it)
    float releaseTime = 0;       // game time the trigger was last let go
    bool reloading = false;
    int shotsFired = 0;       // since the scene started
    float lastHitTime = -16;  // game time a shot last hit something that takes damage (HUD marker)
    engine::Ref<WeaponInventory> inventory;

    // Pulls the trigger once (one shot, if ready). Returns whether a shot went off.
    bool Fire();
    // Starts reloading when the magazine is not full and there is reserve ammo.
    void Reload();
    engine::Routine ReloadRoutine();
    bool CanFire() const;
    // Aiming goes through a scope (its mask covers the view and the gun is put away).
    bool HasScope() const { return sight == "scope"; }
    // Half-angle in degrees of the cone a shot leaves in: the hip-fire spread, the aimed one while
    // zoomed, and none through a sniper scope, whose shot goes where the reticle points.
    float ShotCone(bool zoomed) const;
    // Ray origin and direction of the player's shots (the player's main camera).
    engine::Transform* AimTransform() const;

    void Awake() override;
    void OnEnable() override;
    static void Describe(engine::Describer<WeaponBehavior>& d);

    // The hits of the last shot, one per projectile that hit something (tests and effects).
    std::vector<ShotHit> lastHits;

private:
    void FireProjectile(engine::Transform& aim, bool zoomed);
    ImpactEffectsLink effects_;
};

}  // namespace kit
