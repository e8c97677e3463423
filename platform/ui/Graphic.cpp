#include "Graphic.h"

#include "Canvas.h"
#include "Selectable.h"
#include "UIGroup.h"

namespace ui {

engine::Color Graphic::drawColor() const {
    engine::Color c = color;
    // A control shows its state on its own graphic: darker while pressed, faded while disabled.
    if (auto s = gameObject().GetComponent<Selectable>(); s && (!s->targetGraphic || s->targetGraphic.get() == this)) {
        engine::Color t = s->tint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    c.a *= UIGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::drawn() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = Canvas::RootOf(gameObject());
    return c && c->visible();
}

}  // namespace ui
