#pragma once
// The player: hit points, damage and death, bullet time, the pause toggle, and the use command.
// Lives on the player object next to PlayerInput, PlayerWalker and SightsController.
//
// Death: the death sound plays, the view fades to black (`fadeAmount` 0 -> 1 over `fadeTime`
// seconds of real time), input stops, and the mission hooks get SetTimeLeft(0). Each damage sets
// the mission's health fill to hitPoints / 100.
// Pause toggle: pauses the engine's time when it runs, resumes it when paused (see Time.h): the
// scale in force before the pause comes back, and nothing else can unpause behind a popup.
// Bullet time: asks the slow motion (SlowMotion.h) for `bulletTimeScale` during `duration` seconds
// of real play time; starting it again while it runs extends it. The scale goes back to 1 once no
// slow-motion request is left.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/kit/DamageReceiver.h"
#include "platform/render/PlayerOverlay.h"

namespace kit {

class PlayerInput;
class PlayerWalker;
class WeaponInventory;

// What the renderer shows for the player (scope mask, fade) is read through PlayerOverlaySource.
class PlayerController : public engine::Component, public DamageReceiver, public render::PlayerOverlaySource {
    LS_COMPONENT(PlayerController)
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    bool dead = false;
    bool invulnerable = false;
    // Aiming through the scope (set by the sights controller).
    bool zoomed = false;
    // The player object is meant to sit at the root (no parent).
    bool detachedRoot = true;
    // The player's weapon root (carries the WeaponInventory in its children).
    engine::Ref<engine::GameObject> weaponObj;
    // The camera the player sees and shoots through.
    engine::Ref<engine::Transform> mainCamera;
    audio::AudioClipRef deathSound;
    audio::AudioClipRef painSound;
    float fadeTime = 2;
    float fadeAmount = 0;  // 0 clear, 1 black
    float useRange = 2.5f;
    float bulletTimeScale = 0.35f;
    bool bulletTimeActive = false;
    // Pause toggle presses answered (tests, the runner's dump).
    int pauseToggles = 0;

    // The player's damage operation; a hit on the player's object (DamageReceiver) takes its amount.
    void TakeDamage(float damage);
    void TakeHit(const Hit& hit) override;
    void Heal(float amount);
    // The pause toggle: one press.
    void TogglePause();
    // Bullet time for `duration` seconds; started as a routine on this component.
    engine::Routine BulletTime(float duration);
    void StartBulletTime(float duration);
    // The player who made `hit`: the controller above its source (the weapon), else the scene's
    // player controller; nullptr when there is none.
    static PlayerController* Of(const Hit& hit);
    // The use command: an NPC in front gets CommandNPC, an item gets "PickUpItem".
    void Use();
    // The red edge: each hit raises `hurtAmount`, which fades in about a second; below a third of
    // the health a faint edge stays.
    float hurtAmount = 0;
    // The scope's mask only for a weapon with a scope; other guns show their open sights.
    render::PlayerOverlay Overlay() const override;

    engine::Ref<WeaponInventory> Weapons() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Describe(engine::Describer<PlayerController>& d);

private:
    void Die();
    engine::Routine FadeOut();
    float bulletTimeEnd_ = 0;
    int bulletTimeRequest_ = 0;
    float storedTimeScale_ = 1;
};

}  // namespace kit
