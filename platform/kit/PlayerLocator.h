#pragma once
// Where the player is, for game code that must find the player without knowing who places the
// camera. The player camera (`CameraControl`, combat) implements it on the scene's main camera;
// until a scene has one, the player rig answers with the same references.
//
// Who calls what:
//   AI (enemies)              -> Find() when enabled and at start: playerObj, weaponObj
//   WeaponEffects, pick-ups   -> Find() for the player's object
//   CameraControl (combat)    -> implements it
#include "platform/engine/Engine.h"

namespace kit {

class PlayerLocator {
public:
    virtual ~PlayerLocator() = default;
    // The player's object (carries the player controller and walker).
    virtual engine::Ref<engine::GameObject> locatedPlayer() const = 0;
    // The weapons object (its children hold the weapon inventory).
    virtual engine::Ref<engine::GameObject> locatedWeapons() const = 0;

    struct Found {
        engine::Ref<engine::GameObject> playerObj;
        engine::Ref<engine::GameObject> weaponObj;
        explicit operator bool() const { return static_cast<bool>(playerObj); }
    };
    // The main camera's locator (the enabled camera tagged "MainCamera"), else the scene's one
    // enabled locator (by class, see SceneLookup.h); failing that, the first PlayerRig in the scene.
    // Empty when the scene has neither.
    static Found Find();
};

}  // namespace kit
