/*
 * Puts one of two wordings into the Text on the same object, chosen by whether touch has been
 * seen.
 */
#include "InputHintText.h"

#include "Text.h"
#include "platform/engine/Engine.h"

namespace ui {

void InputHintText::Refresh() {
    auto t = GetComponent<Text>();
    if (!t) return;
    const std::string& line = input().touchSeen() ? touch : desktop;
    // Runs each LateUpdate, so the string is assigned only when it differs.
    if (t->text != line) t->text = line;
}

void InputHintText::Describe(engine::Describer<InputHintText>& d) {
    d.field("desktop", &InputHintText::desktop);
    d.field("touch", &InputHintText::touch);
}

}  // namespace ui
