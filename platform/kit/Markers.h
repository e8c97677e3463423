#pragma once
// How the HUD marks a person by role: the quest's targets, enemies (factions that fight the
// player) and friendly civilians. Each role has its colour; with the colour-blind setting on, each
// also has its own shape, so the roles differ for a player who cannot tell the colours apart.
//
// Who calls what:
//   MinimapView (kit)     -> StyleFor(Target, ...) for the target marks
//   MinimapView (kit)     -> StyleFor(Place, ...) for the places an objective sends the player to
//   NameTag (enemies)     -> RoleOf(object name, faction), StyleFor(role, ...) for the mark beside
//                            the name
#include <string>

#include "platform/engine/Engine.h"

namespace kit {

// Place: a spot or zone an objective sends the player to (a ring on the map, in both modes).
enum class MarkerRole { Target, Enemy, Civilian, Place };

struct MarkerStyle {
    std::string sprite;  // "dot" without the setting; "diamond", "triangle", "square" with it
    engine::Color color;
};

// A person's object name as the objectives name it: whitespace removed ("Boss 1" is "Boss1").
std::string ObjectiveName(const std::string& objectName);
// A name as the player reads it: words of a run-together name spaced apart ("ConvoyGuard" is
// "Convoy Guard", "Boss1" is "Boss 1", "LeftControl" is "Left Control"); underscores read as
// spaces and runs of spaces as one. A name already spaced stays as it is.
std::string DisplayName(const std::string& name);
// A person's name as the player reads it in their language: the text "name.<ObjectiveName>" where
// a table has it, the DisplayName otherwise (the English is the scene's own name).
std::string PersonName(const std::string& name);
// The role of a person: a target when its ObjectiveName is an open objective of the mission
// hooks; otherwise an enemy when its faction fights the player, a civilian when not.
MarkerRole RoleOf(const std::string& objectName, int faction);
MarkerStyle StyleFor(MarkerRole role, bool colourBlind);
// StyleFor with the setting now in force.
MarkerStyle StyleFor(MarkerRole role);
const char* RoleName(MarkerRole role);

}  // namespace kit
