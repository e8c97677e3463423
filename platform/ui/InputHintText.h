#pragma once
// A Text whose words follow how the player plays: the mouse-and-keyboard wording until the screen
// is first touched, the touch wording from then on (tutorial pages, control hints).
//
// Scene file: { "type": "InputHintText", "fields": { "desktopKey": "tutorial.look.desktop",
//                                                    "touchKey": "tutorial.look.touch" } }
// (keys of the text table; `desktop` and `touch` hold words as written, for a text no table has).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class InputHintText : public engine::Component {
    LS_COMPONENT(InputHintText)
public:
    std::string desktop;
    std::string touch;
    std::string desktopKey;
    std::string touchKey;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    static void Describe(engine::Describer<InputHintText>& d);
};

}  // namespace ui
