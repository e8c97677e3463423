#pragma once
// One entry of the weapon shop, configured with the scene; code never creates one.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace frontend {

struct Weapon {
    std::string name;
    std::int32_t firerate = 0;
    std::int32_t range = 0;
    std::int32_t MagazineSize = 0;
    engine::Ref<engine::GameObject> Model;
    std::int32_t price = 0;
    std::string nameSprite;
    // Recomputed from the saved state at every lock refresh; never saved.
    bool Unlocked = false;

    static void Describe(engine::Describer<Weapon>& d);
};

}  // namespace frontend
