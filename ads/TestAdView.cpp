/*
 * Builds the test ad panels once in Awake, then has Update copy the state of the ad layer and the
 * network onto them every frame. The panels decide nothing themselves: buttons and Escape go
 * through CloseAd or ClickBanner to the ad unit, and a panel disappears when a later Update finds
 * its ad no longer showing. SyncBanner also publishes the screen area each banner covers, which
 * OnDisable withdraws. The view needs a MediationManager on the same object, and draws only while
 * that one is the live Instance.
 */
#include "ads/TestAdView.h"

#include <cmath>

#include "ads/MediationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace ads {

using engine::Color;
using engine::Vec2;

namespace {
// Test ads wear the warning colours, so nobody takes one for the game's own screen.
constexpr Color kTestYellow{1.0f, 0.82f, 0.1f, 1};
constexpr Color kTestDark{0.08f, 0.08f, 0.1f, 1};
// Equal to kTestDark in value but used for text on yellow, so the two can be changed separately.
constexpr Color kInk{0.08f, 0.08f, 0.1f, 1};
}  // namespace

// Without a parent the panel hangs directly under this view. When both anchors coincide, size is
// the panel's own size; when they are spread, it is added to the span, so {0, 40} across x anchors
// 0 to 1 gives a full-width strip 40 high.
engine::GameObject& TestAdView::Panel(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                      Vec2 position, Vec2 size, Color color, engine::Transform* parent) {
    engine::GameObject& o = engine().CreateObject(name, parent ? parent : &transform());
    auto rect = o.AddComponent<ui::UIRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    o.AddComponent<ui::Image>()->color = color;
    return o;
}

engine::GameObject& TestAdView::Label(engine::Transform& parent, const std::string& name, const std::string& text,
                                      int fontSize, Vec2 anchorMin, Vec2 anchorMax, Color color) {
    engine::GameObject& o = engine().CreateObject(name, &parent);
    auto rect = o.AddComponent<ui::UIRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = {0, 0};
    auto t = o.AddComponent<ui::Text>();
    // An empty key leaves the text unbound, for SyncBanner or Update to write into directly.
    if (!text.empty()) t->SetKey(text);  // the chrome around the test ad is the game's, in its language
    t->fontSize = fontSize;
    t->alignment = ui::TextAlignment::MiddleCenter;
    t->color = color;
    return o;
}

engine::GameObject& TestAdView::CloseControl(engine::Transform& parent, const std::string& name,
                                             const std::string& text, Vec2 position, float width) {
    // Anchor and pivot are both the parent's top-right corner, so offsets are negative: {-8, -52}
    // puts the control 8 in from the right edge and 8 below the 44-high stripe.
    engine::GameObject& o = Panel(name, {1, 1}, {1, 1}, {1, 1}, position, {width, 30}, kTestYellow, &parent);
    Label(o.transform(), "Label", text, 16, {0, 0}, {1, 1}, kInk);
    // Captures a Ref instead of this, so a click after the view is gone does nothing.
    o.AddComponent<ui::Button>()->AddListener([self = ref<TestAdView>()] {
        if (auto* v = self.get()) v->CloseAd();
    });
    return o;
}

