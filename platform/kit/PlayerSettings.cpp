#include "platform/kit/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace kit {

namespace {

constexpr const char* kInvert = "InvertLook";
constexpr const char* kFov = "FieldOfView";
constexpr const char* kReduce = "ReduceMotion";
constexpr const char* kFx = "EffectsVolume";
constexpr const char* kUi = "InterfaceVolume";
constexpr const char* kText = "TextScale";
constexpr const char* kHud = "HudScale";
constexpr const char* kMarkers = "ColourBlindMarkers";
constexpr const char* kCaptions = "Captions";
constexpr const char* kMatch = "ScopedMatchZoom";
constexpr const char* kScoped = "ScopedSensitivity";
constexpr const char* kAimToggle = "AimToggle";
constexpr const char* kBreathToggle = "BreathToggle";
constexpr const char* kDisplayMode = "DisplayMode";
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr const char* kVsync = "VSync";
constexpr const char* kFrameCap = "FrameCap";
constexpr const char* kLanguage = "Language";  // kept by Forget
constexpr const char* kGraphics = "GraphicsQuality";
constexpr const char* kAll[] = {
    kInvert, kFov,       kReduce,       kFx,          kUi,          kText,         kHud,   kMarkers,  kCaptions, kMatch,
    kScoped, kAimToggle, kBreathToggle, kDisplayMode, kWindowWidth, kWindowHeight, kVsync, kFrameCap, kGraphics};

PlayerSettings& Applied() {
    static PlayerSettings applied;
    return applied;
}

class SettingsModule : public engine::EngineModule {
public:
    explicit SettingsModule(engine::Engine& e) : engine_(e) {}
    // Before anything in the scene wakes, so the first frame is already drawn and heard as set.
    void OnSceneBuilt() override { ApplyPlayerSettings(engine_, PlayerSettings::Load(engine_.prefs)); }

private:
    engine::Engine& engine_;
};

void Bad(const char* key, const std::string& why) {
    engine::LogWarning(std::string("Settings: ") + key + " " + why + "; using the default");
}

bool ReadBool(const engine::SavedState& p, const char* key, bool def) {
    if (!p.HasKey(key)) return def;
    auto it = p.values().find(key);
    if (!std::holds_alternative<std::int32_t>(it->second)) {
        Bad(key, "is not an integer");
        return def;
    }
    int v = std::get<std::int32_t>(it->second);
    if (v != 0 && v != 1) {
        Bad(key, "is " + std::to_string(v) + ", not 0 or 1");
        return def;
    }
    return v == 1;
}

float ReadFloat(const engine::SavedState& p, const char* key, float def, float lo, float hi) {
    if (!p.HasKey(key)) return def;
    auto it = p.values().find(key);
    if (!std::holds_alternative<float>(it->second)) {
        Bad(key, "is not a number");
        return def;
    }
    float v = std::get<float>(it->second);
    if (!std::isfinite(v)) {
        Bad(key, "is not finite");
        return def;
    }
    if (v < lo || v > hi) {
        engine::LogWarning(std::string("Settings: ") + key + " " + std::to_string(v) + " is out of range; clamped");
        return std::clamp(v, lo, hi);
    }
    return v;
}

int ReadInt(const engine::SavedState& p, const char* key, int def, int lo, int hi) {
    if (!p.HasKey(key)) return def;
    auto it = p.values().find(key);
    if (!std::holds_alternative<std::int32_t>(it->second)) {
        Bad(key, "is not an integer");
        return def;
    }
    int v = std::get<std::int32_t>(it->second);
    if (v < lo || v > hi) {
        Bad(key, "is " + std::to_string(v) + ", out of range");
        return def;
    }
    return v;
}

std::string ReadString(const engine::SavedState& p, const char* key) {
    if (!p.HasKey(key)) return "";
    auto it = p.values().find(key);
    if (!std::holds_alternative<std::string>(it->second)) {
        Bad(key, "is not a string");
        return "";
    }
    return std::get<std::string>(it->second);
}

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
    PlayerSettings s;
    s.invertLook = ReadBool(p, kInvert, s.invertLook);
    s.fieldOfView = ReadFloat(p, kFov, s.fieldOfView, kMinFov, kMaxFov);
    s.reduceMotion = ReadBool(p, kReduce, s.reduceMotion);
    s.effectsVolume = ReadFloat(p, kFx, s.effectsVolume, 0, 1);
    s.interfaceVolume = ReadFloat(p, kUi, s.interfaceVolume, 0, 1);
    s.textScale = ReadFloat(p, kText, s.textScale, kMinScale, kMaxScale);
    s.hudScale = ReadFloat(p, kHud, s.hudScale, kMinScale, kMaxScale);
    s.colourBlindMarkers = ReadBool(p, kMarkers, s.colourBlindMarkers);
    s.captions = ReadBool(p, kCaptions, s.captions);
    s.scopedMatchZoom = ReadBool(p, kMatch, s.scopedMatchZoom);
    s.scopedSensitivity = ReadFloat(p, kScoped, s.scopedSensitivity, kMinScopedSensitivity, kMaxScopedSensitivity);
    s.aimToggle = ReadBool(p, kAimToggle, s.aimToggle);
    s.breathToggle = ReadBool(p, kBreathToggle, s.breathToggle);
    s.displayMode = static_cast<DisplayMode>(ReadInt(p, kDisplayMode, static_cast<int>(s.displayMode), 0, 2));
    s.windowWidth = ReadInt(p, kWindowWidth, s.windowWidth, kMinWindow, kMaxWindow);
    s.windowHeight = ReadInt(p, kWindowHeight, s.windowHeight, kMinWindow * 9 / 16, kMaxWindow);
    s.vsync = ReadBool(p, kVsync, s.vsync);
    s.frameCap = NearestFrameCap(ReadInt(p, kFrameCap, s.frameCap, 0, 1000));
    s.language = ReadString(p, kLanguage);
    s.graphics = static_cast<render::GraphicsLevel>(ReadInt(p, kGraphics, static_cast<int>(s.graphics), 0, 2));
    return s;
}

