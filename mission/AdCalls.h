#pragma once
// The mission's door to the ad layer. Every call goes to the ad layer's single instance when one
// exists; a scene started on its own has none, and then the call does nothing, so a missing ad
// layer never cuts a mission step short.
#include <string>

namespace mission::AdCalls {

void ShowTopBanner();
void HideTopBanner();
void ShowNativeBanner();
void HideNativeBanner();
void ShowAdmobInterstial();
void ShowAdmobRewardedVideo();

// Whether a full-screen ad (interstitial or video) shows now: the back key is then the ad's.
bool FullScreenAdShowing();

// Whether an ad layer is present (for tests and the log).
bool Available();

}  // namespace mission::AdCalls
