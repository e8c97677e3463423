/*
 * Answers two separate questions about a control: whether input may reach it now, and which colour
 * it should be drawn in.
 */
#include "Selectable.h"

#include "Canvas.h"
#include "Modal.h"
#include "UIGroup.h"

namespace ui {

// The tests stop at the first failure, so `why` names just that one; it is left untouched when the
// result is true.
bool Selectable::CanTakeInput(std::string* why) const {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const engine::GameObject& o = gameObject();
    if (!o.activeInHierarchy()) return refuse("the object is inactive");
    if (!isEnabled()) return refuse(std::string("the ") + kind() + " is disabled");
    if (!interactable) return refuse(std::string("the ") + kind() + " is not interactable");
    if (!UIGroup::InteractableOf(o)) return refuse("a group above it is not interactable");
    if (const Canvas* c = Canvas::RootOf(o); c && !c->visible()) return refuse("its canvas is disabled");
    if (const Modal* m = Modal::Blocking(o))
        return refuse("it is beneath the open modal popup '" + m->gameObject().Path() + "'");
    return true;
}

// Disabled beats pressed, which beats focused. Being beneath a modal or on a hidden canvas does
// not change the tint, as neither is consulted here.
engine::Color Selectable::tint() const {
    if (!interactable || !UIGroup::InteractableOf(gameObject())) return disabledColor;
    if (pressed_) return pressedColor;
    return focused ? focusColor : normalColor;
}

}  // namespace ui
