/*
 * Forwards each ad request through one helper, which looks the ad service up anew on every call,
 * does nothing when there is none and turns a thrown std::exception into a log line. The two
 * queries at the end return a value, so they ask the instance directly.
 */
#include "mission/AdCalls.h"

#include "platform/engine/Engine.h"
#include "platform/services/AdService.h"

namespace mission::AdCalls {

namespace {

// `op` serves only the log text. Exceptions not derived from std::exception still reach the
// caller.
template <class F>
void Call(const char* op, F&& f) {
    services::AdService* ads = services::AdService::Instance();
    if (!ads) return;
    try {
        f(*ads);
    } catch (const std::exception& ex) {
        // The ad layer's own fault stays with it; the mission step goes on.
        engine::LogError(std::string("ad layer ") + op + ": " + ex.what());
    }
}

}  // namespace

void ShowTopBanner() {
    Call("ShowTopBanner", [](services::AdService& a) { a.ShowTopBanner(); });
}
void HideTopBanner() {
    Call("HideTopBanner", [](services::AdService& a) { a.HideTopBanner(); });
}
void ShowNativeBanner() {
    Call("ShowNativeBanner", [](services::AdService& a) { a.ShowNativeBanner(); });
}
void HideNativeBanner() {
    Call("HideNativeBanner", [](services::AdService& a) { a.HideNativeBanner(); });
}
void ShowAdmobInterstial() {
    Call("ShowAdmobInterstial", [](services::AdService& a) { a.ShowAdmobInterstial(); });
}
void ShowAdmobRewardedVideo() {
    Call("ShowAdmobRewardedVideo", [](services::AdService& a) { a.ShowAdmobRewardedVideo(); });
}
bool FullScreenAdShowing() {
    // With no ad layer the answer is false, so the back key stays with the game.
    auto* ads = services::AdService::Instance();
    return ads && ads->fullScreenAdShowing();
}

bool Available() { return services::AdService::Instance() != nullptr; }

}  // namespace mission::AdCalls
