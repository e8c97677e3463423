/*
 * Drives buttons, modal popups, filled images and sliders through direct calls and checks what
 * reached a Counter component, which records each handler it runs. A click is first tested against
 * the state of the button, its parents, its canvas and any open modal; only then do the bindings
 * and listeners run. Refused clicks must leave the record untouched and log the reason. The last
 * test wires the same controls from scene JSON, where faulty entries are reported while the rest
 * still work.
 */
#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"

using namespace uitest;
using namespace engine;

namespace {

TEST_F(UiTest, ClickRunsBindingsThenListenersInOrder) {
    ui::Button& b = MakeButton("Play", 100, 100);
    // MakeButton has already added a binding that records "Hit" and the button's x position, hence
    // "Hit100" first. This one is appended after it, and the listener runs last although it is
    // kept apart from the bindings.
    b.onClick.push_back(Bind(*manager, "Hit"));
    b.AddListener([this] { counter->calls.push_back("listener"); });
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100", "Hit", "listener"}));
}

TEST_F(UiTest, FailingBindingIsLoggedAndTheRestStillRun) {
    ui::Button& b = MakeButton("Play", 100, 100);
    // Placed in front, so that "Hit100" in the record proves the failure did not stop the binding
    // after it. The click still counts as done and returns true.
    b.onClick.insert(b.onClick.begin(), Bind(*manager, "Fail"));
    LogCapture log;
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100"}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Button.onClick on 'Canvas/Play': broken handler"));
}

// One way to make a click fail: setup changes a single condition on a working button, and reason
// is the text the warning must end with.
struct Refusal {
    const char* name;
    std::function<void(UiTest&, ui::Button&)> setup;
    const char* reason;
};

