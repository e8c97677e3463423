/*
 * Reads the player's settings from saved state, holds them to valid values and pushes them into
 * text, language, HUD, graphics and audio. Load judges each key separately, so one bad value costs
 * only that setting. Save and ApplyPlayerSettings both clamp a copy and leave the caller's object
 * as it was. The last applied set is shared by the whole process and read through AppliedSettings,
 * as PlayerInput does for aimToggle. The installed module loads and applies again when a scene is
 * built.
 */
#include "platform/kit/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitKeys.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace kit {

namespace {

// Built with the defaults on first use, so AppliedSettings has an answer before anything was
// applied.
PlayerSettings& Applied() {
    static PlayerSettings applied;
    return applied;
}

// Reads the saved state anew each time, so settings that were applied but not saved are replaced
// by the stored ones.
class SettingsModule : public engine::EngineModule {
public:
    explicit SettingsModule(engine::Engine& e) : engine_(e) {}
    // Before anything in the scene wakes, so the first frame is already drawn and heard as set.
    void OnSceneBuilt() override { ApplyPlayerSettings(engine_, PlayerSettings::Load(engine_.prefs)); }

private:
    engine::Engine& engine_;
};

void Bad(const std::string& key, const std::string& why) {
    engine::LogWarning("Settings: " + key + " " + why + "; using the default");
}

// A stored value of another type than the key's, or outside what the setting can be, keeps the
// default (and says so); a number outside its range is held at the nearest end.
bool ReadBool(const engine::SavedState& p, const engine::SavedInt& key, bool def) {
    // A missing key is normal and gives the default without a warning; only a stored value that
    // cannot be used is logged.
    if (!key.Has(p)) return def;
    auto v = key.Stored(p);
    if (!v) {
        Bad(key.name(), "is not an integer");
        return def;
    }
    // Other integers are refused rather than read as true, so a stored 2 gives the default.
    if (*v != 0 && *v != 1) {
        Bad(key.name(), "is " + std::to_string(*v) + ", not 0 or 1");
        return def;
    }
    return *v == 1;
}

float ReadFloat(const engine::SavedState& p, const engine::SavedFloat& key, float def) {
    if (!key.Has(p)) return def;
    auto v = key.Stored(p);
    if (!v) {
        Bad(key.name(), "is not a number");
        return def;
    }
    // Has to come before the range check: NaN fails every ordered comparison, so clamping could
    // not bring it into range.
    if (!std::isfinite(*v)) {
        Bad(key.name(), "is not finite");
        return def;
    }
    if (!key.InRange(*v)) {
        engine::LogWarning("Settings: " + key.name() + " " + std::to_string(*v) + " is out of range; clamped");
        return std::clamp(*v, key.lo(), key.hi());
    }
    return *v;
}

int ReadInt(const engine::SavedState& p, const engine::SavedInt& key, int def) {
    if (!key.Has(p)) return def;
    auto v = key.Stored(p);
    if (!v) {
        Bad(key.name(), "is not an integer");
        return def;
    }
    // Unlike ReadFloat, this goes back to the default instead of the nearest end. For a key that
    // stores an enum, the nearest end would be an unrelated choice.
    if (!key.InRange(*v)) {
        Bad(key.name(), "is " + std::to_string(*v) + ", out of range");
        return def;
    }
    return *v;
}

std::string ReadString(const engine::SavedState& p, const engine::SavedString& key) {
    // Missing and unusable both give the empty string, which ApplyPlayerSettings takes as English.
    if (!key.Has(p)) return "";
    auto v = key.Stored(p);
    if (!v) {
        Bad(key.name(), "is not a string");
        return "";
    }
    return *v;
}

// Starts from 0 and moves only to a strictly nearer cap, so ties keep the earlier one. For 20, a
// cap of 30 beats 0 (10 away against 20), while a cap of 40 ties with 0 and loses.
int NearestFrameCap(int v) {
    int best = 0;
    for (int c : PlayerSettings::kFrameCaps)
        if (std::abs(c - v) < std::abs(best - v)) best = c;
    return best;
}

}  // namespace