void TestAdView::Awake() {
    // The panels already exist; building again would leave a second set beneath this object.
    if (banner_) return;
    engine::GameObject& banner = Panel("TopBanner", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {320, 50}, kTestYellow);
    bannerText_ = Label(banner.transform(), "Label", "", 13, {0, 0}, {1, 1}, kInk).GetComponent<ui::Text>();
    banner.AddComponent<ui::Button>()->AddListener([self = ref<TestAdView>()] {
        if (auto* v = self.get()) v->ClickBanner();
    });
    banner_ = banner.ref();

    // The y offset of -52 repeats the 52 that RequestNativeBanner passes to the network, so the
    // two have to change together.
    engine::GameObject& rect = Panel("Rectangle", {0, 1}, {0, 1}, {0, 1}, {0, -52}, {300, 250}, kTestDark);
    Panel("Stripe", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, kTestYellow, &rect.transform());
    // The badge takes the top 16% of 250, which is 40, the height of the stripe behind it.
    Label(rect.transform(), "Badge", "ads.badge", 22, {0, 0.84f}, {1, 1}, kInk);
    rectangleText_ = Label(rect.transform(), "Label", "", 15, {0, 0}, {1, 0.84f}).GetComponent<ui::Text>();
    rectangle_ = rect.ref();

    engine::GameObject& inter = Panel("Interstitial", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, kTestDark);
    inter.AddComponent<ui::Modal>();
    Panel("Stripe", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 44}, kTestYellow, &inter.transform());
    Label(inter.transform(), "Badge", "ads.badge", 26, {0, 0.88f}, {1, 1}, kInk);
    interstitialText_ = Label(inter.transform(), "Label", "", 20, {0, 0.2f}, {1, 0.8f}).GetComponent<ui::Text>();
    CloseControl(inter.transform(), "Close", "ads.close", {-8, -52}, 96);
    interstitial_ = inter.ref();

    engine::GameObject& video = Panel("RewardedVideo", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, kTestDark);
    video.AddComponent<ui::Modal>();
    Panel("Stripe", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 44}, kTestYellow, &video.transform());
    Label(video.transform(), "Badge", "ads.badge", 26, {0, 0.88f}, {1, 1}, kInk);
    Label(video.transform(), "Label", "ads.rewarded", 22, {0, 0.55f}, {1, 0.8f});
    countdown_ = Label(video.transform(), "Countdown", "", 20, {0, 0.35f}, {1, 0.55f}).GetComponent<ui::Text>();
    engine::GameObject& bar = Panel("ProgressBack", {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0}, {360, 12},
                                    {0.3f, 0.3f, 0.33f, 1}, &video.transform());
    engine::GameObject& fill =
        Panel("Progress", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, kTestYellow, &bar.transform());
    progress_ = fill.GetComponent<ui::Image>();
    // The bar grows through fillAmount, from 0 to 1, while its rect keeps the full size of the
    // track.
    progress_->fillMethod = ui::FillMethod::Horizontal;
    progress_->fillAmount = 0.0f;
    // Skip and Close share one corner; Update activates one or the other depending on whether the
    // reward is earned. Both end in CloseAd.
    rewardedSkip_ = CloseControl(video.transform(), "Skip", "ads.skip", {-8, -52}, 150).ref();
    rewardedClose_ = CloseControl(video.transform(), "Close", "ads.close", {-8, -52}, 96).ref();
    rewarded_ = video.ref();

    // Everything starts hidden until Update finds an ad to draw.
    for (auto* panel : {&banner_, &rectangle_, &interstitial_, &rewarded_}) (*panel)->SetActive(false);
}

void TestAdView::SyncBanner(engine::GameObject& panel, ui::Text& text, const std::shared_ptr<services::AdUnit>& ad) {
    bool shown = ad && ad->visible() && ad->state() == services::AdUnit::State::Loaded;
    // Both tests are needed: a banner can be asked to show before its load has finished, and a
    // loaded one may be hidden.
    if (shown) {
        text.text =
            (ad->size() == services::AdSize::Banner() ? "TEST AD  |  320 x 50 banner\n" : "300 x 250 banner\n") +
            ad->unitId();
    }
    if (panel.activeSelf() != shown) panel.SetActive(shown);
    // The game's layout keeps its timer and popup buttons out from under what a banner covers.
    ui::Rect covered;
    if (shown) {
        const float d = ui::Canvas::screenDensity();
        ui::Rect px = ui::ScreenRectOf(panel);
        // Turns pixels measured from the bottom into density-independent units measured from the
        // top. At density 2 on a screen 720 high, a rectangle whose top edge is at 616 gets y =
        // (720 - 616) / 2 = 52, and its 500 pixels of height become 250.
        covered = {px.x / d, (static_cast<float>(engine().screenHeight) - px.yMax()) / d, px.width / d, px.height / d};
    }
    // Runs for a hidden banner too: the default rect then replaces the area it covered before.
    ui::CoveredAreas::Set(panel.name, covered);
}

void TestAdView::OnDisable() {
    // These must match the names given to Panel in Awake, since SyncBanner files the areas under
    // panel.name. Update does not run on a disabled view, so the last areas would otherwise stay
    // in force.
    for (const char* name : {"TopBanner", "Rectangle"}) ui::CoveredAreas::Clear(name);
}

