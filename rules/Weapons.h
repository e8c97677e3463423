#pragma once
// The weapon table: every weapon the shop sells, by its index (the number saved under
// "SelectedWeapon"). One row says everything the game decides about a weapon: the saved key that
// records ownership, the name the shop shows, the model it is drawn with, the slot of the player's
// weapon inventory it arms, its sight, its scope's zoom steps, how its bullet flies, and its price.
// No code decides anything from a weapon's name; it reads the row.
//
// Read by: the weapon screen (keys, names, prices), the mission controller (slot, sight, zoom
// steps and ballistics given to the kit weapon it arms), the glide drop-in's player model.
#include <span>
#include <string>
#include <vector>

namespace rules {

enum class Sight {
    Iron,    // open sights: the view narrows to the weapon's zoom field of view
    RedDot,  // a reflex sight: the same, through its window and lit dot
    Scope,   // a sniper scope: first-person only, no hip spread through it, stepped zoom
};

struct WeaponRules {
    std::string key;          // saved ownership key; also the name of the kit weapon object it arms
    std::string displayName;  // shown on the weapon screen
    int model;                // index of its low-poly model (render/WeaponModels.h)
    int slot;                 // slot of the player's weapon inventory
    Sight sight;
    std::vector<float> zoomSteps;  // scope magnifications, in order; empty: no stepped scope
    float muzzleSpeed;             // m/s of a bullet that flies the ballistic arc; 0: a straight shot
    int price;                     // coins
};

// All weapons, by index.
std::span<const WeaponRules> Weapons();
int WeaponCount();
// The row of weapon `index`, or none outside the table.
const WeaponRules* WeaponFor(int index);
// The ownership keys, by index.
std::vector<std::string> WeaponKeys();
// The row arming inventory slot `slot`, or none.
const WeaponRules* WeaponInSlot(int slot);

}  // namespace rules
