#pragma once
// A sprite drawn in its rectangle, tinted by its colour. A filled image (fillMethod other than
// None) shows only fillAmount of itself: health bars, timers, progress rings. An image with a
// texture shows that picture instead (cropped to fill the rectangle, corners rounded like the
// menus' panels, tinted by the colour), and its sprite only when the picture cannot be had.
#include <string>

#include "EnumCodec.h"
#include "Graphic.h"
#include "Rect.h"
#include "UnitFloat.h"

namespace ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    LS_COMPONENT(Image)
public:
    // Sprite by name ("" draws a plain rectangle of the colour).
    std::string sprite;
    // A picture by name: textures/<texture>.png in the assets, or one the game made at run time
    // under that name ("" for none).
    std::string texture;
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: the start angle in quarter turns from the bottom (0), clockwise.
    int fillOrigin = 0;
    // Always within [0, 1].
    UnitFloat fillAmount = 1.0f;
    bool preserveAspect = false;

    // The filled part of the screen rectangle (Horizontal and Vertical; the whole rectangle otherwise).
    Rect FilledScreenRect() const;

    static void Describe(engine::Describer<Image>& d);
};

}  // namespace ui

LS_ENUM_CODEC(ui::FillMethod, {"None", "Horizontal", "Vertical", "Radial360"});
