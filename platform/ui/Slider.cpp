/*
 * Holds a value within limits and keeps the fill and handle in line with it. A drag runs from
 * screen point to fraction to SetValue, which constrains the number, redraws, then calls the scene
 * bindings and after them the code listeners. SetValueWithoutNotify takes the same path but stops
 * after the redraw.
 */
#include "Slider.h"

#include <cmath>

#include "UIRect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ui {

// Written out by hand to leave listeners_ empty; a field added to the class must be added here
// too, or copies get its default.
Slider::Slider(const Slider& o)
    : Selectable(o),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      direction(o.direction),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

float Slider::Constrain(float v) const {
    // Ordering the limits lets a scene give them reversed, as a slider from 10 down to 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = engine::Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Constrain(v);
    // Compared after constraining: with whole numbers, dragging from 3.2 to 3.4 stays at 3 and
    // fires nothing.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    onValueChanged.InvokeAll(*this, "onValueChanged");
    // Loop over a copy, since a listener may add or remove listeners while it runs.
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        // One throwing listener is logged and the rest still run.
        try {
            l(value_);
        } catch (const std::exception& e) {
            engine::LogError(engine::DescribeError(*this, "onValueChanged", e.what()));
        }
    }
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return engine::Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) {
    // A NaN leaves the value alone here, whereas SetValue would turn it into the lower limit.
    if (std::isnan(t)) return;
    SetValue(engine::Mathf::LerpUnclamped(minValue, maxValue, engine::Mathf::Clamp01(t)));
}

// With x 100 and width 200, a point at 150 gives 0.25 left to right and 0.75 right to left. Points
// outside are clamped later, and a rectangle of no size gives 0.
void Slider::SetValueFromScreenPoint(engine::Vec2 p) {
    Rect r = ScreenRectOf(gameObject());
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float pos = reversed ? 1 - t : t;
    if (auto* fill = fillRect.get())
        if (auto r = fill->GetComponent<UIRect>()) {
            engine::Vec2 lo{0, 0}, hi{1, 1};
            // Only one edge of the fill moves: right to left at 0.25, pos is 0.75 and the fill
            // spans 0.75 to 1.
            float& a = horizontal ? (reversed ? lo.x : hi.x) : (reversed ? lo.y : hi.y);
            a = pos;
            r->anchorMin = lo;
            r->anchorMax = hi;
        }
    if (auto* handle = handleRect.get())
        if (auto r = handle->GetComponent<UIRect>()) {
            r->anchorMin = horizontal ? engine::Vec2{pos, 0} : engine::Vec2{0, pos};
            r->anchorMax = horizontal ? engine::Vec2{pos, 1} : engine::Vec2{1, pos};
        }
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::RemoveAllListeners() { listeners_.clear(); }

// Describe binds value_ directly, so a loaded value has not been constrained or drawn until this
// runs.
void Slider::Awake() { SetValueWithoutNotify(value_); }

void Slider::Describe(engine::Describer<Slider>& d) {
    DescribeSelectable(d);
    d.field("minValue", &Slider::minValue);
    d.field("maxValue", &Slider::maxValue);
    d.field("wholeNumbers", &Slider::wholeNumbers);
    d.field("direction", &Slider::direction);
    d.field("value", &Slider::value_);
    d.field("fillRect", &Slider::fillRect);
    d.field("handleRect", &Slider::handleRect);
    d.field("onValueChanged", &Slider::onValueChanged);
    d.op("SetValue", &Slider::SetValue);
}

}  // namespace ui
