// How popups and canvases come in and a held button answers: drawing only, never holding a click back.
#include "UiFixture.h"
#include "platform/ui/Transition.h"

namespace uitest {

namespace tr = ui::transition;

TEST(UiTransition, EasesOutFromNothingToWholeAndStaysThere) {
    const std::pair<float, float> kCases[] = {{-1, 0}, {0, 0}, {0.5f, 0.875f}, {1, 1}, {3, 1}};
    for (auto [t, want] : kCases) EXPECT_FLOAT_EQ(tr::Eased(t), want) << t;
    EXPECT_FLOAT_EQ(tr::Eased(std::nanf("")), 0);
    // Faster at first: past half the way in the first quarter of the time.
    EXPECT_GT(tr::Eased(0.25f), 0.5f);
}

// A popup shown comes in over the transition's time: faint and a little small and low at first,
// whole and in place at its end, with what it holds; a click on its button goes through both
// during the transition and after it.
TEST_F(UiTest, APopupComesInOverItsTransitionAndTakesClicksThroughout) {
    GameObject& popup = Box("Popup", 640, 360, 400, 300);
    popup.AddComponent<ui::Image>();
    popup.AddComponent<ui::Modal>();
    ui::Button& ok = MakeButton("Ok", 100, 80, &popup);
    popup.SetActive(false);
    Frame();
    popup.SetActive(true);
    const double shown = e.time.unscaledTimeAsDouble();
    auto poseAt = [&](double after) { return tr::PoseOf(ok.gameObject(), shown + after); };

    tr::Pose start = poseAt(0), mid = poseAt(tr::kSeconds / 2), end = poseAt(tr::kSeconds);
    EXPECT_FLOAT_EQ(start.alpha, 0);
    EXPECT_GT(mid.alpha, 0.5f);
    EXPECT_LT(mid.alpha, 1);
    EXPECT_TRUE(end.still());
    const ui::Rect r = ui::ScreenRectOf(ok.gameObject());
    const ui::Rect small = start.Apply(r);
    EXPECT_NEAR(small.width, r.width * tr::kStartScale, 0.01f);
    EXPECT_LT(small.center().y, r.center().y);                                    // rises into place
    EXPECT_LT(std::fabs(small.center().x - 640), std::fabs(r.center().x - 640));  // towards the popup's middle
    EXPECT_FLOAT_EQ(start.scale(), tr::kStartScale);

    // Clicked by the mouse while it comes in, and once it has settled.
    MouseClick(r.center());
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Hit100"});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(tr::PoseOf(ok.gameObject(), e.time.unscaledTimeAsDouble()).still());
    MouseClick(r.center());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit100", "Hit100"}));
    // Shown again: it comes in again.
    popup.SetActive(false);
    popup.SetActive(true);
    EXPECT_FLOAT_EQ(tr::PoseOf(ok.gameObject(), e.time.unscaledTimeAsDouble()).alpha, 0);
}

TEST_F(UiTest, AHeldButtonIsDrawnSmallerWithWhatItHoldsAndALetGoOneIsNot) {
    ui::Button& b = MakeButton("Play", 300, 200);
    GameObject& label = Box("Label", 0, 0, 100, 50, &b.gameObject());
    const double now = e.time.unscaledTimeAsDouble();
    EXPECT_TRUE(tr::PoseOf(label, now).still());
    b.SetPressed(true);
    tr::Pose held = tr::PoseOf(label, now);
    EXPECT_FLOAT_EQ(held.scale(), tr::kPressedScale);
    const ui::Rect r = ui::ScreenRectOf(b.gameObject()), drawn = held.Apply(r);
    EXPECT_NEAR(drawn.center().x, r.center().x, 0.01f);  // about its own middle
    EXPECT_NEAR(drawn.width, r.width * tr::kPressedScale, 0.01f);
    // A control that cannot be used does not answer.
    b.interactable = false;
    EXPECT_TRUE(tr::PoseOf(label, now).still());
    b.interactable = true;
    b.SetPressed(false);
    EXPECT_TRUE(tr::PoseOf(label, now).still());
}

// A canvas shown again fades up (its first showing comes with the scene's own fade); a popup that
// covers the whole screen only fades (it is a veil, not a card).
TEST_F(UiTest, ACanvasShownAgainFadesUpAndAWholeScreenPopupOnlyFades) {
    EXPECT_TRUE(tr::PoseOf(*canvasObj, e.time.unscaledTimeAsDouble()).still());
    canvasObj->SetActive(false);
    canvasObj->SetActive(true);
    GameObject& veil = Box("Veil", 640, 360, 1280, 720);
    veil.AddComponent<ui::Modal>();
    const double now = e.time.unscaledTimeAsDouble();
    tr::Pose p = tr::PoseOf(veil, now + tr::kSeconds / 2);
    EXPECT_GT(p.alpha, 0);
    EXPECT_LT(p.alpha, 1);
    EXPECT_FLOAT_EQ(p.scale(), 1);
    EXPECT_TRUE(tr::PoseOf(veil, now + tr::kSeconds).still());
}

}  // namespace uitest
