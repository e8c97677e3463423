#pragma once
// The menus' one type scale and palette. Every text of every screen, popup and HUD label is set
// at one of these sizes (canvas units, before the player's text scale) and in one of these
// colours; every filled button in one of the fills. A scene check walks every canvas and holds
// the scene files to them, so a new screen cannot drift off on sizes and shades of its own.
#include <string_view>

#include "platform/engine/Math.h"

namespace ui::style {

// Each step about a fifth larger than the one below it.
inline constexpr int kDisplay = 52;  // the game's name
inline constexpr int kBanner = 40;   // the HUD's big moments (HEADSHOT, quest complete), arrows
inline constexpr int kTitle = 32;    // a screen's or popup's title, the main action's label
inline constexpr int kHeading = 26;  // a panel's heading, a sum of coins beside its coin
inline constexpr int kBody = 22;     // button labels, statements, rows
inline constexpr int kLabel = 18;    // secondary lines, hints, small buttons' labels
inline constexpr int kCaption = 14;  // captions over the HUD's figures, the tightest rows

struct TypeStep {
    std::string_view name;
    int size;
};
inline constexpr TypeStep kTypeScale[] = {{"display", kDisplay}, {"banner", kBanner}, {"title", kTitle},
                                          {"heading", kHeading}, {"body", kBody},     {"label", kLabel},
                                          {"caption", kCaption}};

// The step of that size, or nullptr when the size is none of the scale's.
const TypeStep* TypeStepOf(int size);

// What texts are written in.
inline constexpr engine::Color kInk{1, 1, 1, 1};               // most texts: on every fill and panel
inline constexpr engine::Color kGold{1, 0.85f, 0.3f, 1};       // coins, rewards, the figures a player counts
inline constexpr engine::Color kCream{0.95f, 0.9f, 0.75f, 1};  // the game's name and banners
inline constexpr engine::Color kMist{0.8f, 0.85f, 0.9f, 1};    // quieter lines: statements, hints
inline constexpr engine::Color kWarning{1, 0.75f, 0.6f, 1};    // what went wrong
inline constexpr engine::Color kDarkInk{0.15f, 0.1f, 0, 1};    // on a light fill
// What buttons are filled with.
inline constexpr engine::Color kGo{0.2f, 0.65f, 0.3f, 1};        // the way forward: PLAY, ACCEPT, STAY
inline constexpr engine::Color kAction{0.2f, 0.45f, 0.8f, 1};    // ordinary actions
inline constexpr engine::Color kQuiet{0.3f, 0.33f, 0.38f, 1};    // secondary and "not now" choices
inline constexpr engine::Color kDanger{0.75f, 0.25f, 0.2f, 1};   // leaving, erasing, declining
inline constexpr engine::Color kReward{0.85f, 0.55f, 0.1f, 1};   // coins to claim
inline constexpr engine::Color kSettings{0.2f, 0.3f, 0.45f, 1};  // the settings and their rows
inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.14f, 1};    // a popup's own ground
inline constexpr engine::Color kVeil{0, 0, 0,
                                     0.55f};  // a see-through panel over the world or a screen-wide popup, at any alpha

struct Swatch {
    std::string_view name;
    engine::Color color;
};
inline constexpr Swatch kTextColours[] = {{"ink", kInk},   {"gold", kGold},       {"cream", kCream},
                                          {"mist", kMist}, {"warning", kWarning}, {"dark", kDarkInk}};
inline constexpr Swatch kFills[] = {{"go", kGo},         {"action", kAction}, {"quiet", kQuiet},
                                    {"danger", kDanger}, {"reward", kReward}, {"settings", kSettings},
                                    {"panel", kPanel},   {"veil", kVeil}};

// The swatch of that colour (alpha aside, within a rounding of the scene file), or nullptr.
const Swatch* TextColourOf(engine::Color c);
const Swatch* FillOf(engine::Color c);

}  // namespace ui::style
