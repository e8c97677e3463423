#pragma once
// A line or block of text drawn in its rectangle. Texts do not catch pointer hits unless asked to.
#include <string>

#include "EnumCodec.h"
#include "Graphic.h"

namespace ui {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
    LS_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 24;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;

    static void Describe(engine::Describer<Text>& d);
};

}  // namespace ui

LS_ENUM_CODEC(ui::TextAlignment, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
