#include "frontend/NewWatchVideo.h"

#include "frontend/WeaponManager.h"
#include "platform/services/AdService.h"
#include "rules/SavedKeys.h"

namespace frontend {

WeaponManager& NewWatchVideo::Shop() const {
    auto shop = GetComponent<WeaponManager>();
    if (!shop) throw engine::ScriptError("no WeaponManager on " + ObjectPath());
    return *shop;
}

void NewWatchVideo::HideFollowUps() {
    if (watchedControl) watchedControl->SetActive(false);
    if (notWatchedControl) notWatchedControl->SetActive(false);
}

void NewWatchVideo::watchVideo() {
    rules::keys::Reward.Set(prefs(), 1);
    HideFollowUps();
    auto* ads = services::AdService::Instance();
    if (!ads) {
        SayNoVideo();
        return;
    }
    ads->ShowAdmobRewardedVideo();
    asked_ = true;
    askedAt_ = time().unscaledTime();
    shown_ = ads->fullScreenAdShowing();
}

void NewWatchVideo::SayNoVideo() {
    engine::Log("NewWatchVideo: no video came up; the player is told so");
    Show(Shop().BuyfailedPanel, false);
    Show(Shop().VideoNotAvailablePanel, true);
}

void NewWatchVideo::Update() {
    if (!asked_) return;
    auto* ads = services::AdService::Instance();
    if (!ads) {
        asked_ = shown_ = false;
        return;
    }
    bool showing = ads->fullScreenAdShowing();
    if (showing) {
        shown_ = true;
        return;
    }
    if (!shown_) {
        // Nothing has come up yet: the ad layer may still be bringing the video. Nothing after a
        // moment (no ad network, or no video loaded: the ask fetches one for a later press) is
        // said on screen, rather than the press doing nothing at all.
        if (time().unscaledTime() - askedAt_ < kNoVideoAfter) return;
        asked_ = false;
        SayNoVideo();
        return;
    }
    asked_ = shown_ = false;
    bool earned = ads->lastVideoEarned();
    if (ObjectRef control = earned ? watchedControl : notWatchedControl) control->SetActive(true);
}

void NewWatchVideo::ifVideoWatched() {
    HideFollowUps();
    Show(Shop().BuyfailedPanel, false);
    // The reward is the weapon currently selected in the shop; no coins are added.
    Shop().unlockWeaponByWatchingAdd();
}

void NewWatchVideo::ifVideoNotWatched() {
    HideFollowUps();
    Show(Shop().BuyfailedPanel, false);
    Show(Shop().VideoNotAvailablePanel, true);
}

void NewWatchVideo::Describe(engine::Describer<NewWatchVideo>& d) {
    d.field("watchedControl", &NewWatchVideo::watchedControl);
    d.field("notWatchedControl", &NewWatchVideo::notWatchedControl);
    d.op("watchVideo", &NewWatchVideo::watchVideo);
    d.op("ifVideoWatched", &NewWatchVideo::ifVideoWatched);
    d.op("ifVideoNotWatched", &NewWatchVideo::ifVideoNotWatched);
}

}  // namespace frontend
