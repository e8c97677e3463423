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
    if (!ads) return;
    ads->ShowAdmobRewardedVideo();
    asked_ = true;
    shown_ = ads->fullScreenAdShowing();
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
    if (!shown_) return;  // nothing has come up yet: the ad layer is still loading the video
    asked_ = shown_ = false;
    bool earned = ads->lastVideoEarned();
    if (ObjectRef control = earned ? watchedControl : notWatchedControl) control->SetActive(true);
}

void NewWatchVideo::ifVideoWatched() {
    HideFollowUps();
    Show(Shop().BuyfailedPanel, false);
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
