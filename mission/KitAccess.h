#pragma once
// The mission's calls into the first-person kit and the touch controls, in one place: the player
// input's request flags, weapon slot selection, the touch zones and the look sensitivity.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/WeaponInventory.h"

namespace mission {

using WeaponsRef = engine::Ref<kit::WeaponInventory>;
using MissionHooksBase = kit::MissionHooks;

// The player input's request flags.
enum class Request { paused, ChangeSettings, infoPause, stopped, zoom };

// Raises a request flag of the player input on `player` (script error when it has none).
void RaiseRequest(engine::GameObject& player, Request r);
// Gives each weapon of the inventory that the weapon table arms (rules/Weapons.h) the table's
// sight, zoom steps, ballistics and model: the table is the one place a weapon's behaviour is
// decided, never its name.
void ArmFromWeaponTable(const WeaponsRef& weapons);
// Asks the weapon inventory to select a weapon slot.
void SelectWeaponSlot(const WeaponsRef& weapons, int slot);
// Enables or disables the touch controller on `cfpp`.
void SetTouchControllerEnabled(engine::GameObject& cfpp, bool enabled);
// Enables and shows (or disables and hides) every touch zone whose name `select` accepts, in order,
// without animation.
void SetTouchZones(engine::GameObject& cfpp, const std::function<bool(const std::string&)>& select, bool status);
// Sets both the base and the current sensitivity of the look controller on `camera`.
void SetLookSensitivity(engine::GameObject& camera, float sensitivity);

}  // namespace mission