void TestAdView::Update() {
    auto mm = gameObject().GetComponent<MediationManager>();
    // Skips a duplicate layer, whose manager is not the Instance, and a manager that has not yet
    // taken its network.
    if (!mm || !banner_ || MediationManager::Instance.get() != mm.get() || !mm->network()) return;
    SyncBanner(*banner_, *bannerText_, mm->bannerView);
    SyncBanner(*rectangle_, *rectangleText_, mm->nativebannerView);

    // Asked of the network and not of mm->rewardedAd, which already points to the next video once
    // the opening event of this one is handled.
    auto shown = mm->network()->showing();
    bool inter = shown && shown->format() == services::AdFormat::Interstitial;
    bool video = shown && shown->format() == services::AdFormat::RewardedVideo;
    if (interstitial_->activeSelf() != inter) interstitial_->SetActive(inter);
    if (rewarded_->activeSelf() != video) rewarded_->SetActive(video);
    if (inter) interstitialText_->text = "Interstitial\n" + shown->unitId();
    if (video) {
        double total = mm->network()->settings().videoSeconds;
        double left = shown->remainingSeconds();
        bool earned = shown->rewardEarned();
        // Rounded up, so 2.1 seconds left reads as 3 and the count does not reach 0 while time
        // remains.
        countdown_->text =
            earned ? ui::Tr("ads.reward_earned")
                   : ui::Tr("ads.reward_in", {{"seconds", std::to_string(static_cast<int>(std::ceil(left)))}});
        // With 10 seconds in total and 2.5 left, the bar is at 0.75. A total of zero or less
        // counts as full, which avoids dividing by it.
        progress_->fillAmount = static_cast<float>(earned || total <= 0 ? 1.0 : 1.0 - left / total);
        if (rewardedClose_->activeSelf() != earned) rewardedClose_->SetActive(earned);
        // Skip must be the opposite of earned, so being equal to it means that it has to be
        // switched.
        if (rewardedSkip_->activeSelf() == earned) rewardedSkip_->SetActive(!earned);
    }

    // Escape closes a full-screen ad only by a press that began while the ad showed: the press
    // that opened the ad's screen went down in the frame the ad came up (or before), and the ad may
    // be drawn after the screen that read it, so a key-down in the ad's first frame is not its own.
    if (!shown) {
        escapeArmed_ = false;
        // Forgotten between ads, so that a later unit at the same address still counts as a new
        // one.
        escapeAd_ = nullptr;
    } else {
        if (escapeAd_ != shown.get()) {
            escapeAd_ = shown.get();
            adSeenFrame_ = time().frameCount();
            escapeArmed_ = false;
        }
        // For an ad first seen in frame 100, a press in frame 100 does not arm and its release
        // closes nothing; a press in 101 arms, and letting go closes the ad.
        if (input().GetKeyDown(engine::Key::Escape) && time().frameCount() > adSeenFrame_) escapeArmed_ = true;
        if (escapeArmed_ && input().GetKeyUp(engine::Key::Escape)) {
            escapeArmed_ = false;
            CloseAd();
        }
    }
}

// Acts on whichever full-screen ad the network reports and does nothing when there is none. The
// panel is left to Update, and game time to the manager's handler for the closed event.
void TestAdView::CloseAd() {
    auto mm = gameObject().GetComponent<MediationManager>();
    if (!mm || !mm->network()) return;
    if (auto shown = mm->network()->showing()) shown->Close();
}

void TestAdView::ClickBanner() {
    auto mm = gameObject().GetComponent<MediationManager>();
    // Reads the member at the time of the click, so a banner requested again since Awake is the
    // one that gets it.
    if (mm && mm->bannerView) mm->bannerView->Click();
}

void TestAdView::Describe(engine::Describer<TestAdView>& d) {
    // Called by name, this does not look at which control is active, so it also closes a video
    // whose reward is not yet earned.
    d.op("CloseAd", &TestAdView::CloseAd);
    d.op("ClickBanner", &TestAdView::ClickBanner);
}

}  // namespace ads
