#pragma once
// The mission's settings panel: look sensitivity and game volume, applied at once from their
// sliders; the panel's confirm control saves them.
#include "mission/KitAccess.h"
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class SoundAndSensitivityManager : public engine::Component {
    LS_COMPONENT(SoundAndSensitivityManager)
public:
    float Sensitivity = 1.5f;
    SliderRef SensitivitySlider;
    engine::Ref<engine::GameObject> fpsCamera;
    float Volume = 1.0f;
    SliderRef VolumeSlider;
    AudioSourceRef audioSource;

    void Start() override;
    void ChangeMouseSensitivity(engine::Ref<engine::GameObject> slider);
    void ChangeVolume(engine::Ref<engine::GameObject> slider);

    static void Describe(engine::Describer<SoundAndSensitivityManager>& d);
};

}  // namespace mission
