#pragma once
// Base of what a canvas draws (Image, Text): a colour and whether it catches pointer hits.
// Lookups by the type name "Graphic" find either kind.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Graphic : public engine::Component {
    LS_COMPONENT(Graphic)
public:
    engine::Color color = engine::Color::white();
    // Whether pointer input can hit this graphic (and so the control it belongs to).
    bool raycastTarget = true;

    // Colour with the alphas of the UIGroups above multiplied in, as it is drawn.
    engine::Color drawColor() const;
    // Drawn this frame: enabled, active, under an enabled canvas.
    bool drawn() const;

protected:
    template <class C>
    static void DescribeGraphic(engine::Describer<C>& d) {
        d.base("Graphic");
        d.field("color", static_cast<engine::Color C::*>(&Graphic::color));
        d.field("raycastTarget", static_cast<bool C::*>(&Graphic::raycastTarget));
    }
};

}  // namespace ui
