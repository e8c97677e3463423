#include "UiFixture.h"

using namespace uitest;
using namespace engine;

namespace {

TEST_F(UiTest, CanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const std::vector<Case> cases = {
        {1280, 720, 0.5f, 1.0f},
        {2560, 1440, 0.5f, 2.0f},
        {640, 360, 0.0f, 0.5f},
        // A wider screen: width ratio 2, height ratio 1; the log blend of the two at 0.5 is sqrt 2.
        {2560, 720, 0.5f, std::sqrt(2.0f)},
        {2560, 720, 1.0f, 1.0f},
        {2560, 720, 0.0f, 2.0f}};
    for (const auto& c : cases) {
        e.screenWidth = c.w;
        e.screenHeight = c.h;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    e.screenWidth = 0;
    e.screenHeight = -5;
    EXPECT_TRUE(std::isfinite(canvas->scaleFactor()));
    EXPECT_GT(canvas->scaleFactor(), 0);
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndScale) {
    e.screenWidth = 2560;
    e.screenHeight = 1440;  // scale factor 2
    GameObject& panel = e.CreateObject("Panel", &canvasObj->transform());
    auto pr = panel.AddComponent<ui::UIRect>();
    pr->anchorMin = {0, 1};  // pinned to the top-left corner, hanging down from it
    pr->anchorMax = {0, 1};
    pr->pivot = {0, 1};
    pr->sizeDelta = {400, 200};
    panel.transform().localPosition = {10, -20, 0};
    EXPECT_EQ(ui::ScreenRectOf(panel), (ui::Rect{20, 1440 - 40 - 400, 800, 400}));
    // A child stretched over the panel with a 10-unit margin.
    GameObject& fill = e.CreateObject("Fill", &panel.transform());
    auto fr = fill.AddComponent<ui::UIRect>();
    fr->anchorMin = {0, 0};
    fr->anchorMax = {1, 1};
    fr->sizeDelta = {-20, -20};
    EXPECT_EQ(ui::ScreenRectOf(fill), (ui::Rect{40, 1000 + 20, 760, 360}));
    EXPECT_EQ(fr->size(), (Vec2{380, 180}));
    // Scaling the panel scales the child around the panel's pivot.
    panel.transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(ui::ScreenRectOf(panel), (ui::Rect{20, 1400 - 200, 400, 200}));
    EXPECT_EQ(ui::ScreenRectOf(fill), (ui::Rect{30, 1200 + 10, 380, 180}));
    // An object without a rectangle fills its parent; one under no canvas has none.
    GameObject& group = e.CreateObject("Group", &panel.transform());
    EXPECT_EQ(ui::ScreenRectOf(group), ui::ScreenRectOf(panel));
    EXPECT_EQ(ui::ScreenRectOf(e.CreateObject("Loose")), ui::Rect{});
}

TEST_F(UiTest, MouseAndTouchClickWhatIsOnTop) {
    MakeButton("Back", 200, 200);
    MakeButton("Front", 220, 200);  // overlaps Back, drawn after it
    MouseClick({160, 200});         // only Back there
    MouseClick({230, 210});         // both: Front wins
    MouseClick({600, 600});         // nothing there
    // Press on Front, slide off it, release: no click.
    MouseClick({230, 210}, {600, 600});
    e.input.InjectTouch(3, {158, 190}, TouchPhase::Began);
    Frame();
    e.input.InjectTouch(3, {160, 190}, TouchPhase::Ended);
    Frame();
    e.input.InjectTouch(4, {158, 190}, TouchPhase::Began);
    Frame();
    e.input.InjectTouch(4, {158, 190}, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit200", "Hit220", "Hit200"}));
}

TEST_F(UiTest, PointerInputRespectsModalsAndHitSettings) {
    MakeButton("Pause", 100, 100);
    // A label on top of the button does not catch hits, so the press goes through to the button.
    GameObject& label = Box("Label", 100, 100, 100, 50);
    label.AddComponent<ui::Text>()->text = "Pause";
    MouseClick({100, 100});
    // A modal popup away from the button still blocks it.
    GameObject& popup = Box("PausePopUp", 900, 500, 300, 200);
    popup.AddComponent<ui::Modal>();
    popup.AddComponent<ui::Image>();
    MakeButton("Resume", 50, 50, &popup);  // popup-local
    LogCapture log;
    MouseClick({100, 100});
    MouseClick({900 - 150 + 50, 500 - 100 + 50});
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100", "Hit50"}));
    // A group that does not block raycasts lets the pointer through to what is beneath.
    popup.SetActive(false);
    GameObject& veil = Box("Veil", 640, 360, 1280, 720);
    veil.AddComponent<ui::Image>();
    MouseClick({100, 100});
    veil.AddComponent<ui::UIGroup>()->blocksRaycasts = false;
    MouseClick({100, 100});
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100", "Hit50", "Hit100"}));
}

TEST_F(UiTest, DraggingASliderSetsItsValue) {
    GameObject& o = Box("Sensitivity", 640, 100, 400, 20);
    o.AddComponent<ui::Image>();
    auto s = o.AddComponent<ui::Slider>();
    s->minValue = 0.5f;
    s->maxValue = 4.5f;
    GameObject& fill = Box("Fill", 0, 0, 0, 0, &o);
    s->fillRect = fill.ref();
    std::vector<float> heard;
    s->AddListener([&heard](float v) { heard.push_back(v); });
    e.input.InjectMouseMove({440 + 100, 100});  // a quarter along
    e.input.InjectKey(Key::Mouse0, true);
    Frame();
    e.input.InjectMouseMove({2000, 100});  // past the end: clamped
    Frame();
    e.input.InjectKey(Key::Mouse0, false);
    Frame();
    EXPECT_EQ(heard, (std::vector<float>{1.5f, 4.5f}));
    EXPECT_FLOAT_EQ(fill.GetComponent<ui::UIRect>()->anchorMax.x, 1.0f);
    s->SetValue(2.5f);
    EXPECT_FLOAT_EQ(fill.GetComponent<ui::UIRect>()->anchorMax.x, 0.5f);
    // A non-interactable slider ignores drags.
    s->interactable = false;
    e.input.InjectMouseMove({440, 100});
    e.input.InjectKey(Key::Mouse0, true);
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
}

}  // namespace
