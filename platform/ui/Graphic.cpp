#include "Graphic.h"

#include "Canvas.h"
#include "UIGroup.h"

namespace ui {

engine::Color Graphic::drawColor() const {
    engine::Color c = color;
    c.a *= UIGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::drawn() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = Canvas::RootOf(gameObject());
    return c && c->visible();
}

}  // namespace ui