const char* DisplayModeName(PlayerSettings::DisplayMode m) {
    switch (m) {
        case PlayerSettings::DisplayMode::Fullscreen:
            return "Fullscreen";
        case PlayerSettings::DisplayMode::Borderless:
            return "Borderless";
        default:
            return "Windowed";
    }
}

PlayerSettings PlayerSettings::Load(const engine::SavedState& p) {
    namespace k = keys;
    // Starts from the defaults, and each line passes the field's own value as the fallback.
    PlayerSettings s;
    s.invertLook = ReadBool(p, k::InvertLook, s.invertLook);
    s.fieldOfView = ReadFloat(p, k::FieldOfView, s.fieldOfView);
    s.reduceMotion = ReadBool(p, k::ReduceMotion, s.reduceMotion);
    s.effectsVolume = ReadFloat(p, k::EffectsVolume, s.effectsVolume);
    s.interfaceVolume = ReadFloat(p, k::InterfaceVolume, s.interfaceVolume);
    s.textScale = ReadFloat(p, k::TextScale, s.textScale);
    s.hudScale = ReadFloat(p, k::HudScale, s.hudScale);
    s.colourBlindMarkers = ReadBool(p, k::ColourBlindMarkers, s.colourBlindMarkers);
    s.captions = ReadBool(p, k::Captions, s.captions);
    s.scopedMatchZoom = ReadBool(p, k::ScopedMatchZoom, s.scopedMatchZoom);
    s.scopedSensitivity = ReadFloat(p, k::ScopedSensitivity, s.scopedSensitivity);
    s.aimToggle = ReadBool(p, k::AimToggle, s.aimToggle);
    s.breathToggle = ReadBool(p, k::BreathToggle, s.breathToggle);
    s.displayMode = static_cast<DisplayMode>(ReadInt(p, k::DisplayMode, static_cast<int>(s.displayMode)));
    s.windowWidth = ReadInt(p, k::WindowWidth, s.windowWidth);
    s.windowHeight = ReadInt(p, k::WindowHeight, s.windowHeight);
    s.vsync = ReadBool(p, k::VSync, s.vsync);
    // An integer within the key's range may still not be an offered cap, so it is snapped to one.
    s.frameCap = NearestFrameCap(ReadInt(p, k::FrameCap, s.frameCap));
    s.language = ReadString(p, k::Language);
    s.graphics = static_cast<render::GraphicsLevel>(ReadInt(p, k::GraphicsQuality, static_cast<int>(s.graphics)));
    return s;
}

void PlayerSettings::Clamp() {
    const PlayerSettings d{};  // what a value that is not a number falls back to
    // Infinity also takes the default, not the upper limit.
    auto fix = [](float& v, float lo, float hi, float def) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : def; };
    fix(fieldOfView, kMinFov, kMaxFov, d.fieldOfView);
    fix(effectsVolume, 0, 1, d.effectsVolume);
    fix(interfaceVolume, 0, 1, d.interfaceVolume);
    fix(textScale, kMinScale, kMaxScale, d.textScale);
    fix(hudScale, kMinScale, kMaxScale, d.hudScale);
    fix(scopedSensitivity, kMinScopedSensitivity, kMaxScopedSensitivity, d.scopedSensitivity);
    // An enum made by a cast can hold a number with no name; anything unknown becomes Windowed.
    if (displayMode != DisplayMode::Fullscreen && displayMode != DisplayMode::Borderless)
        displayMode = DisplayMode::Windowed;
    windowWidth = std::clamp(windowWidth, kMinWindow, kMaxWindow);
    // The smallest height is 9/16 of the smallest width. The multiplication must come first, as 9
    // / 16 in integers is 0; a minimum of 640 would give 360.
    windowHeight = std::clamp(windowHeight, kMinWindow * 9 / 16, kMaxWindow);
    frameCap = NearestFrameCap(frameCap);
    if (graphics != render::GraphicsLevel::Low && graphics != render::GraphicsLevel::High)
        graphics = render::GraphicsLevel::Medium;
}

