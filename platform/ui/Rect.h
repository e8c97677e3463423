#pragma once
// An axis-aligned rectangle: x, y is the bottom-left corner (y up, like screen pixels here).
#include "platform/engine/Math.h"

namespace ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    engine::Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a touch on the border of a button still lands on it.
    bool Contains(engine::Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    bool operator==(const Rect&) const = default;
};

}  // namespace ui
