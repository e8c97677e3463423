/*
 * Loads the saved number once at start, for components such as Freefall to read from
 * selectedplayer.
 */
#include "enemies/PlayerActive.h"

namespace enemies {

void PlayerActive::Start() { selectedplayer = prefs().GetInt("SelectedWeapon", 0); }

void PlayerActive::Describe(engine::Describer<PlayerActive>& d) {
    d.field("players", &PlayerActive::players);
    d.field("selectedplayer", &PlayerActive::selectedplayer);
}

}  // namespace enemies
