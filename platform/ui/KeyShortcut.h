#pragma once
// A key (and optionally a gamepad button) that presses the button on the same object, for desktop
// players whose mouse is captured for looking: the HUD's pause control answers P and Start, say.
// The press goes through the button's own Click(), so it obeys the same rules as a pointer (an
// inactive, hidden, non-interactable or covered button ignores the key, silently).
//
// Scene file: { "type": "KeyShortcut", "fields": { "key": "P", "padButton": "Start" } }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class KeyShortcut : public engine::Component {
    LS_COMPONENT(KeyShortcut)
public:
    std::string key;        // a key name as the console writes it ("P", "F1", "Escape"); empty: none
    std::string secondKey;  // another key that presses it too (a popup's close answers Escape and I)
    std::string padButton;  // "Start", "Back", "South", "East", "West", "North", "DpadUp" (Down, Left,
                            // Right); empty: none

    // Whether the key or pad button went down this frame.
    bool Pressed() const;
    void OnEnable() override;
    void Update() override;
    static void Describe(engine::Describer<KeyShortcut>& d);

private:
    bool warned_ = false;
    long long enabledFrame_ = -1;  // the frame it last became active
};

}  // namespace ui