void PlayerSettings::Clamp() {
    const PlayerSettings d{};  // what a value that is not a number falls back to
    auto fix = [](float& v, float lo, float hi, float def) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : def; };
    fix(fieldOfView, kMinFov, kMaxFov, d.fieldOfView);
    fix(effectsVolume, 0, 1, d.effectsVolume);
    fix(interfaceVolume, 0, 1, d.interfaceVolume);
    fix(textScale, kMinScale, kMaxScale, d.textScale);
    fix(hudScale, kMinScale, kMaxScale, d.hudScale);
    fix(scopedSensitivity, kMinScopedSensitivity, kMaxScopedSensitivity, d.scopedSensitivity);
    if (displayMode != DisplayMode::Fullscreen && displayMode != DisplayMode::Borderless)
        displayMode = DisplayMode::Windowed;
    windowWidth = std::clamp(windowWidth, kMinWindow, kMaxWindow);
    windowHeight = std::clamp(windowHeight, kMinWindow * 9 / 16, kMaxWindow);
    frameCap = NearestFrameCap(frameCap);
    if (graphics != render::GraphicsLevel::Low && graphics != render::GraphicsLevel::High)
        graphics = render::GraphicsLevel::Medium;
}

void PlayerSettings::Save(engine::SavedState& p) const {
    PlayerSettings s = *this;
    s.Clamp();
    p.SetInt(kInvert, s.invertLook ? 1 : 0);
    p.SetFloat(kFov, s.fieldOfView);
    p.SetInt(kReduce, s.reduceMotion ? 1 : 0);
    p.SetFloat(kFx, s.effectsVolume);
    p.SetFloat(kUi, s.interfaceVolume);
    p.SetFloat(kText, s.textScale);
    p.SetFloat(kHud, s.hudScale);
    p.SetInt(kMarkers, s.colourBlindMarkers ? 1 : 0);
    p.SetInt(kCaptions, s.captions ? 1 : 0);
    p.SetInt(kMatch, s.scopedMatchZoom ? 1 : 0);
    p.SetFloat(kScoped, s.scopedSensitivity);
    p.SetInt(kAimToggle, s.aimToggle ? 1 : 0);
    p.SetInt(kBreathToggle, s.breathToggle ? 1 : 0);
    p.SetInt(kDisplayMode, static_cast<int>(s.displayMode));
    p.SetInt(kWindowWidth, s.windowWidth);
    p.SetInt(kWindowHeight, s.windowHeight);
    p.SetInt(kVsync, s.vsync ? 1 : 0);
    p.SetInt(kFrameCap, s.frameCap);
    if (!s.language.empty()) p.SetString(kLanguage, s.language);
    p.SetInt(kGraphics, static_cast<int>(s.graphics));
}

const PlayerSettings& AppliedSettings() { return Applied(); }

void ApplyPlayerSettings(engine::Engine& e, const PlayerSettings& settings) {
    PlayerSettings s = settings;
    s.Clamp();
    Applied() = s;
    ui::Text::SetScale(s.textScale);
    // A language without a table is logged once per choice, not at every scene.
    static std::string lastAsked = ui::texts::kEnglish;
    std::string asked = s.language.empty() ? std::string(ui::texts::kEnglish) : s.language;
    if (asked != ui::texts::Current()) {
        auto langs = ui::texts::Languages();
        if (asked != lastAsked || std::find(langs.begin(), langs.end(), asked) != langs.end())
            ui::texts::SetLanguage(asked);
    }
    lastAsked = asked;
    ui::LocaliseTexts(e);
    ui::Canvas::SetHudScale(s.hudScale);
    render::SetGraphicsLevel(s.graphics);
    if (auto* audio = e.GetModule<audio::AudioSystem>()) {
        audio->SetBusVolume(audio::Bus::Effects, s.effectsVolume);
        audio->SetBusVolume(audio::Bus::Interface, s.interfaceVolume);
    }
}

void InstallPlayerSettings(engine::Engine& e) {
    if (!e.GetModule<SettingsModule>()) e.AddModule<SettingsModule>(e);
}

void PlayerSettings::Forget(engine::SavedState& p) {
    for (const char* k : kAll) p.DeleteKey(k);
}

}  // namespace kit
