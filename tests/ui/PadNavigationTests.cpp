// Menus with a gamepad alone: focus moves by direction, South presses, sliders step.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PadNavigation.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

namespace {

using namespace engine;

// A 1280 x 720 engine with the UI and pad navigation installed and a single canvas to hold the
// controls. Tests build a menu with Box and Button, drive it through Press, and then read the
// result from Focus and from clicks, which lists button names in the order they were pressed.
struct PadMenu : ::testing::Test {
    Engine e;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
    ui::PadNavigation* nav = nullptr;
    PadMenu() {
        ui::Install(e);
        nav = &ui::InstallPadNavigation(e);
        e.screenWidth = 1280;
        e.screenHeight = 720;
        canvas = &e.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
    }
    // Both anchors sit on the parent's lower-left corner, so x and y count right and up from
    // there. For a child of a popup that means the popup's corner, not the canvas's.
    GameObject& Box(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        GameObject& o = e.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto r = o.AddComponent<ui::UIRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = {100, 50};
        o.transform().localPosition = {x, y, 0};
        o.AddComponent<ui::Image>();
        return o;
    }
    // The listener takes its own copy of name, because the parameter may refer to a temporary that
    // is gone by the time the button is pressed.
    ui::Button& Button(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        auto b = Box(name, x, y, parent).AddComponent<ui::Button>();
        b->AddListener([this, name] { clicks.push_back(name); });
        return *b;
    }
    // Press and release each get a frame of their own, so two calls in a row with the same button
    // count as two separate presses.
    void Press(PadButton b) {
        e.input.InjectPadButton(b, true);
        e.Frame(1 / 60.0f);
        e.input.InjectPadButton(b, false);
        e.Frame(1 / 60.0f);
    }
    // An empty string stands for no focus, so a test can compare the result directly.
    std::string Focus() { return nav->focused ? nav->focused->gameObject().name : ""; }
};

TEST_F(PadMenu, TheDpadMovesTheFocusByDirectionAndSouthPresses) {
    // Play        Shop
    // Levels      Settings
    Button("Play", 300, 500);
    Button("Shop", 700, 500);
    Button("Levels", 300, 300);
    ui::Button& settings = Button("Settings", 700, 300);
    e.Frame(1 / 60.0f);
    EXPECT_EQ(Focus(), "");
    Press(PadButton::DpadRight);  // the first press lands on the top-left control
    EXPECT_EQ(Focus(), "Play");
    // Each row starts from the control the row before it reached, so the order matters: the route
    // runs clockwise round the square and back to Play.
    for (auto [b, want] : {std::pair{PadButton::DpadRight, "Shop"},
                           {PadButton::DpadDown, "Settings"},
                           {PadButton::DpadLeft, "Levels"},
                           {PadButton::DpadLeft, "Levels"},  // nothing further
                           {PadButton::DpadUp, "Play"}}) {
        Press(b);
        EXPECT_EQ(Focus(), want);
    }
    // The focus has passed through Settings and now rests on Play, so Settings must have its
    // normal colour back.
    EXPECT_EQ(settings.tint(), settings.normalColor);
    Press(PadButton::DpadRight);
    Press(PadButton::DpadDown);
    EXPECT_EQ(settings.tint(), settings.focusColor);
    Press(PadButton::South);
    // Exactly one entry: moving the focus over buttons presses none of them.
    EXPECT_EQ(clicks, std::vector<std::string>{"Settings"});
}

TEST_F(PadMenu, APopupKeepsTheFocusInsideAndSlidersStep) {
    Button("Behind", 300, 500);
    GameObject& popup = Box("Popup", 640, 360);
    popup.AddComponent<ui::Modal>();
    ui::Button& ok = Button("Ok", 640, 200, &popup);
    auto slider = Box("Volume", 640, 300, &popup).AddComponent<ui::Slider>();
    slider->SetValueWithoutNotify(0.5f);
    e.Frame(1 / 60.0f);
    (void)ok;
    // Of the popup's two controls Volume is the higher, at 300 against 200 for Ok, so the first
    // press lands there.
    Press(PadButton::DpadDown);
    EXPECT_EQ(Focus(), "Volume");  // the button beneath the popup takes nothing
    // On a focused slider, left and right change the value instead of moving the focus: 0.5 goes
    // to 0.6, then two steps back to 0.4. Down still moves on to Ok.
    Press(PadButton::DpadRight);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
    Press(PadButton::DpadLeft);
    Press(PadButton::DpadLeft);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    Press(PadButton::DpadDown);
    EXPECT_EQ(Focus(), "Ok");
    Press(PadButton::South);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

TEST_F(PadMenu, DuringPlayThePadIsThePlayers) {
    Button("Pause", 100, 650);
    GameObject& player = e.CreateObject("Player");
    // An active object with this tag is what keeps the pad away from the menus.
    player.tag = "Player";
    e.Frame(1 / 60.0f);
    Press(PadButton::DpadUp);
    Press(PadButton::South);
    EXPECT_EQ(Focus(), "");
    EXPECT_TRUE(clicks.empty());
    player.SetActive(false);  // out of play (a menu scene, or the player gone)
    // The same press that did nothing while the player was active now gives Pause the focus.
    Press(PadButton::DpadUp);
    EXPECT_EQ(Focus(), "Pause");
}

}  // namespace
