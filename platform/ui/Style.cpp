/*
 * Looks up type sizes by exact match and colours by near match in the style tables, returning the
 * first matching entry or nullptr.
 */
#include "platform/ui/Style.h"

#include <cmath>

namespace ui::style {

namespace {

bool Same(engine::Color a, engine::Color b) {
    // Just above 1/255, so a channel one 8-bit step off still matches; alpha is not compared.
    constexpr float kClose = 0.004f;
    return std::fabs(a.r - b.r) < kClose && std::fabs(a.g - b.g) < kClose && std::fabs(a.b - b.b) < kClose;
}

template <std::size_t N>
const Swatch* Find(const Swatch (&table)[N], engine::Color c) {
    for (const Swatch& s : table)
        if (Same(s.color, c)) return &s;
    return nullptr;
}

}  // namespace

const TypeStep* TypeStepOf(int size) {
    for (const TypeStep& s : kTypeScale)
        if (s.size == size) return &s;
    return nullptr;
}

const Swatch* TextColourOf(engine::Color c) { return Find(kTextColours, c); }
const Swatch* FillOf(engine::Color c) { return Find(kFills, c); }

}  // namespace ui::style
