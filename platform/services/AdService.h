#pragma once
// The game's one door to the ads. The ad layer (`MediationManager`, ads/) implements it and
// announces itself with SetInstance while it lives; every other game folder calls through
// Instance() and never looks the ad layer up by name. With no ad layer (a gameplay scene started
// on its own, a test) Instance() is nullptr and callers skip the ad.
//
// Who calls what:
//   LevelManager, watchvideo (mission)  -> ShowTopBanner, HideTopBanner, ShowNativeBanner,
//                                          HideNativeBanner, ShowAdmobInterstial,
//                                          ShowAdmobRewardedVideo
//   WeaponManager, mainmenu, NewWatchVideo (frontend) -> the same, and lastVideoEarned() to pick
//                                          the follow-up control after a rewarded video closes
//   MediationManager (ads)              -> implements it; SetInstance(this) on its first Awake,
//                                          SetInstance(nullptr) when that instance is destroyed
// All calls are made on the main thread.

namespace services {

class AdService {
public:
    virtual ~AdService() = default;

    virtual void ShowTopBanner() = 0;
    virtual void HideTopBanner() = 0;
    // The 300 x 250 medium rectangle.
    virtual void ShowNativeBanner() = 0;
    virtual void HideNativeBanner() = 0;
    // Shows the interstitial if one has loaded, else requests one.
    virtual void ShowAdmobInterstial() = 0;
    // Shows the rewarded video if one has loaded, else requests one.
    virtual void ShowAdmobRewardedVideo() = 0;
    // Whether the last rewarded video that closed earned its reward (read-only for callers).
    virtual bool lastVideoEarned() const = 0;
    // Whether a full-screen ad (interstitial or rewarded video) is showing now.
    virtual bool fullScreenAdShowing() const = 0;

    static AdService* Instance();
    static void SetInstance(AdService* service);
};

}  // namespace services
