/*
 * Formats a slider's current value and writes it into the Text on the same object in each
 * LateUpdate.
 */
#include "SliderValueLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Slider.h"
#include "Text.h"

namespace ui {

std::string SliderValueLabel::Format(float value, float min, float max, int decimals, bool percent) {
    char buf[32];
    if (percent) {
        // An empty or reversed range reads 0% and avoids dividing by zero; 3 in a range of 2 to 4
        // reads 50%.
        float t = max > min ? (value - min) / (max - min) : 0.0f;
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(std::clamp(t, 0.0f, 1.0f) * 100)));
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 4), static_cast<double>(value));
    }
    return buf;
}

void SliderValueLabel::LateUpdate() {
    auto s = slider ? slider->GetComponent<Slider>() : engine::Ref<Slider>();
    auto text = GetComponent<Text>();
    if (!s || !text) return;
    std::string line = Format(s->value(), s->minValue, s->maxValue, decimals, percent);
    // Assigns only on a difference, so an unchanged value leaves the Text untouched.
    if (text->text != line) text->text = line;
}

void SliderValueLabel::Describe(engine::Describer<SliderValueLabel>& d) {
    d.field("slider", &SliderValueLabel::slider);
    d.field("decimals", &SliderValueLabel::decimals);
    d.field("percent", &SliderValueLabel::percent);
}

}  // namespace ui
