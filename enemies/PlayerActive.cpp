/*
 * Loads the saved weapon choice into selectedplayer in Start and names both fields to the engine's
 * describer.
 */
#include "enemies/PlayerActive.h"

#include "rules/SavedKeys.h"

namespace enemies {

void PlayerActive::Start() { selectedplayer = rules::keys::SelectedWeapon.Get(prefs()); }

void PlayerActive::Describe(engine::Describer<PlayerActive>& d) {
    d.field("players", &PlayerActive::players);
    d.field("selectedplayer", &PlayerActive::selectedplayer);
}

}  // namespace enemies
