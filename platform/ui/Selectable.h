#pragma once
// Base of the controls that take pointer input (Button, Slider): the interactable flag, the tint
// colours the renderer applies to the target graphic, and the one rule deciding whether input may
// reach the control now.
#include <string>

#include "Graphic.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Selectable : public engine::Component {
    LS_COMPONENT(Selectable)
public:
    bool interactable = true;
    // The graphic tinted by the control's state; the Graphic on the same object when none is set.
    engine::Ref<Graphic> targetGraphic;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    engine::Color focusColor{1.0f, 0.85f, 0.35f, 1};
    // Holds the gamepad's menu focus (see PadNavigation).
    bool focused = false;

    // Whether input may reach the control now. When not, `why` says why ("the object is inactive",
    // "the button is not interactable", "a modal popup 'Canvas/PausePopUp' is open", ...).
    bool CanTakeInput(std::string* why = nullptr) const;
    // The tint for the current state (pressed while a pointer holds it down).
    engine::Color tint() const;
    bool pressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }

protected:
    template <class C>
    static void DescribeSelectable(engine::Describer<C>& d) {
        d.base("Selectable");
        d.field("interactable", static_cast<bool C::*>(&Selectable::interactable));
        d.field("targetGraphic", static_cast<engine::Ref<Graphic> C::*>(&Selectable::targetGraphic));
        d.field("normalColor", static_cast<engine::Color C::*>(&Selectable::normalColor));
        d.field("pressedColor", static_cast<engine::Color C::*>(&Selectable::pressedColor));
        d.field("disabledColor", static_cast<engine::Color C::*>(&Selectable::disabledColor));
    }
    // Noun used in messages: "button", "slider".
    virtual const char* kind() const { return "control"; }

private:
    bool pressed_ = false;
};

}  // namespace ui
