#pragma once
// What the kit asks of the mission controller. The kit never includes game code: the mission
// controller (on the object named "GameManager") implements this interface, and the kit finds it
// at run time.
//
//   class LevelManager : public engine::Component, public kit::MissionHooks { ... };
//
// Who calls what:
//   CharacterHealth  -> targetKilled(name of the dying NPC's object), once per death
//   PlayerController -> SetTimeLeft(0) when the player dies (the mission then ends by time-out);
//                       SetHealthFill(hitPoints / 100) on every damage taken (the image on the
//                       first child of the controller's health bar)
//   PlayerInput      -> OnPause(), OnChangeSettings(), OpenInfoPanel() while it handles its
//                       request flags (see PlayerInput.h for the order)
#include <string>

#include "platform/engine/Engine.h"

namespace kit {

class MissionHooks {
public:
    virtual ~MissionHooks() = default;

    // A target report: an NPC died (its object's name, whitespace untouched: the controller strips it).
    virtual void targetKilled(std::string targetName) = 0;
    // The mission timer; the player's death sets it to 0.
    virtual void SetTimeLeft(float seconds) = 0;
    // Fill of the player's health bar, 0..1.
    virtual void SetHealthFill(float fill) = 0;
    // Pause handling, called back by the player input.
    virtual void OnPause() = 0;
    virtual void OnChangeSettings() = 0;
    virtual void OpenInfoPanel() = 0;

    // The live controller: the one announced with SetLive while it lives, else the first component
    // implementing MissionHooks on the active object named "GameManager". nullptr when there is none.
    static MissionHooks* Find();
    // The hooks on one object (the player input's `gameManager` reference); nullptr when none.
    static MissionHooks* On(const engine::GameObject* object);
    // The mission controller announces itself when it is enabled (optional: Find falls back to
    // the "GameManager" lookup).
    static void SetLive(engine::Ref<engine::Component> controller);
};

}  // namespace kit
