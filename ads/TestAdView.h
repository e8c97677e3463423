#pragma once
// Draws the ads the network shows as clearly marked test ads, over everything: the ad layer's own
// canvas (sorting order 1000, 640 x 360 reference units followed by the height, so one unit is one
// density-independent pixel of a landscape phone) holds one panel per placement, built here:
//
//   TopBanner                     320 x 50 at the top centre; a click opens and closes its page
//   Rectangle                     300 x 250 at x 0, y 52 from the top-left corner
//   Interstitial/Close            the interstitial's close control
//   RewardedVideo/Countdown       seconds left before the reward, with a progress bar
//   RewardedVideo/Skip            closes the video early, without its reward
//   RewardedVideo/Close           shows once the reward is earned
//
// Full-screen panels are modal, so nothing beneath takes a click while they show. Escape, pressed
// and released while a full-screen ad shows, closes it (a rewarded video before its end earns
// nothing). The bot and scripts close them with `click AdLayer/Interstitial/Close` and the like.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/AdUnit.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

namespace ads {

class TestAdView : public engine::Component {
    LS_COMPONENT(TestAdView)
public:
    TestAdView() = default;
    // Its panels are its own object's children, built at Awake; a copy builds its own.
    TestAdView(const TestAdView& o) : Component(o) {}

    void Awake() override;
    void Update() override;
    // Gone with the view: nothing it drew covers the screen any more.
    void OnDisable() override;

    // The shown full-screen ad's close control (Close and Skip call it too).
    void CloseAd();
    void ClickBanner();

    static void Describe(engine::Describer<TestAdView>& d);

private:
    engine::GameObject& Panel(const std::string& name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                              engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                              engine::Transform* parent = nullptr);
    // `key`: the text table's key of its words (empty: filled in later).
    engine::GameObject& Label(engine::Transform& parent, const std::string& name, const std::string& key, int fontSize,
                              engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                              engine::Color color = engine::Color::white());
    engine::GameObject& CloseControl(engine::Transform& parent, const std::string& name, const std::string& text,
                                     engine::Vec2 position, float width);
    // Shows a banner's panel while the banner is visible and loaded.
    static void SyncBanner(engine::GameObject& panel, ui::Text& text, const std::shared_ptr<services::AdUnit>& ad);

    engine::Ref<engine::GameObject> banner_, rectangle_, interstitial_, rewarded_;
    engine::Ref<engine::GameObject> rewardedClose_, rewardedSkip_;
    engine::Ref<ui::Text> bannerText_, rectangleText_, interstitialText_, countdown_;
    engine::Ref<ui::Image> progress_;
    bool escapeArmed_ = false;
    const void* escapeAd_ = nullptr;  // the ad the Escape watch belongs to
    long long adSeenFrame_ = -1;      // the frame that ad was first seen showing
};

}  // namespace ads
