/*
 * Turns a click into calls: it checks that the button may take input, runs the scene file's
 * bindings, then the listeners added from code. Errors derived from std::exception are logged per
 * call, so Click still returns true when some of them fail.
 */
#include "Button.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ui {

// This replaces the memberwise copy, so a new field that copies should carry must be added here by
// hand.
Button::Button(const Button& o) : Selectable(o), onClick(o.onClick) {}

bool Button::Click() {
    std::string why;
    if (!CanTakeInput(&why)) {
        engine::LogWarning("click on '" + gameObject().Path() + "' ignored: " + why);
        return false;
    }
    onClick.InvokeAll(*this, "onClick");
    // Iterates a copy because a listener may add or clear listeners while it runs. The copy is
    // taken after the bindings, so listeners they add run in this same click.
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        try {
            l();
        } catch (const std::exception& e) {
            engine::LogError(engine::DescribeError(*this, "onClick", e.what()));
        }
    }
    return true;
}

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Describe(engine::Describer<Button>& d) {
    DescribeSelectable(d);
    d.field("onClick", &Button::onClick);
    d.op("Click", &Button::ClickOp);
}

}  // namespace ui
