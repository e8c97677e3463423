#include "rules/Weapons.h"

namespace rules {

namespace {

// Indices are saved ("SelectedWeapon"): a new weapon goes at the end.
const std::vector<WeaponRules>& Table() {
    static const std::vector<WeaponRules> table{
        // key         shown         model slot  sight         zoom steps   muzzle  price
        {"M1911", "M1911", 0, 16, Sight::Iron, {}, 0, 0},
        {"M4", "M4", 1, 7, Sight::RedDot, {}, 0, 1500},
        {"Shotgun", "Shotgun", 2, 2, Sight::Iron, {}, 0, 2500},
        {"AK47", "AK47", 3, 3, Sight::Iron, {}, 0, 3500},
        // The sniper rifle costs one win's pay: the sniper's game starts after the first quest.
        {"Dragunov", "Dragunov", 4, 1, Sight::Scope, {4, 8, 12}, 1500, 500},
        {"M24", "M24", 6, 4, Sight::Scope, {6, 10, 16}, 850, 3000},
    };
    return table;
}

}  // namespace

std::span<const WeaponRules> Weapons() { return Table(); }

int WeaponCount() { return static_cast<int>(Table().size()); }

const WeaponRules* WeaponFor(int index) {
    return index >= 0 && index < WeaponCount() ? &Table()[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<std::string> WeaponKeys() {
    std::vector<std::string> keys;
    for (const WeaponRules& w : Table()) keys.push_back(w.key);
    return keys;
}

const WeaponRules* WeaponInSlot(int slot) {
    for (const WeaponRules& w : Table())
        if (w.slot == slot) return &w;
    return nullptr;
}

}  // namespace rules
