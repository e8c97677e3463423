#pragma once
// A Text whose words follow how the player plays: the mouse-and-keyboard wording until the screen
// is first touched, the touch wording from then on (tutorial pages, control hints).
//
// Scene file: { "type": "InputHintText", "fields": { "desktop": "Move the mouse to look around.",
//                                                    "touch": "Drag on the right to look around." } }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class InputHintText : public engine::Component {
    LS_COMPONENT(InputHintText)
public:
    std::string desktop;
    std::string touch;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    static void Describe(engine::Describer<InputHintText>& d);
};

}  // namespace ui
