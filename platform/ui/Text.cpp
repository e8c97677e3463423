#include "Text.h"

namespace ui {

void Text::Describe(engine::Describer<Text>& d) {
    DescribeGraphic(d);
    d.field("text", &Text::text);
    d.field("font", &Text::font);
    d.field("fontSize", &Text::fontSize);
    d.field("alignment", &Text::alignment);
}

}  // namespace ui
