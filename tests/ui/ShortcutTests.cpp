// Keys that press buttons, and hint texts that follow the device in hand.
#include "UiFixture.h"
#include "platform/ui/InputHintText.h"
#include "platform/ui/KeyShortcut.h"

using namespace uitest;

namespace {

TEST_F(UiTest, AKeyOrPadButtonPressesItsButtonOnlyWhenAPointerCould) {
    ui::Button& pause = MakeButton("Pause", 100, 600);
    auto key = pause.gameObject().AddComponent<ui::KeyShortcut>();
    key->key = "P";
    key->padButton = "Start";
    // Holds the given input for one frame and releases it for one, so each call is a separate
    // press. The parameter is generic because each injector below is a lambda of its own type.
    auto press = [&](auto inject) {
        inject(true);
        e.Frame(1.0f / 60);
        inject(false);
        e.Frame(1.0f / 60);
    };
    auto p = [&](bool d) { e.input.InjectKey(Key::P, d); };
    auto start = [&](bool d) { e.input.InjectPadButton(PadButton::Start, d); };
    auto other = [&](bool d) { e.input.InjectKey(Key::O, d); };

    press(p);
    press(start);
    press(other);
    // One entry for P and one for Start; O is not assigned to the button and adds none.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100", "Hit100"}));

    // Not interactable, hidden canvas, covered by a popup: the key is ignored like a pointer, quietly.
    LogCapture log;
    // Each obstacle is removed before the next is set up, so every ignored press has a single
    // cause.
    pause.interactable = false;
    press(p);
    pause.interactable = true;
    canvas->SetEnabled(false);
    press(p);
    canvas->SetEnabled(true);
    GameObject& popup = Box("Popup", 640, 360, 400, 300);
    popup.AddComponent<ui::Image>();
    popup.AddComponent<ui::Modal>();
    e.Frame(1.0f / 60);
    press(p);
    EXPECT_EQ(counter->calls.size(), 2u);
    // A direct Click on a blocked button logs a warning, but a shortcut has to check first and
    // stay silent, as players may press keys at any time.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(UiTest, AnUnknownKeyNameIsReportedOnce) {
    ui::Button& b = MakeButton("B", 100, 100);
    auto key = b.gameObject().AddComponent<ui::KeyShortcut>();
    key->key = "NoSuchKey";
    LogCapture log;
    for (int i = 0; i < 5; ++i) e.Frame(1.0f / 60);
    // The bad name is met on the first frame and stays in place for all five, yet it must not fill
    // the log with one error per frame.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(counter->calls.empty());
}

TEST_F(UiTest, HintTextsNameMouseAndKeysUntilTheScreenIsTouched) {
    GameObject& o = Box("Hint", 640, 100, 600, 40);
    auto text = o.AddComponent<ui::Text>();
    auto hint = o.AddComponent<ui::InputHintText>();
    hint->desktop = "Move the mouse to look around.";
    hint->touch = "Drag on the right to look around.";
    e.Frame(1.0f / 60);
    EXPECT_EQ(text->text, hint->desktop);
    e.input.InjectTouch(1, {900, 300}, TouchPhase::Began);
    // The hint is rewritten during a frame, so one has to pass after the touch before the text is
    // read.
    e.Frame(1.0f / 60);
    EXPECT_EQ(text->text, hint->touch);
}

}  // namespace
