#include "KeyShortcut.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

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
    for (const std::string* name : {&key, &secondKey}) {
        if (name->empty()) continue;
        if (auto k = engine::KeyFromName(*name))
            down = down || in.GetKeyDown(*k);
        else
            bad = true;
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
    if (bad && !warned_) {
        const_cast<KeyShortcut*>(this)->warned_ = true;
        engine::LogError("KeyShortcut on " + gameObject().Path() + ": no key \"" + key + "\", \"" + secondKey +
                         "\" or pad button \"" + padButton + "\"");
    }
    return down;
}

namespace {
// One key-down presses one button: the press that closes a popup shows the HUD again, and its
// button for the same key must not take the same press and open the popup once more.
struct Taken {
    const engine::Engine* engine = nullptr;
    long long frame = -1;
    std::vector<std::string> keys;
};
Taken& TakenThisFrame(const engine::Engine& e) {
    static Taken taken;
    if (taken.engine != &e || taken.frame != e.time.frameCount()) taken = {&e, e.time.frameCount(), {}};
    return taken;
}
}  // namespace

void KeyShortcut::OnEnable() { enabledFrame_ = time().frameCount(); }

void KeyShortcut::Update() {
    // A button that came up this frame (a popup the same press opened) waits for a press of its own.
    if (time().frameCount() <= enabledFrame_) return;
    if (!Pressed()) return;
    auto button = GetComponent<Button>();
    if (!button || !button->CanTakeInput()) return;
    // A button the player cannot see (its canvas hidden) does not answer either.
    if (auto g = GetComponent<Graphic>(); g && !g->drawn()) return;
    Taken& taken = TakenThisFrame(engine());
    std::vector<std::string> mine;
    for (const std::string* name : {&key, &secondKey, &padButton})
        if (!name->empty()) mine.push_back(name == &padButton ? "pad:" + *name : *name);
    for (const auto& k : mine)
        if (std::find(taken.keys.begin(), taken.keys.end(), k) != taken.keys.end()) return;
    taken.keys.insert(taken.keys.end(), mine.begin(), mine.end());
    button->Click();
}

void KeyShortcut::Describe(engine::Describer<KeyShortcut>& d) {
    d.field("key", &KeyShortcut::key);
    d.field("secondKey", &KeyShortcut::secondKey);
    d.field("padButton", &KeyShortcut::padButton);
}

}  // namespace ui
