#pragma once
// A line or block of text drawn in its rectangle. Texts do not catch pointer hits unless asked to.
// Every text is drawn at its fontSize times the player's text scale (one for the whole game).
// A text with a `key` shows that key's text in the player's language (TextTable.h), looked up
// again when it is enabled and when the language changes; one without shows `text` as written
// (numbers, names the code fills in).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

    std::string text;  // what is drawn
    std::string key;   // the text table's key this text shows; empty for a text set as written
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

    // Shows the text of `key` with its parts filled in, now and after each change of language.
    // `english` stands where no table has the key (a name the scene gives).
    void SetKey(std::string k, std::vector<std::pair<std::string, std::string>> args = {}, std::string english = {});
    // Shows `value` as written (and forgets any key).
    void SetPlain(std::string value);
    // Looks the key up again if the language changed since it last did.
    void Localise();

    void OnEnable() override { Localise(); }
    static void Describe(engine::Describer<Text>& d);

private:
    std::vector<std::pair<std::string, std::string>> args_;
    int generation_ = -1;
    std::string lookedUp_;  // the key the shown text came from
    std::string written_;   // the scene's own text beside its key
    bool captured_ = false;
};

// Looks up again every keyed text of `e`, active or not (after a change of language).
void LocaliseTexts(engine::Engine& e);

}  // namespace ui

LS_ENUM_CODEC(ui::TextAlignment, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft", "LowerCenter", "LowerRight"});
