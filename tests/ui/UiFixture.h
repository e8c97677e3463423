/*
 * Gives UI tests an engine with one canvas, helpers that add boxes and buttons to it, and a
 * recorder that turns handler calls into strings. A click goes from the injected mouse state
 * through a stepped frame to the button's onClick, whose binding names the component and op to
 * call on the manager object, and ends as an entry in calls. Tests compare that list, so order and
 * repeats both count.
 */
#pragma once
// A small UI scene built in code: a 1280x720 canvas on a 1280x720 screen, so canvas units are pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimator.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"
#include "tests/common/FrameStepping.h"

namespace uitest {

using namespace engine;

// Target of button and slider bindings.
class Counter : public Component {
    LS_COMPONENT(Counter)
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void HitWith(int n) { calls.push_back("Hit" + std::to_string(n)); }
    void Fail() { throw ScriptError("broken handler"); }
    void TakeSlider(Ref<GameObject> o) {
        calls.push_back("Slider " + std::to_string(o->GetComponent<ui::Slider>()->value()));
    }
    // These strings are what a binding's op is matched by, so a name changed here must change in
    // the Bind calls too.
    static void Describe(Describer<Counter>& d) {
        d.op("Hit", &Counter::Hit);
        d.op("HitWith", &Counter::HitWith);
        d.op("Fail", &Counter::Fail);
        d.op("TakeSlider", &Counter::TakeSlider);
    }
};

// The component name is fixed, so the target must hold a Counter.
inline OpBinding Bind(GameObject& target, const std::string& op, std::vector<json> args = {}) {
    OpBinding b;
    b.target = target.ref();
    b.component = "Counter";
    b.op = op;
    b.args = std::move(args);
    return b;
}

class UiTest : public ::testing::Test {
public:
    UiTest() {
        RegisterComponents<Counter>();
        ui::Install(e);
        e.screenWidth = 1280;
        e.screenHeight = 720;
        canvasObj = &e.CreateObject("Canvas");
        canvas = canvasObj->AddComponent<ui::Canvas>().get();
        manager = &e.CreateObject("GameManager");
        counter = manager->AddComponent<Counter>().get();
    }
    // A UI object with a rectangle centred at (x, y) in canvas units, w x h large, under `parent`.
    GameObject& Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject& o = e.CreateObject(name, &(parent ? parent : canvasObj)->transform());
        auto r = o.AddComponent<ui::UIRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = {w, h};
        // The position is local to the parent: a box inside a popup is placed by its offset from
        // the popup.
        o.transform().localPosition = {x, y, 0};
        return o;
    }
    ui::Button& MakeButton(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        GameObject& o = Box(name, x, y, 100, 50, parent);
        o.AddComponent<ui::Image>();
        auto b = o.AddComponent<ui::Button>();
        // The button's x, cut to an int, tells buttons apart: one made at x 100 records "Hit100".
        b->onClick.push_back(Bind(*manager, "HitWith", {static_cast<int>(x)}));
        return *b;
    }
    void Frame() { testsupport::StepFrames(e, 1); }
    void MouseClick(Vec2 at) { MouseClick(at, at); }
    // Press and release fall in separate frames, each with the pointer moved first, so a click
    // takes two frames of engine time. Different points make a press that is let go elsewhere.
    void MouseClick(Vec2 down, Vec2 up) {
        e.input.InjectMouseMove(down);
        e.input.InjectKey(Key::Mouse0, true);
        Frame();
        e.input.InjectMouseMove(up);
        e.input.InjectKey(Key::Mouse0, false);
        Frame();
    }

    Engine e;
    GameObject* canvasObj;
    ui::Canvas* canvas;
    GameObject* manager;
    Counter* counter;
};

}  // namespace uitest
