#pragma once
// The player's weapons in numbered slots: slot n holds the weapon object `weaponOrder[n]` (a child
// object carrying a WeaponBehavior), or nothing. Selecting a slot deactivates the current weapon
// and activates the chosen one; slot 0 left empty means empty hands.
//
// Mission side: the weapon-screen index is mapped to a slot by the mission controller, then
//   playerWeapons->SelectWeaponSlot(slot);
// Pick-ups switch by number the same way. The photo camera is the weapon in slot 15.
// An empty or unknown slot (other than 0) is refused with an error and keeps the current weapon.
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

class PlayerController;
class WeaponBehavior;

class WeaponInventory : public engine::Component {
    LS_COMPONENT(WeaponInventory)
public:
    // Slot n -> weapon object (none: the slot is empty).
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    // The slot selected at start.
    int firstWeapon = 0;
    // The slot in hand; -1 before the first selection.
    int currentWeapon = -1;
    // Game time of the last weapon switch.
    float switchTime = 0;
    // Seconds the old weapon takes to go down before the new one comes up (0: at once).
    float switchDelay = 0;
    // An off-hand throw is under way (nothing in the game throws yet; the camera reads it).
    bool offhandThrowActive = false;
    // True while a selection routine runs.
    bool switching = false;
    // The player controller this inventory belongs to (found in the parents, or in the scene).
    engine::Ref<PlayerController> playerController;

    // Starts the selection routine for `slot` ("weapon switch by number").
    void SelectWeaponSlot(int slot);
    // The selection routine itself.
    engine::Routine SelectWeapon(int slot);
    // The weapon in hand, or none (empty hands).
    engine::Ref<WeaponBehavior> CurrentWeaponBehavior() const;
    // Whether `slot` names a weapon object.
    bool HasWeapon(int slot) const;

    void Awake() override;
    void Start() override;
    static void Describe(engine::Describer<WeaponInventory>& d);

private:
    void Activate(int slot);
    int pendingSlot_ = -1;
};

}  // namespace kit
