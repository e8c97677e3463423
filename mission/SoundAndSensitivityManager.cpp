#include "mission/SoundAndSensitivityManager.h"

#include <cmath>
#include <limits>
#include <string>

namespace mission {

namespace {
// A saved setting that is missing, not a float, or not a finite number reads as its default.
float SavedSetting(const std::string& key, float fallback) {
    float v = engine::Component::prefs().GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void SoundAndSensitivityManager::Start() {
    if (prefs().GetInt("Set") == 0) {
        prefs().SetFloat("MouseSensitivity", 1.5f);
        prefs().SetFloat("VolumeLevel", 1.0f);
        prefs().SetInt("Set", 1);
    }
    SetSliderValue(SensitivitySlider, SavedSetting("MouseSensitivity", 1.5f));
    SetSliderValue(VolumeSlider, SavedSetting("VolumeLevel", 1.0f));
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