TEST_F(UiTest, RefusedClicksDoNothingAndSayWhy) {
    const std::vector<Refusal> cases = {
        {"inactive", [](UiTest&, ui::Button& b) { b.gameObject().SetActive(false); }, "the object is inactive"},
        {"parent inactive", [](UiTest&, ui::Button& b) { b.transform().parent()->gameObject().SetActive(false); },
         "the object is inactive"},
        {"disabled", [](UiTest&, ui::Button& b) { b.enabled = false; }, "the button is disabled"},
        {"not interactable", [](UiTest&, ui::Button& b) { b.interactable = false; }, "the button is not interactable"},
        {"group",
         [](UiTest&, ui::Button& b) {
             // The group sits on the parent, not on the button, so the check has to walk up the
             // hierarchy.
             b.transform().parent()->gameObject().AddComponent<ui::UIGroup>()->interactable = false;
         },
         "a group above it is not interactable"},
        {"canvas disabled", [](UiTest& t, ui::Button&) { t.canvas->enabled = false; }, "its canvas is disabled"},
        {"under modal",
         [](UiTest& t, ui::Button&) {
             // The button is neither inside this popup nor drawn above it, which is what makes the
             // popup block it.
             GameObject& popup = t.Box("PausePopUp", 640, 360, 400, 300);
             popup.AddComponent<ui::Modal>();
         },
         "it is beneath the open modal popup 'Canvas/PausePopUp'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty engine, so the damage done by one does not reach the
        // next. Clearing leaves the fixture's pointers stale; the canvas, manager and counter must
        // be set again before setup or the helpers use them.
        engine::EngineInternal::Clear(e);
        canvasObj = &e.CreateObject("Canvas");
        canvas = canvasObj->AddComponent<ui::Canvas>().get();
        manager = &e.CreateObject("GameManager");
        counter = manager->AddComponent<Counter>().get();
        // Gives the button a parent other than the canvas, so that cases which change the parent
        // leave the canvas itself alone.
        GameObject& hud = Box("HUD", 0, 0, 0, 0);
        ui::Button& b = MakeButton("Pause", 100, 100, &hud);
        c.setup(*this, b);
        // Capture starts after setup, so only what the click itself logs is searched.
        LogCapture log;
        EXPECT_FALSE(b.Click());
        EXPECT_TRUE(counter->calls.empty());
        EXPECT_TRUE(log.Has(LogLevel::Warning, "click on '" + b.gameObject().Path() + "' ignored: " + c.reason))
            << (log.lines().empty() ? "" : log.lines()[0].text);
    }
}

TEST_F(UiTest, ModalLetsThroughOnlyWhatIsInsideOrDrawnAbove) {
    // Creation order matters here: later siblings are drawn over earlier ones, so this button lies
    // beneath the popup and "Toast" above it.
    ui::Button& beneath = MakeButton("Pause", 100, 100);
    GameObject& popup = Box("PausePopUp", 640, 360, 400, 300);
    auto modal = popup.AddComponent<ui::Modal>();
    ui::Button& inside = MakeButton("Resume", 50, 50, &popup);
    ui::Button& above = MakeButton("Toast", 1200, 700);  // a later sibling: drawn over the popup
    GameObject& overlayObj = e.CreateObject("Overlay");
    // A canvas with a higher sorting order is drawn on top, which keeps its button outside the
    // reach of the popup on the first canvas.
    overlayObj.AddComponent<ui::Canvas>()->sortingOrder = 5;
    ui::Button& overlay = MakeButton("Close", 10, 10, &overlayObj);
    LogCapture log;
    EXPECT_FALSE(beneath.Click());
    EXPECT_TRUE(inside.Click());
    EXPECT_TRUE(above.Click());
    EXPECT_TRUE(overlay.Click());
    // Raising the beneath canvas's popup above the overlay blocks it too.
    canvas->sortingOrder = 10;
    // With order 10 against 5, the popup's canvas is now the upper one, and the button that worked
    // a moment ago is refused.
    EXPECT_FALSE(overlay.Click());
    // Closing the popup gives the controls back.
    popup.SetActive(false);
    EXPECT_TRUE(beneath.Click());
    // The popup is shown again but its Modal is off: being visible is not enough to block, the
    // component must be enabled too.
    modal->enabled = false;
    popup.SetActive(true);
    EXPECT_TRUE(beneath.Click());
    // Only accepted clicks appear. The two refused ones, on "Pause" at first and on "Close" after
    // the reorder, left nothing behind.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit50", "Hit1200", "Hit10", "Hit100", "Hit100"}));
}

TEST_F(UiTest, TopmostOfTwoModalsDecides) {
    GameObject& first = Box("Settings", 640, 360, 400, 300);
    first.AddComponent<ui::Modal>();
    ui::Button& inFirst = MakeButton("Ok", 20, 20, &first);
    GameObject& second = Box("Notice", 640, 360, 200, 100);
    second.AddComponent<ui::Modal>();
    ui::Button& inSecond = MakeButton("Got it", 30, 30, &second);
    LogCapture log;
    // Being inside a modal does not help when another modal is drawn above it. Once the upper one
    // closes, the lower one decides, and this button is inside it.
    EXPECT_FALSE(inFirst.Click());
    EXPECT_TRUE(inSecond.Click());
    second.SetActive(false);
    EXPECT_TRUE(inFirst.Click());
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    GameObject& bar = Box("Health", 100, 100, 200, 20);
    auto img = bar.AddComponent<ui::Image>();
    img->fillMethod = ui::FillMethod::Horizontal;
    // NaN needs a rule of its own, because comparisons with it are false and a plain clamp may let
    // it through. It counts as empty, like the values below zero.
    const std::vector<std::pair<float, float>> cases = {{-1.0f, 0.0f},     {0.0f, 0.0f},    {0.35f, 0.35f},
                                                        {1.0f, 1.0f},      {2.5f, 1.0f},    {std::nanf(""), 0.0f},
                                                        {-INFINITY, 0.0f}, {INFINITY, 1.0f}};
    for (auto [in, out] : cases) {
        img->fillAmount = in;
        EXPECT_FLOAT_EQ(img->fillAmount, out) << in;
    }
    img->fillAmount = 0.25f;
    ui::Rect full = ui::ScreenRectOf(bar), filled = img->FilledScreenRect();
    EXPECT_FLOAT_EQ(filled.x, full.x);
    // A quarter of the 200-wide bar is 50, measured from the left edge.
    EXPECT_FLOAT_EQ(filled.width, 50);
    img->fillOrigin = 1;
    // Origin 1 fills from the other end: the right edges now match, and the left one moves in.
    EXPECT_FLOAT_EQ(img->FilledScreenRect().xMax(), full.xMax());
    LogCapture log;
    LoadContext ctx;
    // Loading a field obeys the same range as assigning it, so 7 from a file becomes 1.
    engine::LoadField(*img, "fillAmount", json(7), ctx);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
}

TEST_F(UiTest, SliderFiresOnlyWhenTheValueChanges) {
    GameObject& o = Box("Volume", 300, 300, 200, 20);
    auto s = o.AddComponent<ui::Slider>();
    s->minValue = 0;
    s->maxValue = 2;
    // The slider is heard in two ways, through this binding and through the listener below, and
    // both must report the same three changes.
    s->onValueChanged.push_back(Bind(*manager, "TakeSlider", {o.Path()}));
    std::vector<float> heard;
    s->AddListener([&heard](float v) { heard.push_back(v); });
    s->SetValue(0.5f);
    s->SetValue(0.5f);  // same value: silent
    s->SetValue(5);     // clamped to 2: fires
    s->SetValue(3);     // still 2: silent
    // Moves the value from 2 to 1 in silence, so that the fall to the minimum on the next line is
    // a change from 1, not from 2.
    s->SetValueWithoutNotify(1);
    s->SetValue(std::nanf(""));  // NaN reads as the minimum: a change
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 2.0f, 0.0f}));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Slider 0.500000", "Slider 2.000000", "Slider 0.000000"}));
    s->wholeNumbers = true;
    s->maxValue = 10;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4);
    // 3.6 is rounded to 4, and 4 on a range of 0 to 10 is 0.4.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
}

