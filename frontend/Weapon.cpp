/*
 * Exposes the weapon record's members to the engine by name, including Unlocked, which
 * WeaponManager overwrites from the saved ownership keys.
 */
#include "frontend/Weapon.h"

namespace frontend {

void Weapon::Describe(engine::Describer<Weapon>& d) {
    d.field("name", &Weapon::name);
    d.field("firerate", &Weapon::firerate);
    d.field("range", &Weapon::range);
    d.field("MagazineSize", &Weapon::MagazineSize);
    d.field("Model", &Weapon::Model);
    d.field("price", &Weapon::price);
    d.field("nameSprite", &Weapon::nameSprite);
    d.field("Unlocked", &Weapon::Unlocked);
}

}  // namespace frontend
