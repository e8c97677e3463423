/*
 * Keeps texts with a key showing that key's words in the current language. SetKey and OnEnable
 * both end in Localise, which skips the lookup while table generation and key are those of the
 * last one, and LocaliseTexts runs it over every Text after a language change. The player's scale
 * is one value shared by all texts.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>

#include "TextTable.h"
#include "platform/engine/Engine.h"

namespace ui {

namespace {
float& ScaleValue() {
    static float value = 1;
    return value;
}
}  // namespace

float Text::scale() { return ScaleValue(); }
// A NaN or infinite scale becomes 1; clamp alone would let NaN through.
void Text::SetScale(float s) { ScaleValue() = std::isfinite(s) ? std::clamp(s, kMinScale, kMaxScale) : 1.0f; }

void Text::SetKey(std::string k, std::vector<std::pair<std::string, std::string>> args, std::string english) {
    key = std::move(k);
    args_ = std::move(args);
    // Table generations start at 0, so -1 forces a fresh lookup even when the key is the same and
    // only the args differ.
    generation_ = -1;
    written_ = std::move(english);
    captured_ = true;
    Localise();
}

void Text::SetPlain(std::string value) {
    key.clear();
    lookedUp_.clear();
    args_.clear();
    text = std::move(value);
}

void Text::Localise() {
    if (key.empty()) return;
    if (generation_ == texts::Generation() && lookedUp_ == key) return;
    // The text written beside a key in the scene is its English where no table holds the key.
    if (!captured_) written_ = text;
    captured_ = true;
    generation_ = texts::Generation();
    lookedUp_ = key;
    text = TrOr(key, written_, args_);
}

void LocaliseTexts(engine::Engine& e) {
    for (auto& t : e.FindObjectsOfType<Text>(true))
        if (t) t->Localise();
}

void Text::Describe(engine::Describer<Text>& d) {
    DescribeGraphic(d);
    d.field("text", &Text::text);
    d.field("key", &Text::key);
    d.field("font", &Text::font);
    d.field("fontSize", &Text::fontSize);
    d.field("alignment", &Text::alignment);
    d.field("scaleLimit", &Text::scaleLimit);
    d.field("shadow", &Text::shadow);
}

}  // namespace ui
