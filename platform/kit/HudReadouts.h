#pragma once
// Small HUD pieces that read the player's kit state each frame. Each sits on a UI object of the
// HUD canvas and finds the player's controller in the scene, so a HUD works with any player rig.
//
//   HideWhileScoped  the graphics on its object (the crosshair) are hidden while the player looks
//                    through the scope: the reticle is the aim, and a cross would cover the head.
//   AmmoCounter      a Text: rounds in the magazine and in reserve, or "RELOADING".
//   HitMarker        the graphics on its object show for `showTime` seconds after a shot of the
//                    player's hits something that takes damage.
#include "platform/engine/Engine.h"

namespace kit {

class PlayerController;
class WeaponBehavior;

// The player's controller in the scene (the first one), or nullptr.
PlayerController* ScenePlayer(const engine::Engine& e);
// The weapon in the player's hands, or nullptr.
WeaponBehavior* PlayerWeapon(const engine::Engine& e);
// Enables or disables every ui graphic on `o`.
void ShowGraphics(engine::GameObject& o, bool show);

class HideWhileScoped : public engine::Component {
    LS_COMPONENT(HideWhileScoped)
public:
    bool hidden = false;
    void LateUpdate() override;
    static void Describe(engine::Describer<HideWhileScoped>& d);
};

class AmmoCounter : public engine::Component {
    LS_COMPONENT(AmmoCounter)
public:
    // The line for a weapon's state ("7 / 42", "RELOADING", "NO AMMO"; empty for none or the camera).
    static std::string Line(const WeaponBehavior* weapon);
    void LateUpdate() override;
    static void Describe(engine::Describer<AmmoCounter>& d);
};

class HitMarker : public engine::Component {
    LS_COMPONENT(HitMarker)
public:
    float showTime = 0.25f;
    bool showing = false;
    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<HitMarker>& d);
};

}  // namespace kit
