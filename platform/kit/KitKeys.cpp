/*
 * Defines the saved keys that settings, bindings and difficulty are stored under. A setting's
 * missing value and limits mostly come from PlayerSettings, so a default changed there changes
 * here too. Binding keys are built on request from a prefix and an action's name, as there is one
 * pair for each action.
 */
#include "platform/kit/KitKeys.h"

#include <string>

#include "platform/kit/PlayerSettings.h"

namespace kit::keys {

namespace {
using S = PlayerSettings;
// Must stay above the keys: objects in one source file are initialised in the order they are
// defined, and the keys below read their missing values from this one.
const S kDefaults{};
// Flags are stored as integers, so a bool default has to become 0 or 1 first.
std::int32_t Flag(bool b) { return b ? 1 : 0; }
}  // namespace

const engine::SavedInt InvertLook{"InvertLook", Flag(kDefaults.invertLook), 0, 1};
const engine::SavedFloat FieldOfView{"FieldOfView", kDefaults.fieldOfView, S::kMinFov, S::kMaxFov};
const engine::SavedInt ReduceMotion{"ReduceMotion", Flag(kDefaults.reduceMotion), 0, 1};
const engine::SavedFloat EffectsVolume{"EffectsVolume", kDefaults.effectsVolume, 0, 1};
const engine::SavedFloat InterfaceVolume{"InterfaceVolume", kDefaults.interfaceVolume, 0, 1};
const engine::SavedFloat TextScale{"TextScale", kDefaults.textScale, S::kMinScale, S::kMaxScale};
const engine::SavedFloat HudScale{"HudScale", kDefaults.hudScale, S::kMinScale, S::kMaxScale};
const engine::SavedInt ColourBlindMarkers{"ColourBlindMarkers", Flag(kDefaults.colourBlindMarkers), 0, 1};
const engine::SavedInt Captions{"Captions", Flag(kDefaults.captions), 0, 1};
const engine::SavedInt ScopedMatchZoom{"ScopedMatchZoom", Flag(kDefaults.scopedMatchZoom), 0, 1};
const engine::SavedFloat ScopedSensitivity{"ScopedSensitivity", kDefaults.scopedSensitivity, S::kMinScopedSensitivity,
                                           S::kMaxScopedSensitivity};
const engine::SavedInt AimToggle{"AimToggle", Flag(kDefaults.aimToggle), 0, 1};
const engine::SavedInt BreathToggle{"BreathToggle", Flag(kDefaults.breathToggle), 0, 1};
// The enumeration's number is what gets saved, so reordering its values would change what existing
// saves mean.
const engine::SavedInt DisplayMode{"DisplayMode", static_cast<std::int32_t>(kDefaults.displayMode), 0, 2};
const engine::SavedInt WindowWidth{"WindowWidth", kDefaults.windowWidth, S::kMinWindow, S::kMaxWindow};
// The lowest height is the lowest width at 16:9. The multiplication has to come first: in integers
// 9 / 16 alone is 0.
const engine::SavedInt WindowHeight{"WindowHeight", kDefaults.windowHeight, S::kMinWindow * 9 / 16, S::kMaxWindow};
const engine::SavedInt VSync{"VSync", Flag(kDefaults.vsync), 0, 1};
// Zero is inside the range because it stands for no cap.
const engine::SavedInt FrameCap{"FrameCap", kDefaults.frameCap, 0, 1000};
const engine::SavedString Language{"Language"};
// The missing value is the platform's own level (PlayerSettings' default), read when loading.
const engine::SavedInt GraphicsQuality{"GraphicsQuality", 1, 0, 2};

const engine::SavedInt Difficulty{"Difficulty", 1, 0, 2};

// Loading and saving both build the name here, so they agree on it: "Reload" gives
// "BindKey.Reload". The action's name is not checked.
engine::SavedString BindKey(std::string_view action) {
    return engine::SavedString(std::string(kBindKeyPrefix) += action);
}
engine::SavedString BindPad(std::string_view action) {
    return engine::SavedString(std::string(kBindPadPrefix) += action);
}

}  // namespace kit::keys
