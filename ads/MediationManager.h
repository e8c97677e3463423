#pragma once
// The ad layer: the game's single door to the ad network. It preloads the top banner, the 300 x 250
// rectangle, the interstitial and the rewarded video, shows and hides them on request, reloads each
// full-screen ad after use, and turns an earned video reward into coins or level progress.
//
// The prefab is "AdLayer" (assets/prefabs/AdLayer.json): its own root object carrying this
// component, the TestAdView that draws shown test ads and their top canvas. "MainMenu" places it;
// it survives every scene load, so keeping it keeps nothing else. A copy made when the main menu
// loads again destroys itself and Instance keeps pointing at the first.
//
// Every network event arrives on the network's worker thread and is queued; Update drains the
// queue on the main thread, which alone touches the saved state and the ad objects. The ad unit
// ids come from the ad settings (AdSettings.h) wherever the scene leaves a field empty.
//
// Owner's rules kept here: a failed interstitial load is retried after 2 s, doubling up to 60 s,
// while a show request still loads at once; while a full-screen ad shows, show requests only log,
// and game time is suspended (not paused); lastVideoEarned is taken from the earned-reward event
// of the video that closed.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ads/AdEventQueue.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdService.h"
#include "platform/services/AdUnit.h"

namespace ads {

class MediationManager : public engine::Component, public services::AdService {
    LS_COMPONENT(MediationManager)
public:
    using AdPtr = std::shared_ptr<services::AdUnit>;

    MediationManager() = default;
    // A copy (a prefab instance) takes the settings only: its ads, queue and state are its own.
    MediationManager(const MediationManager& o)
        : Component(o),
          AdService(),
          banner_Id(o.banner_Id),
          nativeBanner_Id(o.nativeBanner_Id),
          interstitial_Id(o.interstitial_Id),
          rewardedVideo_Id(o.rewardedVideo_Id) {}

    std::string banner_Id;
    std::string nativeBanner_Id;
    std::string interstitial_Id;
    std::string rewardedVideo_Id;
    // The one live ad layer (none once it is destroyed).
    static engine::Ref<MediationManager> Instance;
    AdPtr bannerView;
    AdPtr nativebannerView;
    AdPtr interstitial;
    AdPtr rewardedAd;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // services::AdService
    void ShowTopBanner() override;
    void HideTopBanner() override;
    void ShowNativeBanner() override;
    void HideNativeBanner() override;
    void ShowAdmobInterstial() override;
    void ShowAdmobRewardedVideo() override;
    bool lastVideoEarned() const override { return lastVideoEarned_; }
    bool fullScreenAdShowing() const override { return showing_ != 0; }

    void RequestBanner();
    void RequestNativeBanner();
    void RequestInterstitial();
    void RequestAdmobRewarded();
    services::AdRequest CreateAdRequest() const { return {}; }

    // Event handlers, on the main thread. `source` is the serial of the ad the event came from.
    using Event = services::AdEvent;
    void HandleAdLoaded(std::uint64_t source, const Event& e);
    void HandleAdFailedToLoad(std::uint64_t source, const Event& e);
    void HandleAdOpened(std::uint64_t source, const Event& e);
    void HandleAdClosed(std::uint64_t source, const Event& e);
    void HandleOnAdLoaded(std::uint64_t source, const Event& e);
    void HandleOnAdFailedToLoad(std::uint64_t source, const Event& e);
    void HandleOnAdOpened(std::uint64_t source, const Event& e);
    void HandleOnAdClosed(std::uint64_t source, const Event& e);
    void HandleRewardedAdLoaded(std::uint64_t source, const Event& e);
    void HandleRewardedAdOpening(std::uint64_t source, const Event& e);
    void HandleRewardedAdFailedToShow(std::uint64_t source, const Event& e);
    void HandleUserEarnedReward(std::uint64_t source, const Event& e);
    void HandleRewardedAdClosed(std::uint64_t source, const Event& e);

    // The network this layer talks to (the shared one, taken at Awake).
    services::AdNetwork* network() const { return network_.get(); }
    // Seconds until the next interstitial retry (unscaled time), or nothing when none is planned.
    std::optional<double> interstitialRetryIn() const;
    double interstitialRetryDelay() const { return retryDelay_; }

    static void Describe(engine::Describer<MediationManager>& d);

private:
    using Handler = void (MediationManager::*)(std::uint64_t, const Event&);
    void Attach(const AdPtr& ad, services::AdEventKind kind, Handler handler);
    // The reward routine: 100 coins when "Reward" is 1, else one more unlocked level (up to 9).
    void PayReward();
    void EndFullScreen(std::uint64_t source);
    bool RefuseWhileShowing(const char* op) const;

    std::shared_ptr<services::AdNetwork> network_;
    std::shared_ptr<AdEventQueue> queue_ = std::make_shared<AdEventQueue>();
    bool duplicate_ = false;
    std::uint64_t showing_ = 0;  // serial of the full-screen ad showing, 0 when none
    bool lastVideoEarned_ = false;
    std::set<std::uint64_t> earnedVideos_;
    double retryDelay_ = 2;
    std::optional<double> retryAt_;  // unscaled time of the next interstitial retry
};

}  // namespace ads
