#pragma once
// A Text whose words follow the device the player last played with (Input::lastDevice): the
// mouse-and-keyboard wording, the touch wording, or the pad wording (the keyboard's when empty).
// An empty wording hides the text on that device (a key letter under a button means nothing to a
// finger).
//
// Scene file: { "type": "InputHintText", "fields": { "desktopKey": "tutorial.look.desktop",
//                                                    "touchKey": "tutorial.look.touch" } }
// (keys of the text table; `desktop`, `touch` and `pad` hold words as written, for a text no table
// has; a pad with neither key nor words reads the keyboard's).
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
    std::string pad;
    std::string padKey;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    static void Describe(engine::Describer<InputHintText>& d);
};

}  // namespace ui
