#pragma once
// The kit's own saved keys, each declared once with its type, missing value and range: the player's
// settings (PlayerSettings), the input bindings (InputBindings) and the difficulty. Their names and
// types are the players' save format: never rename a key or change its type; a new setting gets a
// new declaration here. The game's keys are in rules/SavedKeys.h.
#include <string_view>

#include "platform/engine/SavedKey.h"

namespace kit::keys {

// ---- settings: a flag is an integer 0 or 1 ----
extern const engine::SavedInt InvertLook;
extern const engine::SavedFloat FieldOfView;
extern const engine::SavedInt ReduceMotion;
extern const engine::SavedFloat EffectsVolume;
extern const engine::SavedFloat InterfaceVolume;
extern const engine::SavedFloat TextScale;
extern const engine::SavedFloat HudScale;
extern const engine::SavedInt ColourBlindMarkers;
extern const engine::SavedInt Captions;
extern const engine::SavedInt ScopedMatchZoom;
extern const engine::SavedFloat ScopedSensitivity;
extern const engine::SavedInt AimToggle;
extern const engine::SavedInt BreathToggle;
extern const engine::SavedInt DisplayMode;  // 0 windowed, 1 fullscreen, 2 borderless
extern const engine::SavedInt WindowWidth;
extern const engine::SavedInt WindowHeight;
extern const engine::SavedInt VSync;
extern const engine::SavedInt FrameCap;         // frames per second at most, 0 for none
extern const engine::SavedString Language;      // a text table's code; missing reads as English
extern const engine::SavedInt GraphicsQuality;  // 0 low, 1 medium, 2 high

// ---- difficulty: 0 Easy, 1 Normal, 2 Hard ----
extern const engine::SavedInt Difficulty;

// ---- bindings: a key's or gamepad button's name, or "None" ----
inline constexpr std::string_view kBindKeyPrefix = "BindKey.";
inline constexpr std::string_view kBindPadPrefix = "BindPad.";
engine::SavedString BindKey(std::string_view action);
engine::SavedString BindPad(std::string_view action);

}  // namespace kit::keys
