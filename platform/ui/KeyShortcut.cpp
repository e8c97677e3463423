/*
 * Polls a named key and a named pad button each frame and clicks the Button on the same object
 * when either goes down. Pressed() resolves the names and reads the input; Update() then applies
 * the conditions under which the press is dropped.
 */
#include "KeyShortcut.h"

#include <array>
#include <utility>

#include "Button.h"
#include "Graphic.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ui {

namespace {

// Names are compared exactly, case included. The array size is written out, so change it along
// with the entries.
constexpr std::array<std::pair<const char*, engine::PadButton>, 10> kPad{{
    {"Start", engine::PadButton::Start},
    {"Back", engine::PadButton::Back},
    {"South", engine::PadButton::South},
    {"East", engine::PadButton::East},
    {"West", engine::PadButton::West},
    {"North", engine::PadButton::North},
    {"DpadUp", engine::PadButton::DpadUp},
    {"DpadDown", engine::PadButton::DpadDown},
    {"DpadLeft", engine::PadButton::DpadLeft},
    {"DpadRight", engine::PadButton::DpadRight},
}};

}  // namespace

bool KeyShortcut::Pressed() const {
    const engine::Input& in = input();
    bool bad = false;
    bool down = false;
    if (!key.empty()) {
        // An unknown key name only marks the shortcut as bad; the pad button below is still tried,
        // and the other way round.
        if (auto k = engine::KeyFromName(key)) down = in.GetKeyDown(*k);
        else bad = true;
    }
    if (!padButton.empty()) {
        bool known = false;
        for (const auto& [name, b] : kPad)
            if (padButton == name) {
                known = true;
                down = down || in.GetPadButtonDown(b);
            }
        bad = bad || !known;
    }
    // This is polled every frame, so the flag limits the error to one per component. The message
    // gives both names, even if just one is unknown.
    if (bad && !warned_) {
        const_cast<KeyShortcut*>(this)->warned_ = true;
        engine::LogError("KeyShortcut on " + gameObject().Path() + ": no key \"" + key + "\" or pad button \"" +
                         padButton + "\"");
    }
    return down;
}

void KeyShortcut::Update() {
    if (!Pressed()) return;
    auto button = GetComponent<Button>();
    // Tested before Click(), which would otherwise log a warning for each ignored press.
    if (!button || !button->CanTakeInput()) return;
    // A button the player cannot see (its canvas hidden) does not answer either.
    if (auto g = GetComponent<Graphic>(); g && !g->drawn()) return;
    button->Click();
}

void KeyShortcut::Describe(engine::Describer<KeyShortcut>& d) {
    d.field("key", &KeyShortcut::key);
    d.field("padButton", &KeyShortcut::padButton);
}

}  // namespace ui