TEST(UiScene, SceneFileWiresControlsAndReportsBadBindings) {
    // The scene names Counter and the controls by type, so both registrations must come before the
    // build.
    RegisterComponents<Counter>();
    ui::Register();
    Engine e;
    // "onClick" is given once as a single object and once as a list, and both forms must load.
    // "Bad" and "Label" hold one mistake each, while "Vol" and "Bar" hold numbers outside their
    // range.
    json scene = json::parse(R"({ "scene": "T", "objects": [
      { "name": "GameManager", "components": [ { "type": "Counter" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "One", "components": [ { "type": "Button", "fields": {
            "onClick": { "target": "GameManager", "component": "Counter", "op": "Hit" } } } ] },
        { "name": "Two", "components": [ { "type": "Button", "fields": {
            "onClick": [ { "target": "GameManager", "component": "Counter", "op": "HitWith", "args": [2] },
                         { "target": "GameManager", "component": "Counter", "op": "Hit" } ] } } ] },
        { "name": "Bad", "components": [ { "type": "Button", "fields": {
            "onClick": { "target": "GameManager", "component": "Counter", "op": "Nope" } } } ] },
        { "name": "Vol", "components": [ { "type": "Slider", "fields": {
            "minValue": 0, "maxValue": 1, "value": 4,
            "onValueChanged": { "target": "GameManager", "component": "Counter", "op": "Hit" } } } ] },
        { "name": "Bar", "components": [ { "type": "Image", "fields": { "fillMethod": "Radial360", "fillAmount": -3 } } ] },
        { "name": "Label", "components": [ { "type": "Text", "fields": { "alignment": "Sideways" } } ] }
      ] } ] })");
    LogCapture log;
    e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(e, "T"));
    auto* counter = e.FindPath("GameManager")->GetComponent<Counter>().get();
    EXPECT_TRUE(e.FindPath("Canvas/One")->GetComponent<ui::Button>()->Click());
    EXPECT_TRUE(e.FindPath("Canvas/Two")->GetComponent<ui::Button>()->Click());
    // "One" gives the first entry; "Two" gives the others in the order of its list, with the
    // argument 2 passed to the first of them.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit", "Hit2", "Hit"}));
    // The scene's slider value is clamped without firing.
    EXPECT_FLOAT_EQ(e.FindPath("Canvas/Vol")->GetComponent<ui::Slider>()->value(), 1);
    // Loading the value 4 was held at 1 without running the slider's binding, or a fourth entry
    // would be here.
    EXPECT_EQ(counter->calls.size(), 3u);
    auto bar = e.FindPath("Canvas/Bar")->GetComponent<ui::Image>();
    EXPECT_EQ(bar->fillMethod, ui::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "unknown operation 'Counter.Nope'"));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "unknown value \"Sideways\""));
    // Just the unknown operation and the unknown alignment are errors. The slider's 4 and the fill
    // of -3 are brought into range without one.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

}  // namespace
