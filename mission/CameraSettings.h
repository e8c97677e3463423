#pragma once
// The camera settings of the photo quest: its panel, the snap control and the viewfinder.
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace mission {

struct CameraSettings {
    engine::Ref<engine::GameObject> cameraSettingPanel;
    engine::Ref<engine::GameObject> snapButton;
    engine::Ref<engine::GameObject> cameraScreen;
    // The mission clock inside the viewfinder: the HUD goes while the camera is up, the time does not.
    engine::Ref<ui::Text> timer;

    static void Describe(engine::Describer<CameraSettings>& d) {
        d.field("cameraSettingPanel", &CameraSettings::cameraSettingPanel);
        d.field("snapButton", &CameraSettings::snapButton);
        d.field("cameraScreen", &CameraSettings::cameraScreen);
        d.field("timer", &CameraSettings::timer);
    }
};

}  // namespace mission
