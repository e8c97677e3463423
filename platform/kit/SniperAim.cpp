#include "platform/kit/SniperAim.h"

#include <cmath>

#include "platform/kit/GunSway.h"
#include "platform/kit/LookController.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SightsController.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchControls.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

void SniperAim::Start() {
    // The difficulty must be loaded before the wind is set below. Both random draws are made even
    // when wind is off, so the difficulty does not shift the random numbers that follow.
    ApplySettings();
    // One wind for the whole mission, drawn from the seeded game random numbers.
    float angle = random().Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    float speed = random().Range(0.0f, maxWind);
    // The angle counts from +z towards +x: 90 degrees at speed 4 gives about {4, 0, 0}. The wind
    // has no vertical part.
    wind = difficulty.wind ? Vec3{std::sin(angle) * speed, 0, std::cos(angle) * speed} : Vec3{};
}

void SniperAim::ApplySettings() {
    settings = PlayerSettings::Load(prefs());
    bindings.Load(prefs());
    difficulty = CurrentDifficulty(prefs());
    // Calms the wind at once when a settings change moves to a difficulty without it.
    if (!difficulty.wind) wind = {};
    if (auto sights = GetComponent<SightsController>()) {
        // UpdateZoom also takes this value as the base for its magnifications, so a new field of
        // view carries through to the scope steps.
        sights->defaultFov = settings.fieldOfView;
        if (settings.reduceMotion) {
            sights->camPosBob = {0, 0};
            sights->camAngleBob = {0, 0, 0};
        }
    }
    if (settings.reduceMotion)
        for (auto& sway : engine().FindObjectsOfType<GunSway>(true))
            if (sway) sway->swayAmount = 0;
    if (auto look = engine().FindObjectOfType<LookController>(true)) look->invertY = settings.invertLook;
}

bool SniperAim::Ballistic(const WeaponBehavior& weapon) const {
    return weapon.muzzleSpeed > 0 && (difficulty.bulletDrop || difficulty.wind);
}

BallisticShot SniperAim::Flight(Vec3 origin, float speed) const {
    BallisticShot s;
    s.origin = origin;
    s.muzzleSpeed = speed;
    s.gravity = difficulty.bulletDrop ? 9.81f : 0;
    s.wind = difficulty.wind ? wind : Vec3{};
    return s;
}

BallisticShot SniperAim::ShotFor(const WeaponBehavior& weapon, Vec3 origin, Vec3 direction) const {
    BallisticShot s = Flight(origin, weapon.muzzleSpeed > 0 ? weapon.muzzleSpeed : muzzleSpeed);
    s.direction = direction;
    s.range = weapon.range;
    return s;
}

Vec3 SniperAim::BulletCamPoint(Vec3 from, Vec3 to, float progress) const {
    float p = engine::Mathf::Clamp01(progress);
    return from + (to - from) * p + ArcOffset(Flight(from, lastShotSpeed_ > 0 ? lastShotSpeed_ : muzzleSpeed), to, p);
}

std::optional<ShotHit> SniperAim::CastPlayerShot(WeaponBehavior& weapon, Vec3 origin, Vec3 direction,
                                                 const engine::GameObject& shooter,
                                                 const engine::GameObject* alsoIgnore) {
    auto aim = weapon.engine().FindObjectOfType<SniperAim>();
    if (!aim || !aim->Ballistic(weapon)) return CastShot(origin, direction, weapon.range, shooter, alsoIgnore);
    BallisticResult r = TraceBallistic(aim->ShotFor(weapon, origin, direction), shooter, alsoIgnore);
    aim->lastShotPath = r.path;
    aim->lastShotSpeed_ = weapon.muzzleSpeed;
    return r.hit;
}

void SniperAim::Update() {
    auto pc = GetComponent<PlayerController>();
    if (!pc || time().deltaTime() <= 0) return;
    WeaponBehavior* weapon = nullptr;
    if (auto inv = pc->Weapons()) weapon = inv->CurrentWeaponBehavior().get();

    UpdateZoom(weapon, pc->zoomed);
    CountAlerts();

    // Breathing: only a scoped sniper rifle sways; the sway turns the look itself, so the aim and
    // the view move together and the shot goes where the crosshair is.
    auto walker = GetComponent<PlayerWalker>();
    BreathInput in;
    in.scoped = scoped;
    in.sprinting = walker && walker->sprintActive;
    in.crouched = walker && walker->crouched;
    in.prone = walker && walker->prone;
    if (!touch_) touch_ = engine().FindObjectOfType<touch::TouchControls>();
    auto& tc = touch_;
    in.holdPressed = bindings.Held(engine().input, Action::HoldBreath) || (tc && tc->IsHeld("Breath"));
    // Holding the breath as a toggle (a setting): a new press holds it, the next lets it go, and
    // leaving the scope lets it go too.
    if (settings.breathToggle) {
        if (in.holdPressed && !breathRawHeld_) breathLatched_ = !breathLatched_;
        breathRawHeld_ = in.holdPressed;
        if (!in.scoped) breathLatched_ = false;
        in.holdPressed = breathLatched_;
    } else {
        breathRawHeld_ = in.holdPressed;
        breathLatched_ = false;
    }
    in.reduceMotion = settings.reduceMotion;
    breath.Update(time().deltaTime(), in);
    if (auto look = engine().FindObjectOfType<LookController>(true)) {
        Vec2 delta = breath.sway - appliedSway_;
        look->rotationX += delta.x;
        look->rotationY += delta.y;
        appliedSway_ = breath.sway;
    }

    // The range finder and the hold-over for what is under the crosshair.
    rangeMeters = -1;
    holdOverMils = {};
    holdOverMark = false;
    if (scoped && weapon) {
        if (engine::Transform* t = weapon->AimTransform()) {
            const engine::GameObject* weapons = pc->weaponObj ? pc->weaponObj.get() : nullptr;
            auto hit = CastShot(t->position(), t->forward(), rangeFinderMax, gameObject(), weapons);
            if (hit) {
                rangeMeters = hit->distance;
                holdOverMils = HoldOverMils(ShotFor(*weapon, t->position(), t->forward()), t->right(), rangeMeters);
                holdOverMark = difficulty.holdOverMark && Ballistic(*weapon);
            }
        }
    }
}

