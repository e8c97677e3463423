/*
 * Polls the ad service once a frame and turns the coming and going of a full-screen ad into the
 * offer's controls and text. A press starts a timer in watchVideo; Update ends it when an ad shows
 * or the wait runs out. An ad seen while the offer is open sets videoUp_, and its closing sets
 * rewarded_, which ifVideoWatched then spends on one skip.
 */
#include "mission/watchvideo.h"

#include "mission/LevelManager.h"
#include "platform/services/AdService.h"

namespace mission {

namespace {
LevelManager& MissionControllerOf(const engine::Component& self) {
    auto c = self.GetComponent<LevelManager>();
    if (!c) throw engine::ScriptError("no LevelManager on " + self.ObjectPath());
    return *c;
}
void Hide(const engine::Ref<engine::GameObject>& o) {
    if (o) o->SetActive(false);
}
}  // namespace

// The offer is open while the popup holding its controls is (a control's parent).
bool watchvideo::OfferOpen() const {
    for (const auto& c : {watchedControl, notWatchedControl})
        if (c)
            if (engine::Transform* p = c->transform().parent(); p && p->gameObject().activeInHierarchy()) return true;
    return false;
}

void watchvideo::Update() {
    if (!watchedControl && !notWatchedControl) return;
    auto* ads = services::AdService::Instance();
    // Stands before the null check on `ads`, so the wait also runs out with no ad service. A press
    // at 10.0 s changes the line on the first frame at 11.0 s or later.
    if (asked_ && !(ads && ads->fullScreenAdShowing()) && time().unscaledTime() - askedAt_ >= kNoVideoAfter) {
        asked_ = false;
        if (offerLine && OfferOpen()) offerLine->SetKey(noVideoLine);
    }
    if (!ads) return;
    if (ads->fullScreenAdShowing()) {
        asked_ = false;
        if (!videoUp_ && OfferOpen()) {
            videoUp_ = true;
            Hide(watchedControl);
            Hide(notWatchedControl);
        }
        return;
    }
    if (!videoUp_) return;
    // Reached once per video, on the first frame after the ad is gone.
    videoUp_ = false;
    rewarded_ = ads->lastVideoEarned();
    if (const auto& control = rewarded_ ? watchedControl : notWatchedControl) control->SetActive(true);
    if (rewarded_) Hide(videoControl);
    if (offerLine) offerLine->SetKey(rewarded_ ? earnedLine : notEarnedLine);
}

void watchvideo::ifVideoWatched() {
    if (!rewarded_) {
        engine::LogWarning("watchvideo: no video watched from the offer has paid its reward; no skip");
        return;
    }
    // Cleared before the skip, so a second press cannot spend the same reward again.
    rewarded_ = false;
    Hide(watchedControl);
    Hide(notWatchedControl);
    MissionControllerOf(*this).skipLevel();
}
void watchvideo::ifVideoNotWatched() {
    Hide(watchedControl);
    Hide(notWatchedControl);
    MissionControllerOf(*this).Restart();
}
// Called by the mission controller once it has asked the ad layer for the video.
void watchvideo::watchVideo() {
    asked_ = true;
    askedAt_ = time().unscaledTime();
}

}  // namespace mission
