/*
 * Keeps one weapon object active at a time and records which slot it is in and when it came up.
 * SelectWeaponSlot checks the request, then either calls Activate directly or runs the
 * SelectWeapon routine, which can pause between lowering and raising. Awake lowers everything
 * first, and Start picks the first weapon only if nothing was chosen before.
 */
#include "platform/kit/WeaponInventory.h"

#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponBehavior.h"

namespace kit {

bool WeaponInventory::HasWeapon(int slot) const {
    // A slot whose object has been destroyed counts as empty, like one out of range.
    return slot >= 0 && static_cast<std::size_t>(slot) < weaponOrder.size() && weaponOrder[slot].alive();
}

engine::Ref<WeaponBehavior> WeaponInventory::CurrentWeaponBehavior() const {
    if (!HasWeapon(currentWeapon)) return {};
    return weaponOrder[currentWeapon]->GetComponent<WeaponBehavior>();
}

void WeaponInventory::Awake() {
    if (!playerController) playerController = gameObject().GetComponentInParent<PlayerController>();
    // Every weapon starts lowered; the selection brings one up.
    for (auto& w : weaponOrder)
        if (w) {
            // Links the weapon back to this inventory, which its firing checks read for the player
            // and switch time.
            if (auto wb = w->GetComponent<WeaponBehavior>()) wb->inventory = ref<WeaponInventory>();
            w->SetActive(false);
        }
}

void WeaponInventory::Start() {
    if (!playerController) playerController = engine().FindObjectOfType<PlayerController>(true);
    // A slot already chosen before Start is left alone.
    if (currentWeapon < 0) SelectWeaponSlot(firstWeapon);
}

void WeaponInventory::SelectWeaponSlot(int slot) {
    if (slot != 0 && !HasWeapon(slot)) {
        engine::LogError("WeaponInventory: no weapon in slot " + std::to_string(slot) + " on '" + gameObject().Path() +
                         "'; keeping slot " + std::to_string(currentWeapon));
        return;
    }
    if (!gameObject().activeInHierarchy()) {
        // Not running yet (the mission selects at scene start): take it at once.
        Activate(slot);
        return;
    }
    // A newer request replaces one still waiting. currentWeapon has not changed by then, so asking
    // for the old slot again raises that weapon without a delay.
    StopRoutine("SelectWeapon");
    StartRoutine(SelectWeapon(slot), "SelectWeapon");
}

engine::Routine WeaponInventory::SelectWeapon(int slot) {
    switching = true;
    pendingSlot_ = slot;
    // The pause applies only when a different weapon is in hand to put away.
    if (switchDelay > 0 && HasWeapon(currentWeapon) && currentWeapon != slot) {
        weaponOrder[currentWeapon]->SetActive(false);
        co_await engine::Wait(switchDelay);
    }
    Activate(slot);
    switching = false;
}

void WeaponInventory::Activate(int slot) {
    // Lowers every other slot, not just the current one, so no second weapon can stay up.
    for (std::size_t i = 0; i < weaponOrder.size(); ++i)
        if (weaponOrder[i] && static_cast<int>(i) != slot) weaponOrder[i]->SetActive(false);
    currentWeapon = slot;
    // Stamped after any switch delay: with a delay of 0.5 and a readyTime of 0.3, firing is
    // possible about 0.8 seconds after the request.
    switchTime = time().time();
    if (HasWeapon(slot)) {
        auto& w = weaponOrder[slot];
        if (auto wb = w->GetComponent<WeaponBehavior>()) wb->inventory = ref<WeaponInventory>();
        w->SetActive(true);
    }
}

void WeaponInventory::Describe(engine::Describer<WeaponInventory>& d) {
    d.field("weaponOrder", &WeaponInventory::weaponOrder);
    d.field("firstWeapon", &WeaponInventory::firstWeapon);
    d.field("currentWeapon", &WeaponInventory::currentWeapon);
    d.field("switchDelay", &WeaponInventory::switchDelay);
    d.field("playerController", &WeaponInventory::playerController);
    d.op("SelectWeaponSlot", &WeaponInventory::SelectWeaponSlot);
}

}  // namespace kit