void SniperAim::UpdateZoom(WeaponBehavior* weapon, bool zoomed) {
    auto sights = GetComponent<SightsController>();
    float baseFov = sights ? sights->defaultFov : settings.fieldOfView;
    if (weapon != zoomWeapon_.get()) {
        zoomWeapon_ = weapon ? weapon->ref<WeaponBehavior>() : engine::Ref<WeaponBehavior>();
        zoom = ScopeZoom(weapon ? weapon->zoomSteps : std::vector<float>{});
        if (weapon && zoom.hasSteps()) {
            // Start at the step nearest the scope the rifle was set up with.
            int best = 0;
            float bestErr = 1e9f;
            for (int i = 0; i < static_cast<int>(zoom.levels().size()); ++i) {
                float fov = FovForMagnification(baseFov, zoom.levels()[static_cast<size_t>(i)]);
                float err = std::fabs(fov - weapon->zoomFov);
                if (err < bestErr) {
                    bestErr = err;
                    best = i;
                }
            }
            zoom.Step(best);
        }
    }
    // Only a scope steps and sways: the same gun on open sights has neither.
    scoped = zoomed && weapon && weapon->HasScope() && zoom.hasSteps();
    if (scoped) zoom.ReadInput(engine().input, &bindings);
    if (weapon && zoom.hasSteps()) weapon->zoomFov = zoom.Fov(baseFov);
    zoomLabel = scoped ? zoom.Label() : "";

    // Scoped look speed follows the zoom (or the player's fixed share); the sights controller puts
    // the base speed back when the scope comes down.
    if (auto look = engine().FindObjectOfType<LookController>(true)) {
        if (scoped) {
            float fov = sights ? sights->currentFov : weapon->zoomFov;
            look->sensitivity = look->baseSensitivity * ScopedSensitivityScale(baseFov, fov, settings.scopedMatchZoom,
                                                                               settings.scopedSensitivity);
        } else if (wasScoped_) {
            look->sensitivity = look->baseSensitivity;
        }
    }
    wasScoped_ = scoped;
}

void SniperAim::CountAlerts() {
    auto registry = NpcRegistry::Find();
    if (!registry) return;
    // Only what the player's play gives away counts: nothing before START, and a hunter, who
    // runs at the player from the start, only once it has opened fire on him.
    if (const MissionHooks* mission = MissionHooks::Find(); mission && !mission->playStarted()) return;
    const engine::Transform* me = &transform();
    for (NpcBrain* b : registry->Npcs()) {
        if (!b || alerted_.count(b)) continue;
        if (b->huntPlayer && b->attackTime < 0) continue;
        const engine::Transform* t = b->target.get();
        bool onMe = (t && (t == me || t->IsChildOf(*me))) || b->playerAttacked;
        if (onMe) {
            alerted_.insert(b);
            ++alerts;
        }
    }
}

void SniperAim::Describe(engine::Describer<SniperAim>& d) {
    d.field("maxWind", &SniperAim::maxWind);
    d.field("rangeFinderMax", &SniperAim::rangeFinderMax);
    d.field("muzzleSpeed", &SniperAim::muzzleSpeed);
    d.field("wind", &SniperAim::wind);
    d.field("zoomLabel", &SniperAim::zoomLabel);
    d.field("rangeMeters", &SniperAim::rangeMeters);
    d.field("holdOverMark", &SniperAim::holdOverMark);
    d.field("scoped", &SniperAim::scoped);
    d.field("alerts", &SniperAim::alerts);
    d.op("ApplySettings", &SniperAim::ApplySettings);
    d.op("ZoomIn", &SniperAim::ZoomIn);
    d.op("ZoomOut", &SniperAim::ZoomOut);
}

}  // namespace kit
