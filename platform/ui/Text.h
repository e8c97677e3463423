#pragma once
// A line or block of text drawn in its rectangle. Texts do not catch pointer hits unless asked to.
// Every text is drawn at its fontSize times the player's text scale (one for the whole game).
#include <algorithm>
#include <string>

#include "EnumCodec.h"
#include "Graphic.h"

namespace ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    LS_COMPONENT(Text)
public:
    static constexpr float kMinScale = 0.75f, kMaxScale = 2;

    Text() { raycastTarget = false; }

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 24;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    float scaleLimit = kMaxScale;  // the most this text grows by the player's text scale (tight rows)
    bool shadow = false;           // a dark copy under it, for lines over the bright world

    // The size it is drawn at, in canvas units.
    float drawnFontSize() const { return static_cast<float>(fontSize) * std::min(scale(), std::max(scaleLimit, 0.0f)); }
    // The player's text scale, clamped to [kMinScale, kMaxScale]; 1 until set.
    static float scale();
    static void SetScale(float s);

    static void Describe(engine::Describer<Text>& d);
};

}  // namespace ui

LS_ENUM_CODEC(ui::TextAlignment, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft", "LowerCenter", "LowerRight"});
