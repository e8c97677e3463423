#pragma once
// What is on screen, as one JSON object, for whoever drives the game from outside its window: the
// browser page's test, a script's `page` line. Screen rectangles are in drawable pixels with the
// origin at the bottom-left, as the game's input and UI use them:
//   { "scene", "screen": [w, h], "paused", "modal": path or null,
//     "buttons": [{ "path", "text", "rect": [x, y, w, h], "usable", "image" }], active buttons
//                (image: the sprite of the button's own image, "lock" on a locked level)
//     "texts":   [{ "path", "text", "rect" }],                               active, non-empty texts
//     "zones":   [{ "name", "kind", "rect", "visible", "enabled", "held" }], on-screen touch controls
//     "view":    { "position", "forward", "centre": root object at the middle of the view or null,
//                  "centreTag": the tag of the collider there },
//     "targets": [{ "name", "needed", "position", "screen": [x, y, depth] or null }],  open objectives
//     "spots":   [{ "name", "position", "active" }],                         the photo spot
//     "aim":     { "scoped", "magnification", "holdingBreath", "breathGauge" } or null,
//     "prefs":   the saved state }
#include <string>

#include "platform/engine/Engine.h"

namespace app {

std::string PageStateJson(engine::Engine& e);

}  // namespace app

// In the browser: prints "[page-state] <json>" on the game's output, which the page reads.
extern "C" void longshot_page_state();