void PlayerSettings::Save(engine::SavedState& p) const {
    namespace k = keys;
    PlayerSettings s = *this;
    s.Clamp();
    auto flag = [](bool b) { return b ? 1 : 0; };
    k::InvertLook.Set(p, flag(s.invertLook));
    k::FieldOfView.Set(p, s.fieldOfView);
    k::ReduceMotion.Set(p, flag(s.reduceMotion));
    k::EffectsVolume.Set(p, s.effectsVolume);
    k::InterfaceVolume.Set(p, s.interfaceVolume);
    k::TextScale.Set(p, s.textScale);
    k::HudScale.Set(p, s.hudScale);
    k::ColourBlindMarkers.Set(p, flag(s.colourBlindMarkers));
    k::Captions.Set(p, flag(s.captions));
    k::ScopedMatchZoom.Set(p, flag(s.scopedMatchZoom));
    k::ScopedSensitivity.Set(p, s.scopedSensitivity);
    k::AimToggle.Set(p, flag(s.aimToggle));
    k::BreathToggle.Set(p, flag(s.breathToggle));
    k::DisplayMode.Set(p, static_cast<int>(s.displayMode));
    k::WindowWidth.Set(p, s.windowWidth);
    k::WindowHeight.Set(p, s.windowHeight);
    k::VSync.Set(p, flag(s.vsync));
    k::FrameCap.Set(p, s.frameCap);
    // An empty language is not written, so a choice stored earlier stays in place.
    if (!s.language.empty()) k::Language.Set(p, s.language);
    k::GraphicsQuality.Set(p, static_cast<int>(s.graphics));
}

// Refers to the live value, so a reference kept by the caller shows later changes too.
const PlayerSettings& AppliedSettings() { return Applied(); }

void ApplyPlayerSettings(engine::Engine& e, const PlayerSettings& settings) {
    PlayerSettings s = settings;
    s.Clamp();
    // Stored before the calls below, so code they reach that reads AppliedSettings gets the new
    // values.
    Applied() = s;
    ui::Text::SetScale(s.textScale);
    // A language without a table is logged once per choice, not at every scene.
    static std::string lastAsked = ui::texts::kEnglish;
    std::string asked = s.language.empty() ? std::string(ui::texts::kEnglish) : s.language;
    if (asked != ui::texts::Current()) {
        auto langs = ui::texts::Languages();
        // A language with a table is always set. One without is passed on only when it differs
        // from the last request: asking for it twice in a row makes one call, and asking again
        // after English makes another.
        if (asked != lastAsked || std::find(langs.begin(), langs.end(), asked) != langs.end())
            ui::texts::SetLanguage(asked);
    }
    // Recorded even when nothing was switched, so that going back to English counts as a new
    // choice.
    lastAsked = asked;
    // Runs even when the language is unchanged, since a newly built scene brings texts of its own.
    ui::LocaliseTexts(e);
    ui::Canvas::SetHudScale(s.hudScale);
    render::SetGraphicsLevel(s.graphics);
    // An engine without the audio module still gets the other settings.
    if (auto* audio = e.GetModule<audio::AudioSystem>()) {
        audio->SetBusVolume(audio::Bus::Effects, s.effectsVolume);
        audio->SetBusVolume(audio::Bus::Interface, s.interfaceVolume);
    }
}

void InstallPlayerSettings(engine::Engine& e) {
    // A second call adds nothing, so the settings are not applied twice per scene.
    if (!e.GetModule<SettingsModule>()) e.AddModule<SettingsModule>(e);
}

// Deletes only the stored keys; the applied settings stay until the next load and apply. A new key
// written by Save must be listed here as well, in the loop for its type, or it survives the reset.
void PlayerSettings::Forget(engine::SavedState& p) {
    namespace k = keys;
    // Every setting but the language.
    for (const engine::SavedInt* key :
         {&k::InvertLook, &k::ReduceMotion, &k::ColourBlindMarkers, &k::Captions, &k::ScopedMatchZoom, &k::AimToggle,
          &k::BreathToggle, &k::DisplayMode, &k::WindowWidth, &k::WindowHeight, &k::VSync, &k::FrameCap,
          &k::GraphicsQuality})
        key->Delete(p);
    for (const engine::SavedFloat* key :
         {&k::FieldOfView, &k::EffectsVolume, &k::InterfaceVolume, &k::TextScale, &k::HudScale, &k::ScopedSensitivity})
        key->Delete(p);
}

}  // namespace kit
