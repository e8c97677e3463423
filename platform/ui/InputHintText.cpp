#include "InputHintText.h"

#include "Text.h"
#include "platform/engine/Engine.h"

namespace ui {

void InputHintText::Refresh() {
    auto t = GetComponent<Text>();
    if (!t) return;
    bool touched = input().touchSeen();
    const std::string& key = touched ? touchKey : desktopKey;
    if (!key.empty()) {
        if (t->key != key) t->SetKey(key);
        t->Localise();
        return;
    }
    const std::string& line = touched ? touch : desktop;
    if (t->text != line) t->SetPlain(line);
}

void InputHintText::Describe(engine::Describer<InputHintText>& d) {
    d.field("desktop", &InputHintText::desktop);
    d.field("touch", &InputHintText::touch);
    d.field("desktopKey", &InputHintText::desktopKey);
    d.field("touchKey", &InputHintText::touchKey);
}

}  // namespace ui
