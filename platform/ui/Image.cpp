/*
 * Works out which part of an image's screen rectangle a straight fill covers, and registers the
 * image's fields.
 */
#include "Image.h"

#include "UIRect.h"

namespace ui {

Rect Image::FilledScreenRect() const {
    Rect r = ScreenRectOf(gameObject());
    float f = fillAmount;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * f;
            // Filling from the far side skips the empty part first: width 200 at 0.25 leaves 50,
            // so x moves by 150.
            if (fillOrigin == 1) r.x += r.width - w;
            r.width = w;
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * f;
            if (fillOrigin == 1) r.y += r.height - h;
            r.height = h;
            break;
        }
        // Radial360 keeps the whole rectangle too.
        default:
            break;
    }
    return r;
}

void Image::Describe(engine::Describer<Image>& d) {
    DescribeGraphic(d);
    d.field("sprite", &Image::sprite);
    d.field("texture", &Image::texture);
    d.field("fillMethod", &Image::fillMethod);
    d.field("fillOrigin", &Image::fillOrigin);
    d.field("fillAmount", &Image::fillAmount);
    d.field("preserveAspect", &Image::preserveAspect);
}

}  // namespace ui
