#pragma once
// The player's comfort and accessibility settings, each under its own saved key. Every default
// is what the game did before the setting existed, so a fresh save plays as it always has.
// A tampered value (wrong type or out of range) is logged and falls back to the default or the
// nearest allowed value; it never reaches the game as it stands.
//
// Read by: the look controller (invert, scoped sensitivity), the sights controller (field of view),
// the player camera and gun sway (reduce motion), the mixer (effects and interface volumes), the UI
// (text and HUD scale), enemy markers (colour-blind-safe shapes), the caption line (captions),
// the renderer (graphics level).
// Written by: the settings popup and the main menu's settings panel.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SavedState.h"
#include "platform/render/Graphics.h"

namespace kit {

struct PlayerSettings {
    bool invertLook = false;
    float fieldOfView = 65;           // degrees, unzoomed
    bool reduceMotion = false;        // no view bob, gun sway, camera shake or breathing sway
    float effectsVolume = 1;          // 0..1, game sounds
    float interfaceVolume = 1;        // 0..1, menu clicks and popups
    float textScale = 1;              // 0.75..2
    float hudScale = 1;               // 0.75..2
    bool colourBlindMarkers = false;  // target markers carry a shape as well as a colour
    bool captions = false;            // a line of text for the sound cues that matter
    bool scopedMatchZoom = true;      // scoped look speed follows the zoom
    float scopedSensitivity = 0.5f;   // the fixed share used when it does not
    bool aimToggle = false;           // one press aims, the next stops (instead of holding)
    bool breathToggle = false;        // one press holds the breath, the next lets it go
    // The language of the texts (a table's code, "de"); empty until chosen, which reads as English.
    // The game picks it from the system's locale at its first start.
    std::string language;

    // The desktop window (phones and headless runs ignore these).
    enum class DisplayMode { Windowed, Fullscreen, Borderless };
    DisplayMode displayMode = DisplayMode::Windowed;
    int windowWidth = 1280, windowHeight = 720;  // the window's size when windowed
    bool vsync = true;
    int frameCap = 0;  // frames per second at most; 0 for no cap
    // What the 3D view draws and at what resolution (every platform).
    render::GraphicsLevel graphics = render::DefaultGraphicsLevel();

    static constexpr int kMinWindow = 640, kMaxWindow = 7680;
    static constexpr int kFrameCaps[] = {0, 30, 60, 120, 144};

    static constexpr float kMinFov = 50, kMaxFov = 100;
    static constexpr float kMinScale = 0.75f, kMaxScale = 2;
    static constexpr float kMinScopedSensitivity = 0.05f, kMaxScopedSensitivity = 2;

    // Reads every key (missing ones keep their defaults).
    static PlayerSettings Load(const engine::SavedState& prefs);
    // Writes every key.
    void Save(engine::SavedState& prefs) const;
    // Pulls every value into its allowed range.
    void Clamp();
    // Deletes every key this class owns (the main menu's reset), except the language: erasing
    // progress does not switch the player to a language they may not read.
    static void Forget(engine::SavedState& prefs);

    bool operator==(const PlayerSettings&) const = default;
};

// The settings in force now: loaded from the saved state when each scene is built (the module
// below), replaced by the settings pages when the player changes one.
const PlayerSettings& AppliedSettings();
// Puts `s` (clamped) in force at once: the text and HUD scales of the UI, the effects and
// interface volumes of the audio module (when installed), and AppliedSettings for the markers and
// captions. Components that hold a copy (the sniper aim) are told by their own callers.
void ApplyPlayerSettings(engine::Engine& e, const PlayerSettings& s);
// "Windowed", "Fullscreen", "Borderless".
const char* DisplayModeName(PlayerSettings::DisplayMode m);
// Installs the module that applies the saved settings as each scene is built.
void InstallPlayerSettings(engine::Engine& e);

}  // namespace kit
