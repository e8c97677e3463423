#pragma once
// Code-drawn pictures of the menus: coins, stars, locks, the logo, level icons, name badges, the
// daily ring, turning spinners and the quest targets' cards ("target_<name>"). An image names one
// by its sprite; the spinner follows the image object's own turn about z, since UI rectangles
// themselves are drawn unrotated.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Rect.h"

namespace ui {
class Image;
}

namespace render {

class UiBuilder;

// The icon a button's label goes with, by the label's text key ("common.play" -> "play"), or
// nullptr for a label without one.
const char* ButtonIconFor(const std::string& labelKey);
// Draws a button icon ("play", "back", "next", "coin", "cross", "check", "gear", "share", "star",
// "restart", "power", "video", "home", "sound", "muted", "music", "music_off", "mail", "skip",
// "clock", "trash", "unlock", "camera") of size `s` centred at `m`; false for a name it does not
// know. An image whose sprite is "icon:<name>" shows that icon alone.
bool AddButtonIcon(UiBuilder& b, const std::string& icon, engine::Vec2 m, float s, engine::Color c);

// True when `sprite` is a menu picture (then it has been added to `b`).
bool AddMenuIcon(UiBuilder& b, const ui::Image& image, const ui::Rect& r, engine::Color c);

}  // namespace render
