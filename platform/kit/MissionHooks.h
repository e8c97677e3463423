#pragma once
// What the kit asks of the mission controller. The kit never includes game code: the mission
// controller (on the object named "GameManager") implements this interface, and the kit finds it
// at run time by what it is, not by the object's name.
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
//   EvadeAI (enemies)        -> escapedTarget(own object's name) on entering an "Escaped" zone
//   LocationDamage (combat)  -> HeadShotFire() on head hits (starts the banner routine)
//   BulletCamShot (combat)   -> hideGUI() at launch, showGUI() when the sequence ends
//   experiencebase (combat)  -> levelId() to pick its target, CompleteObjectives() on reaching it
//   FreeItemPickUp (combat)  -> targetKilled(item name)
//   app bot                  -> OpenObjectives() to choose what to shoot
//   AI (enemies), SniperAim  -> playStarted(): the enemies hold until START, alerts count from it
#include <string>
#include <vector>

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

    // A fleeing target entered an escape zone; fails the mission when the name is a target.
    virtual void escapedTarget(std::string targetName) = 0;
    // Shows the headshot banner for 3 seconds (a routine on the controller).
    virtual void HeadShotFire() = 0;
    // Hide or show the HUD and the touch controls.
    virtual void hideGUI() = 0;
    virtual void showGUI() = 0;
    // The quest being played (0..9 when the scene is set up well).
    virtual int levelId() const = 0;
    // Marks every objective met (the destruction score's target was reached); the controller's
    // completion check then decides.
    virtual void CompleteObjectives() = 0;

    // An objective still open: its target name (whitespace stripped, as reports are counted) and how
    // many more reports it needs (> 0).
    struct OpenObjective {
        std::string target;
        int needed = 0;
    };
    // The open objectives of the running quest, in the quest's order; empty once all are met.
    virtual std::vector<OpenObjective> OpenObjectives() const = 0;
    // Whether the player has begun the quest (closed its briefing with START). Until then the
    // enemies neither see, hear, charge nor shoot: no one is hurt while reading the briefing.
    virtual bool playStarted() const { return true; }

    // The live controller: the one announced with SetLive while it lives, else the scene's one
    // component implementing MissionHooks (by class, see SceneLookup.h; the scene puts it on
    // "GameManager"). nullptr when there is none.
    static MissionHooks* Find();
    // The hooks on one object (the player input's `gameManager` reference); nullptr when none.
    static MissionHooks* On(const engine::GameObject* object);
    // The mission controller announces itself when it is enabled (optional: Find falls back to
    // the lookup by class).
    static void SetLive(engine::Ref<engine::Component> controller);
};

}  // namespace kit
