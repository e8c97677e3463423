/*
 * Picks the wording for the last used device and puts it into the Text on the same object, on
 * enabling and again every LateUpdate.
 */
#include "InputHintText.h"

#include "Text.h"
#include "platform/engine/Engine.h"

namespace ui {

void InputHintText::Refresh() {
    auto t = GetComponent<Text>();
    if (!t) return;
    const engine::InputDevice device = input().lastDevice();
    // Either one counts, so a pad with words but no key shows those words, not the keyboard's key.
    const bool padOwn = !pad.empty() || !padKey.empty();
    const bool touched = device == engine::InputDevice::Touch;
    const bool padded = device == engine::InputDevice::Pad && padOwn;
    const std::string& key = touched ? touchKey : padded ? padKey : desktopKey;
    if (!key.empty()) {
        if (t->key != key) t->SetKey(key);
        t->Localise();
        return;
    }
    const std::string& line = touched ? touch : padded ? pad : desktop;
    // A key left from another device forces the call even when the words already match.
    if (t->text != line || !t->key.empty()) t->SetPlain(line);
}

void InputHintText::Describe(engine::Describer<InputHintText>& d) {
    d.field("desktop", &InputHintText::desktop);
    d.field("touch", &InputHintText::touch);
    d.field("desktopKey", &InputHintText::desktopKey);
    d.field("touchKey", &InputHintText::touchKey);
    d.field("pad", &InputHintText::pad);
    d.field("padKey", &InputHintText::padKey);
}

}  // namespace ui
