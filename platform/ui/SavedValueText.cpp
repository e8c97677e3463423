/*
 * LateUpdate joins prefix to the saved integer under key and writes it to the Text on the same
 * object, only when the string differs.
 */
#include "SavedValueText.h"

#include "Text.h"
#include "platform/engine/Engine.h"

namespace ui {

void SavedValueText::LateUpdate() {
    auto t = GetComponent<Text>();
    if (!t || key.empty()) return;
    std::string line = prefix + std::to_string(prefs().GetInt(key));
    if (t->text != line) t->text = line;
}

void SavedValueText::Describe(engine::Describer<SavedValueText>& d) {
    d.field("key", &SavedValueText::key);
    d.field("prefix", &SavedValueText::prefix);
}

}  // namespace ui
