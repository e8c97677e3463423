#include "mission/SoundAndSensitivityManager.h"

namespace mission {

void SoundAndSensitivityManager::Start() {
    if (prefs().GetInt("Set") == 0) {
        prefs().SetFloat("MouseSensitivity", 1.5f);
        prefs().SetFloat("VolumeLevel", 1.0f);
        prefs().SetInt("Set", 1);
    }
    SetSliderValue(SensitivitySlider, prefs().GetFloat("MouseSensitivity"));
    SetSliderValue(VolumeSlider, prefs().GetFloat("VolumeLevel"));
    // The current values follow the sliders even when setting them changed nothing, so confirming
    // the panel never saves values the player did not choose.
    Sensitivity = SliderValue(SensitivitySlider);
    Volume = SliderValue(VolumeSlider);
    SetLookSensitivity(*fpsCamera, prefs().GetFloat("MouseSensitivity"));
    SetSourceVolume(audioSource, prefs().GetFloat("VolumeLevel"));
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
