/*
 * Holds the one text scale that all Text objects share, and describes their fields.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
float& ScaleValue() {
    static float value = 1;
    return value;
}
}  // namespace

float Text::scale() { return ScaleValue(); }
// Clamps to the limits, so 3 becomes 2 and 0.5 becomes 0.75; NaN or infinity resets the scale to
// 1.
void Text::SetScale(float s) { ScaleValue() = std::isfinite(s) ? std::clamp(s, kMinScale, kMaxScale) : 1.0f; }

void Text::Describe(engine::Describer<Text>& d) {
    DescribeGraphic(d);
    d.field("text", &Text::text);
    d.field("font", &Text::font);
    d.field("fontSize", &Text::fontSize);
    d.field("alignment", &Text::alignment);
    d.field("scaleLimit", &Text::scaleLimit);
    d.field("shadow", &Text::shadow);
}

}  // namespace ui
