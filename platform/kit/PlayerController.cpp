/*
 * Holds the player's health, death, weapon input, use action, pause and bullet time, and reports
 * the screen overlay that follows from them. Update passes the frame's input to the current weapon
 * and to Use. Damage runs from TakeHit through TakeDamage to Die, which stops walking, starts the
 * fade and sets the mission's time left to 0. Screen effects run on real time, while bullet time
 * is a SlowMotion request measured in game time, and its newest request id is shared by the
 * routine and OnDisable.
 */
#include "platform/kit/PlayerController.h"

#include <algorithm>

#include "platform/kit/Difficulty.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/kit/SlowMotion.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"

namespace kit {

using engine::Ref;
using engine::Vec3;

// The inventory under weaponObj wins; the scene-wide search is the fallback, so the result can be
// none.
Ref<WeaponInventory> PlayerController::Weapons() const {
    if (weaponObj)
        if (auto w = weaponObj->GetComponentInChildren<WeaponInventory>(true)) return w;
    return engine().FindObjectOfType<WeaponInventory>(true);
}

render::PlayerOverlay PlayerController::Overlay() const {
    render::PlayerOverlay o;
    o.fade = fadeAmount;
    // Low health shows once less than a third is left. With a maximum of 90, 30 points give 0 and
    // 15 give 0.5, which makes a steady tint of 0.15; above a third the value is negative and is
    // clamped away.
    const float low = maximumHitPoints > 0 ? 1 - hitPoints / (maximumHitPoints / 3) : 0;
    // The stronger of the fresh hit and the low-health tint is shown, not their sum.
    o.hurt = dead ? 0 : std::max(hurtAmount, 0.3f * std::clamp(low, 0.0f, 1.0f));
    // The scope's mask only for a weapon with a scope; other guns show their open sights.
    if (!zoomed) return o;
    Ref<WeaponBehavior> weapon;
    if (auto inv = Weapons()) weapon = inv->CurrentWeaponBehavior();
    // A photo camera zooms like a scope but is looked through as a camera: its finder, no ring.
    if (weapon && weapon->photoCamera) {
        // Has to come before the scope test, or a photo camera that reports a scope would get the
        // mask.
        o.openSight = render::OpenSight::Viewfinder;
        return o;
    }
    // Zoomed with no weapon at all also gets the mask.
    if (!weapon || weapon->HasScope()) {
        o.scopeMask = true;
        return o;
    }
    o.openSight = weapon->sight == "reddot" ? render::OpenSight::RedDot : render::OpenSight::Iron;
    return o;
}

// Fills in just the links that are unset; a camera or owner assigned beforehand stays.
void PlayerController::Start() {
    if (!mainCamera) {
        if (engine::GameObject* cam = engine().FindWithTag("MainCamera")) mainCamera = cam->transform().ref();
    }
    if (auto w = Weapons(); w && !w->playerController) w->playerController = ref<PlayerController>();
}

void PlayerController::Update() {
    // Real time: a hit shows as long in slow motion as out of it.
    hurtAmount = std::max(0.0f, hurtAmount - time().unscaledDeltaTime() * 1.1f);
    // The hit flash above fades even for a dead player; all input handling stops here.
    if (dead) return;
    auto in = GetComponent<PlayerInput>();
    if (!in) return;
    if (in->usePress) Use();
    if (auto w = Weapons()) {
        // Switching comes first, so reload and fire in the same frame go to the newly selected
        // weapon if the switch takes effect at once. A slot of 0 means no key was pressed.
        if (in->selectSlotPress > 0 && w->HasWeapon(in->selectSlotPress)) w->SelectWeaponSlot(in->selectSlotPress);
        if (auto weapon = w->CurrentWeaponBehavior(); weapon && weapon->isActiveAndEnabled()) {
            if (in->reloadPress) weapon->Reload();
            bool pull = weapon->semiAuto ? in->firePress : in->fireHold;
            // releaseTime moves on each frame the trigger is up. A semi-automatic weapon with the
            // trigger held after its shot does neither: it does not fire again, and its release
            // time stands still.
            if (pull)
                weapon->Fire();
            else if (!in->fireHold)
                weapon->releaseTime = time().time();
        }
    }
}

// Damage is scaled by difficulty before it is used, so both the health lost and the strength of
// the flash follow the scaled value.
void PlayerController::TakeDamage(float damage) {
    if (dead || invulnerable || damage <= 0) return;
    damage *= CurrentDifficulty(prefs()).damageTakenScale;
    hitPoints = std::max(0.0f, hitPoints - damage);
    // A scaled hit of 10 adds 0.45 + 0.2 = 0.65; from 27.5 upwards one hit fills the flash. The
    // fixed part keeps small hits visible.
    hurtAmount = std::min(1.0f, hurtAmount + 0.45f + damage / 50.0f);
    if (MissionHooks* hooks = MissionHooks::Find()) hooks->SetHealthFill(hitPoints / 100.0f);
    if (hitPoints <= 0)
        Die();
    else if (painSound)
        OneShotAudio::PlayClipAt(painSound, transform().position(), 1, 0, 1, 1, 500);
}

void PlayerController::TakeHit(const Hit& hit) { TakeDamage(hit.amount); }

// Looks for the player above the hit's source first. A hit without a source, or whose source has
// no player above it, falls back to the player in the scene, so a result does not prove that the
// player fired.
PlayerController* PlayerController::Of(const Hit& hit) {
    if (hit.source)
        if (auto pc = hit.source->gameObject().GetComponentInParent<PlayerController>()) return pc.get();
    auto* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    return e->FindObjectOfType<PlayerController>().get();
}

// The dead are not healed: this raises hit points and does not undo what Die set.
void PlayerController::Heal(float amount) {
    if (dead || amount <= 0) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
    if (MissionHooks* hooks = MissionHooks::Find()) hooks->SetHealthFill(hitPoints / 100.0f);
}

void PlayerController::Die() {
    // Set before anything else; from here on TakeDamage returns early, so later hits cannot run
    // the death twice.
    dead = true;
    if (auto walker = GetComponent<PlayerWalker>()) walker->inputEnabled = false;
    if (deathSound) OneShotAudio::PlayClipAt(deathSound, transform().position(), 1, 0, 1, 1, 500);
    StartRoutine(FadeOut(), "FadeOut");
    engine::Log("Player died");
    if (MissionHooks* hooks = MissionHooks::Find())
        hooks->SetTimeLeft(0);
    else
        engine::LogWarning("PlayerController: no mission controller to end the mission");
}

engine::Routine PlayerController::FadeOut() {
    // Real time: the fade finishes even when a popup pauses the game.
    while (fadeAmount < 1) {
        // With a fadeTime of 2 the fade gains 0.5 per real second; 0 or less finishes in one step
        // instead of dividing by zero.
        float step = fadeTime > 0 ? time().unscaledDeltaTime() / fadeTime : 1;
        fadeAmount = std::min(1.0f, fadeAmount + step);
        co_await engine::NextFrame();
    }
}

void PlayerController::OnDisable() {
    // A bullet time cut short (the player object switched off) ends its slow-motion request.
    if (bulletTimeActive) {
        SlowMotion::End(bulletTimeRequest_);
        // Cleared here as well, so the flag does not depend on the routine reaching its last line.
        bulletTimeActive = false;
    }
}

void PlayerController::TogglePause() {
    ++pauseToggles;
    engine::Time& t = time();
    // Three cases: paused resumes, running pauses, and a clock standing at scale 0 without a pause
    // gets the stored scale back, or 1 if none was stored.
    if (t.paused()) {
        t.Resume();
    } else if (t.timeScale() > 0) {
        storedTimeScale_ = t.timeScale();
        t.Pause();
    } else {
        // Stopped by a scale of 0 rather than a pause: bring back the last running scale.
        t.SetTimeScale(storedTimeScale_ > 0 ? storedTimeScale_ : 1);
    }
}

void PlayerController::StartBulletTime(float duration) {
    if (duration <= 0) return;
    StartRoutine(BulletTime(duration), "BulletTime");
}

engine::Routine PlayerController::BulletTime(float duration) {
    if (duration <= 0) co_return;
    engine::Time& t = time();
    // The lower bound keeps the scale above 0, where the game time requested below would be 0 too.
    // With a scale of 0.25 and a duration of 4, the request is for 1 second of game time, which
    // takes 4 real seconds to pass.
    float slow = std::clamp(bulletTimeScale, 0.01f, 1.0f);
    // Game time: `duration` of real time at the slowed rate, held while paused. A start during a
    // running bullet time adds a request that outlasts the first.
    bulletTimeRequest_ = SlowMotion::Request(slow, duration * slow);
    // Each routine waits for its own request. A later start overwrites bulletTimeRequest_, so when
    // the earlier routine ends, the ids differ and it leaves the flag on for the newer one.
    int mine = bulletTimeRequest_;
    bulletTimeActive = true;
    bulletTimeEnd_ = std::max(bulletTimeEnd_, t.time() + duration * slow);
    while (SlowMotion::Active(mine)) co_await engine::NextFrame();
    if (bulletTimeRequest_ == mine) bulletTimeActive = false;
}

void PlayerController::Use() {
    engine::Transform* aim = mainCamera ? mainCamera.get() : &transform();
    auto hit = CastShot(aim->position(), aim->forward(), useRange, gameObject());
    if (!hit || !hit->transform) return;
    engine::GameObject& o = hit->transform->gameObject();
    // Climbs from the object that was hit to its parents, so aiming at a child such as a limb
    // still reaches the NPC's brain. The first brain found takes the command and ends the search;
    // only without one is the hit object asked to be picked up.
    for (engine::GameObject* p = &o; p; p = p->parentObject())
        for (auto& c : p->components())
            if (auto* brain = dynamic_cast<NpcBrain*>(c.get())) {
                engine().Guard(*c, "CommandNPC", [&] { brain->CommandNPC(); });
                return;
            }
    o.SendMessage("PickUpItem");
}

// The bullet time's request id and end time and the stored time scale are working state and are
// not described.
void PlayerController::Describe(engine::Describer<PlayerController>& d) {
    d.field("hitPoints", &PlayerController::hitPoints);
    d.field("maximumHitPoints", &PlayerController::maximumHitPoints);
    d.field("dead", &PlayerController::dead);
    d.field("invulnerable", &PlayerController::invulnerable);
    d.field("zoomed", &PlayerController::zoomed);
    d.field("detachedRoot", &PlayerController::detachedRoot);
    d.field("weaponObj", &PlayerController::weaponObj);
    d.field("mainCamera", &PlayerController::mainCamera);
    d.field("deathSound", &PlayerController::deathSound);
    d.field("painSound", &PlayerController::painSound);
    d.field("fadeTime", &PlayerController::fadeTime);
    d.field("fadeAmount", &PlayerController::fadeAmount);
    d.field("hurtAmount", &PlayerController::hurtAmount);
    d.field("useRange", &PlayerController::useRange);
    d.field("bulletTimeScale", &PlayerController::bulletTimeScale);
    d.field("bulletTimeActive", &PlayerController::bulletTimeActive);
    d.field("pauseToggles", &PlayerController::pauseToggles);
    d.op("TakeDamage", &PlayerController::TakeDamage);
    d.op("Heal", &PlayerController::Heal);
    d.op("TogglePause", &PlayerController::TogglePause);
    d.op("StartBulletTime", &PlayerController::StartBulletTime);
    d.op("BulletTime", &PlayerController::BulletTime);
    d.op("Use", &PlayerController::Use);
}

}  // namespace kit
