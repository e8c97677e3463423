#include "mission/SoundAndSensitivityManager.h"

#include <cmath>
#include <optional>
#include <string>

#include "rules/SavedKeys.h"

namespace mission {

namespace {
// A saved setting that is missing, not a float, or not a finite number reads as its default.
float SavedSetting(const engine::SavedFloat& key, float fallback) {
    std::optional<float> v = key.Stored(engine::Component::prefs());
    return v && std::isfinite(*v) ? *v : fallback;
}
}  // namespace

void SoundAndSensitivityManager::Start() {
    if (rules::keys::Set.Get(prefs()) == 0) {
        rules::keys::MouseSensitivity.Set(prefs(), 1.5f);
        rules::keys::VolumeLevel.Set(prefs(), 1.0f);
        rules::keys::Set.Set(prefs(), 1);
    }
    SetSliderValue(SensitivitySlider, SavedSetting(rules::keys::MouseSensitivity, 1.5f));
    SetSliderValue(VolumeSlider, SavedSetting(rules::keys::VolumeLevel, 1.0f));
    // The current values follow the sliders even when setting them changed nothing, so confirming
    // the panel never saves values the player did not choose.
    Sensitivity = SliderValue(SensitivitySlider);
    Volume = SliderValue(VolumeSlider);
    // What the sliders hold, clamped to their ranges: a tampered saved value never reaches the look
    // or the mixer as it stands.
    SetLookSensitivity(*fpsCamera, Sensitivity);
    SetSourceVolume(audioSource, Volume);
}

void SoundAndSensitivityManager::ChangeMouseSensitivity(engine::Ref<engine::GameObject> slider) {
    Sensitivity = SliderValueOn(*slider);
    SetLookSensitivity(*fpsCamera, Sensitivity);
}

void SoundAndSensitivityManager::ChangeVolume(engine::Ref<engine::GameObject> slider) {
    Volume = SliderValueOn(*slider);
    SetSourceVolume(audioSource, Volume);
}

void SoundAndSensitivityManager::Describe(engine::Describer<SoundAndSensitivityManager>& d) {
    d.field("Sensitivity", &SoundAndSensitivityManager::Sensitivity);
    d.field("SensitivitySlider", &SoundAndSensitivityManager::SensitivitySlider);
    d.field("fpsCamera", &SoundAndSensitivityManager::fpsCamera);
    d.field("Volume", &SoundAndSensitivityManager::Volume);
    d.field("VolumeSlider", &SoundAndSensitivityManager::VolumeSlider);
    d.field("audioSource", &SoundAndSensitivityManager::audioSource);
    d.op("ChangeMouseSensitivity", &SoundAndSensitivityManager::ChangeMouseSensitivity);
    d.op("ChangeVolume", &SoundAndSensitivityManager::ChangeVolume);
}

}  // namespace mission
