/*
 * Keeps the ad placements loaded and turns show requests and network events into state on the main
 * thread. Start fills in missing ids and makes the first requests; a request builds a new ad unit,
 * hooks up the events this layer listens to through Attach, and loads it. Those events land in
 * queue_, and Update steps the network's clock, waits for deliveries and drains the queue, so
 * handlers run inside Update. A full-screen show stores the unit's serial in showing_ and suspends
 * time, and EndFullScreen undoes both when an event with that serial ends the ad. Awake has to
 * come first, because the requests return at once without network_.
 */
#include "ads/MediationManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/services/Analytics.h"
#include "rules/Progress.h"
#include "rules/SavedKeys.h"
#include "rules/Wallet.h"

namespace ads {

using services::AdEventKind;

engine::Ref<MediationManager> MediationManager::Instance;

namespace {
// Seconds on the unscaled clock. The header starts retryDelay_ at 2 by itself, so a change to
// kFirstRetry has to be made there too, or the first wait will differ from the later ones.
constexpr double kFirstRetry = 2, kLongestRetry = 60;
}

void MediationManager::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (Instance && Instance.get() != this) {
        // Makes Start, Update and OnDestroy return at once on the copy, so it neither requests ads
        // nor disturbs the first layer's service registration and suspended time.
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    Instance = ref<MediationManager>();
    services::AdService::SetInstance(this);
    network_ = services::AdNetwork::Shared();
}

void MediationManager::Start() {
    if (duplicate_) return;
    const services::AdSettings& s = network_->settings();
    if (banner_Id.empty()) banner_Id = s.bannerId;
    if (nativeBanner_Id.empty()) nativeBanner_Id = s.rectangleId;
    if (interstitial_Id.empty()) interstitial_Id = s.interstitialId;
    if (rewardedVideo_Id.empty()) rewardedVideo_Id = s.rewardedVideoId;

    // The callback holds the queue by shared_ptr and nothing of this component, so it can still
    // run after the layer is gone. It also takes its own copy of the adapter list, because the
    // posted work runs later than the call that supplied the reference.
    network_->Initialize([queue = queue_](const services::AdNetwork::Adapters& adapters) {
        queue->Post([adapters] {
            for (const auto& [name, ready] : adapters)
                engine::Log("Adapter: " + name + (ready ? " is initialized." : " not ready."));
        });
    });
    // These do not wait for the callback above, which does nothing but log.
    RequestBanner();
    RequestInterstitial();
    RequestAdmobRewarded();
    RequestNativeBanner();
}

void MediationManager::Update() {
    if (duplicate_ || !network_) return;
    // Videos play and loads answer by the frames the player sees, paused game or not.
    network_->AdvanceClock(time().unscaledDeltaTime());
    // Sits between the clock step and the drain, so that events posted by then have their handlers
    // run in this frame rather than the next.
    network_->WaitForDeliveries();
    queue_->Drain();
    if (retryAt_ && time().unscaledTimeAsDouble() >= *retryAt_) {
        // Cleared before the request, so one deadline starts one load; a further retry needs a new
        // failure to plan it.
        retryAt_.reset();
        RequestInterstitial();
    }
}

void MediationManager::OnDestroy() {
    if (duplicate_ || Instance.get() != this) return;
    Instance = {};
    // The slot is emptied only while it still points here, so a service registered since then
    // stays in place.
    if (services::AdService::Instance() == this) services::AdService::SetInstance(nullptr);
    // If the layer goes while an ad is up, the closing event finds no live manager and nobody else
    // here would resume time. The engine is looked up with TryCurrent and checked, since it may
    // itself be gone by now.
    if (showing_)
        if (auto* e = engine::Engine::TryCurrent()) e->time.SetSuspended(false);
    showing_ = 0;
    for (AdPtr* ad : {&bannerView, &nativebannerView, &interstitial, &rewardedAd})
        if (*ad) (*ad)->Destroy();
}

// ---- showing ----

void MediationManager::ShowTopBanner() {
    // Null until RequestBanner has run, so an early call does nothing.
    if (bannerView) bannerView->Show();
}
void MediationManager::HideTopBanner() {
    if (bannerView) bannerView->Hide();
}
void MediationManager::ShowNativeBanner() {
    if (nativebannerView) nativebannerView->Show();
}
void MediationManager::HideNativeBanner() {
    if (nativebannerView) nativebannerView->Hide();
}

// True means the caller must stop. Going on would either overwrite the serial in showing_, so that
// the first ad's close no longer matched and time stayed suspended, or request a new unit while
// one is on screen.
bool MediationManager::RefuseWhileShowing(const char* op) const {
    if (!showing_) return false;
    engine::Log(std::string(op) + ": a full-screen ad is showing; this request is ignored");
    return true;
}

void MediationManager::ShowAdmobInterstial() {
    if (RefuseWhileShowing("ShowAdmobInterstial")) return;
    if (interstitial && interstitial->IsLoaded()) {
        // Set before Show, so fullScreenAdShowing() is already true for whatever runs during that
        // call.
        showing_ = interstitial->serial();
        time().SetSuspended(true);
        interstitial->Show();
    } else {
        // Loads at once; a planned retry is folded into this load.
        retryAt_.reset();
        // With the old deadline left in place, Update would destroy this new unit when it came due
        // and start the load over.
        RequestInterstitial();
    }
}

void MediationManager::ShowAdmobRewardedVideo() {
    if (RefuseWhileShowing("ShowAdmobRewardedVideo")) return;
    if (rewardedAd && rewardedAd->IsLoaded()) {
        showing_ = rewardedAd->serial();
        time().SetSuspended(true);
        rewardedAd->Show();
    } else {
        // This call shows no video: the loaded handler merely logs, so the caller has to ask again
        // later.
        RequestAdmobRewarded();
    }
}

// ---- requests ----

void MediationManager::Attach(const AdPtr& ad, AdEventKind kind, Handler handler) {
    // Runs on the worker: it only queues; the handler runs at the next drain, if this layer lives.
    ad->On(kind, [queue = queue_, self = ref<MediationManager>(), source = ad->serial(), handler](const Event& e) {
        queue->Post([self, source, handler, e] {
            if (MediationManager* m = self.get()) (m->*handler)(source, e);
        });
    });
}

void MediationManager::RequestBanner() {
    if (!network_) return;
    if (bannerView) bannerView->Destroy();
    bannerView = network_->CreateBanner(banner_Id, services::AdSize::Banner(), services::AdPosition::Top);
    Attach(bannerView, AdEventKind::Loaded, &MediationManager::HandleAdLoaded);
    Attach(bannerView, AdEventKind::FailedToLoad, &MediationManager::HandleAdFailedToLoad);
    Attach(bannerView, AdEventKind::Opening, &MediationManager::HandleAdOpened);
    Attach(bannerView, AdEventKind::Closed, &MediationManager::HandleAdClosed);
    bannerView->Load(CreateAdRequest());
    // A new banner starts hidden even if the one it replaces was on show; ShowTopBanner brings it
    // up.
    bannerView->Hide();
}

void MediationManager::RequestNativeBanner() {
    if (!network_) return;
    if (nativebannerView) nativebannerView->Destroy();
    // The offset 52 leaves a gap of 2 below the 50-high top banner. No events are attached to this
    // unit; TestAdView reads its state every frame instead.
    nativebannerView = network_->CreateBanner(nativeBanner_Id, services::AdSize::MediumRectangle(),
                                              services::AdPosition::Custom, 0, 52);
    nativebannerView->Load(CreateAdRequest());
    nativebannerView->Hide();
}

void MediationManager::RequestInterstitial() {
    if (!network_) return;
    if (interstitial) interstitial->Destroy();
    interstitial = network_->CreateInterstitial(interstitial_Id);
    Attach(interstitial, AdEventKind::Loaded, &MediationManager::HandleOnAdLoaded);
    Attach(interstitial, AdEventKind::FailedToLoad, &MediationManager::HandleOnAdFailedToLoad);
    Attach(interstitial, AdEventKind::Opening, &MediationManager::HandleOnAdOpened);
    Attach(interstitial, AdEventKind::Closed, &MediationManager::HandleOnAdClosed);
    interstitial->Load(CreateAdRequest());
}

void MediationManager::RequestAdmobRewarded() {
    if (!network_) return;
    // The previous video is not destroyed: its remaining events still arrive.
    rewardedAd = network_->CreateRewardedVideo(rewardedVideo_Id);
    // No handler is attached for a failed load, so no timer retries it; the next show request
    // finds the unit not loaded and requests another.
    Attach(rewardedAd, AdEventKind::Loaded, &MediationManager::HandleRewardedAdLoaded);
    Attach(rewardedAd, AdEventKind::Opening, &MediationManager::HandleRewardedAdOpening);
    Attach(rewardedAd, AdEventKind::FailedToShow, &MediationManager::HandleRewardedAdFailedToShow);
    Attach(rewardedAd, AdEventKind::EarnedReward, &MediationManager::HandleUserEarnedReward);
    Attach(rewardedAd, AdEventKind::Closed, &MediationManager::HandleRewardedAdClosed);
    rewardedAd->Load(CreateAdRequest());
}

std::optional<double> MediationManager::interstitialRetryIn() const {
    if (!retryAt_) return std::nullopt;
    // Clamped because the deadline can pass before Update acts on it. With a retry due at 14, the
    // answer is 2.5 at time 11.5 and 0 at 14.2.
    return std::max(0.0, *retryAt_ - time().unscaledTimeAsDouble());
}

// ---- handlers ----

void MediationManager::HandleAdLoaded(std::uint64_t, const Event&) { engine::Log("HandleAdLoaded event received"); }
void MediationManager::HandleAdFailedToLoad(std::uint64_t, const Event& e) {
    engine::Log("HandleFailedToReceiveAd event received with message: " + e.ToString());
}
void MediationManager::HandleAdOpened(std::uint64_t, const Event&) { engine::Log("HandleAdOpened event received"); }
void MediationManager::HandleAdClosed(std::uint64_t, const Event&) { engine::Log("HandleAdClosed event received"); }

void MediationManager::HandleOnAdLoaded(std::uint64_t, const Event&) {
    engine::Log("HandleAdLoaded event received");
    // A successful load ends the run of failures, so the next one waits the short delay again.
    retryDelay_ = kFirstRetry;
}
void MediationManager::HandleOnAdFailedToLoad(std::uint64_t, const Event& e) {
    engine::Log("HandleFailedToReceiveAd event received with message: " + e.ToString());
    // Retried with a growing delay, so a network with no fill is not asked again every frame.
    retryAt_ = time().unscaledTimeAsDouble() + retryDelay_;
    // Doubled after use, so failures in a row wait 2, 4, 8, 16, 32, 60 and then 60 seconds each
    // time.
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}
void MediationManager::HandleOnAdOpened(std::uint64_t, const Event&) { engine::Log("HandleAdOpened event received"); }
void MediationManager::HandleOnAdClosed(std::uint64_t source, const Event&) {
    engine::Log("HandleAdClosed event received");
    EndFullScreen(source);
    RequestInterstitial();
}

void MediationManager::HandleRewardedAdLoaded(std::uint64_t, const Event&) {
    engine::Log("HandleRewardedAdLoaded event received");
}
void MediationManager::HandleRewardedAdOpening(std::uint64_t, const Event&) {
    engine::Log("HandleRewardedAdOpening event received");
    // Loads the next video while this one plays. From here rewardedAd is the new unit, so the
    // playing video's later events are matched by their serial and not through that member.
    RequestAdmobRewarded();
}
void MediationManager::HandleRewardedAdFailedToShow(std::uint64_t source, const Event& e) {
    engine::Log("HandleRewardedAdFailedToShow event received with message: " + e.message);
    // The show request has already suspended time, so a video that could not be shown must release
    // it here.
    EndFullScreen(source);
    RequestAdmobRewarded();
}
void MediationManager::HandleUserEarnedReward(std::uint64_t source, const Event&) {
    // Payment happens now, while the video may still be up; the serial is kept so that the close
    // handler can tell that this video earned its reward.
    earnedVideos_.insert(source);
    PayReward();
}
void MediationManager::HandleRewardedAdClosed(std::uint64_t source, const Event&) {
    engine::Log("HandleRewardedAdClosed event received");
    // erase returns 1 for a video that earned and 0 for one closed early, and drops the record as
    // well. The result is stored before EndFullScreen, so it is settled once fullScreenAdShowing()
    // turns false.
    lastVideoEarned_ = earnedVideos_.erase(source) > 0;
    EndFullScreen(source);
    RequestAdmobRewarded();
}

void MediationManager::EndFullScreen(std::uint64_t source) {
    // With 7 showing, an event from unit 5 changes nothing; only unit 7 can resume the game.
    if (showing_ != source) return;
    showing_ = 0;
    time().SetSuspended(false);
}

void MediationManager::PayReward() {
    if (rules::keys::Reward.Get(prefs()) == 1) {
        rules::Wallet(prefs(), services::Analytics::Event).Change(100, rules::CoinReason::RewardedVideo);
        // The coin choice holds for one video: with the key back at 0, the next reward unlocks
        // progress unless something sets it to 1 again.
        rules::keys::Reward.Set(prefs(), 0);
        return;
    }
    rules::UnlockNext(prefs());
}

// The registered names are strings apart from the C++ identifiers, so renaming a member does not
// rename what is looked up by them, the spelling "ShowAdmobInterstial" included.
void MediationManager::Describe(engine::Describer<MediationManager>& d) {
    d.field("banner_Id", &MediationManager::banner_Id);
    d.field("nativeBanner_Id", &MediationManager::nativeBanner_Id);
    d.field("interstitial_Id", &MediationManager::interstitial_Id);
    d.field("rewardedVideo_Id", &MediationManager::rewardedVideo_Id);
    d.op("ShowTopBanner", &MediationManager::ShowTopBanner);
    d.op("HideTopBanner", &MediationManager::HideTopBanner);
    d.op("ShowNativeBanner", &MediationManager::ShowNativeBanner);
    d.op("HideNativeBanner", &MediationManager::HideNativeBanner);
    d.op("ShowAdmobInterstial", &MediationManager::ShowAdmobInterstial);
    d.op("ShowAdmobRewardedVideo", &MediationManager::ShowAdmobRewardedVideo);
    d.op("RequestBanner", &MediationManager::RequestBanner);
    d.op("RequestNativeBanner", &MediationManager::RequestNativeBanner);
    d.op("RequestInterstitial", &MediationManager::RequestInterstitial);
    d.op("RequestAdmobRewarded", &MediationManager::RequestAdmobRewarded);
}

}  // namespace ads
