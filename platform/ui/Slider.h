#pragma once
// A value between minValue and maxValue that the player drags. SetValue clamps (and rounds for
// wholeNumbers) and fires onValueChanged and the code listeners only when the value really changes.
// The value a scene file gives is taken without firing.
//
// onValueChanged bindings call with their own arguments; to hand the slider to the operation, give
// its object path as the argument: { "target": "GameManager", "component": "SoundAndSensitivityManager",
// "op": "ChangeVolume", "args": ["Canvas/SettingsPopUp/Volume"] }.
#include <functional>
#include <vector>

#include "BindingList.h"
#include "EnumCodec.h"
#include "Selectable.h"

namespace ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    LS_COMPONENT(Slider)
public:
    Slider() = default;
    Slider(const Slider& o);  // code listeners are not copied

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Drawn parts: the fill grows with the value, the handle sits at it. Both optional.
    engine::Ref<engine::GameObject> fillRect;
    engine::Ref<engine::GameObject> handleRect;
    BindingList onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Sets the value from a screen point over the slider (pointer drags).
    void SetValueFromScreenPoint(engine::Vec2 screenPoint);
    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners();

    void Awake() override;
    static void Describe(engine::Describer<Slider>& d);

protected:
    const char* kind() const override { return "slider"; }

private:
    float Constrain(float v) const;
    // Moves the fill and handle anchors to the value.
    void UpdateVisuals();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace ui

LS_ENUM_CODEC(ui::SliderDirection, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
