#pragma once
// A text that shows a slider's value as the player reads it: with `decimals` places ("1.5"), or as
// a percentage of the slider's range ("50%"). It follows the slider every frame, so a drag, a
// scripted SetValue and the saved value read at start all show.
//
// Scene file: { "type": "SliderValueLabel", "fields": { "slider": "Popup/Volume", "percent": true } }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Slider;

class SliderValueLabel : public engine::Component {
    LS_COMPONENT(SliderValueLabel)
public:
    engine::Ref<engine::GameObject> slider;
    int decimals = 1;
    bool percent = false;

    // The label for `value` of a slider from `min` to `max`.
    static std::string Format(float value, float min, float max, int decimals, bool percent);
    void LateUpdate() override;
    static void Describe(engine::Describer<SliderValueLabel>& d);
};

}  // namespace ui
