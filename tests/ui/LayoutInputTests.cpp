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
        {2560, 720, 0.0f, 2.0f},
        // The default fits the whole layout inside: a phone's wide screen follows its height.
        {2379, 1071, -1.0f, 1071 / 720.0f},
        {1280, 1024, -1.0f, 1.0f}};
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

// Sets the screen's density for one test.
struct DensityFor {
    explicit DensityFor(float d) { ui::Canvas::SetScreenDensity(d); }
    ~DensityFor() { ui::Canvas::SetScreenDensity(0); }
};

TEST_F(UiTest, TheHudAndSmallTextsGrowOnAPhysicallySmallScreen) {
    DensityFor reset(1);
    // Screen pixels and pixels per point: a desktop window, the same window on a doubled desktop,
    // a phone's page held sideways (915 x 412 points), a tiny phone where the growth tops out.
    struct Case {
        int w, h;
        float density, deviceScale;
    };
    const std::vector<Case> cases = {{1280, 720, 1, 1.0f},
                                     {2560, 1440, 2, 1.0f},
                                     {2379, 1071, 2.6f, 1.4f},
                                     {1000, 450, 3.5f, ui::Canvas::kMaxDeviceScale}};
    canvas->followsHudScale = true;
    for (const auto& c : cases) {
        e.screenWidth = c.w;
        e.screenHeight = c.h;
        DensityFor density(c.density);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.density));
        EXPECT_NEAR(ui::Canvas::deviceScale(), c.deviceScale, 0.02f);
        // The HUD's canvas is drawn that much larger, and so is that much smaller in its own units.
        float fit = std::min(c.w / 1280.0f, c.h / 720.0f);
        EXPECT_NEAR(canvas->scaleFactor(), fit * ui::Canvas::deviceScale(), 1e-3f);
        // A text never comes out under 12 points, and a large one is left as it is.
        EXPECT_NEAR(ui::Canvas::ReadableTextPixels(4), 12 * c.density, 1e-3f);
        EXPECT_EQ(ui::Canvas::ReadableTextPixels(200), 200);
    }
    EXPECT_EQ(ui::Canvas::ReadableTextPixels(0), 0);
    // A density a window cannot mean (a minimised one, nonsense) counts as none set.
    ui::Canvas::SetScreenDensity(std::nanf(""));
    EXPECT_EQ(ui::Canvas::screenDensity(), 1);
    ui::Canvas::SetScreenDensity(-2);
    EXPECT_EQ(ui::Canvas::screenDensity(), 1);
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

TEST_F(UiTest, AFingerJustOffASmallButtonStillPressesIt) {
    DensityFor density(2);  // a thumb is 96 pixels across
    MakeButton("Small", 200, 200).gameObject().GetComponent<ui::UIRect>()->sizeDelta = {40, 40};
    MakeButton("Wide", 900, 200);  // 100 x 50: grows in height only
    MakeButton("Left", 600, 200).gameObject().GetComponent<ui::UIRect>()->sizeDelta = {40, 40};
    MakeButton("Right", 660, 200).gameObject().GetComponent<ui::UIRect>()->sizeDelta = {40, 40};
    auto tap = [&](Vec2 p) {
        e.input.InjectTouch(7, p, TouchPhase::Began);
        Frame();
        e.input.InjectTouch(7, p, TouchPhase::Ended);
        Frame();
    };
    tap({235, 200});  // 15 px right of Small's edge: within the thumb
    tap({250, 200});  // 30 px off: past it
    tap({900, 236});  // above Wide, inside its thumb height
    tap({970, 200});  // beside Wide, which is wide enough already
    tap({636, 200});  // between Left and Right, nearer Right
    // The mouse is a precise pointer: no growth for it.
    MouseClick({235, 200});
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit200", "Hit900", "Hit660"}));
    // A panel under the finger hides a button just beside it.
    Box("Panel", 260, 200, 60, 100).AddComponent<ui::Image>();
    tap({235, 200});
    EXPECT_EQ(counter->calls.size(), 3u);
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

namespace {

// What an ad covers is kept clear: the timer moves down below the top banner, a popup moves right
// of the medium rectangle, each only while the area is covered and never off the screen.
TEST_F(UiTest, ObjectsKeepClearOfWhatIsDrawnOverTheGame) {
    DensityFor density(2);  // points are two pixels; the 1280 x 720 canvas fits 2560 x 1440
    e.screenWidth = 2560;
    e.screenHeight = 1440;
    GameObject& timer = Box("Timer", 640, 696, 160, 48);  // top centre
    timer.AddComponent<ui::KeepClear>()->push = ui::PushDirection::Down;
    GameObject& popup = Box("Popup", 640, 360, 800, 420);
    popup.AddComponent<ui::KeepClear>()->push = ui::PushDirection::Right;
    Frame();
    const ui::Rect timerHome = ui::ScreenRectOf(timer), popupHome = ui::ScreenRectOf(popup);

    struct Case {
        const char* what;
        ui::Rect banner, rectangle;  // points from the top-left
        float timerTop;              // pixels from the screen's top
        float popupLeft;             // pixels from the left
    };
    const float home = 1440 - timerHome.yMax();
    const std::vector<Case> cases = {
        {"nothing covered", {}, {}, home, popupHome.x},
        {"a 320 x 50 banner at the top centre", {480, 0, 320, 50}, {}, (50 + 6) * 2, popupHome.x},
        {"a banner off to the side", {0, 0, 100, 50}, {}, home, popupHome.x},
        {"the 300 x 250 rectangle", {}, {0, 52, 300, 250}, home, (300 + 6) * 2},
        {"a rectangle too wide to clear", {}, {0, 60, 1200, 250}, home, 2560 - popupHome.width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::CoveredAreas::Set("TopBanner", c.banner);
        ui::CoveredAreas::Set("Rectangle", c.rectangle);
        Frame();
        EXPECT_NEAR(1440 - ui::ScreenRectOf(timer).yMax(), c.timerTop, 1);
        EXPECT_NEAR(ui::ScreenRectOf(popup).x, c.popupLeft, 1);
    }
    // The game moving the object gives it a new home; the area still applies to it.
    ui::CoveredAreas::Set("Rectangle", {0, 52, 300, 250});
    popup.transform().localPosition.y = 300;
    Frame();
    EXPECT_NEAR(ui::ScreenRectOf(popup).y, (300 - 210) * 2, 1);
    EXPECT_NEAR(ui::ScreenRectOf(popup).x, (300 + 6) * 2, 1);
    ui::CoveredAreas::ClearAll();
    Frame();
    EXPECT_EQ(ui::ScreenRectOf(popup).x, popupHome.x);
}

}  // namespace
