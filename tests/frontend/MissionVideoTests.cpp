// The mission's skip offer: its follow-up controls appear only once the video has closed.
#include "FrontendScene.h"
#include "mission/watchvideo.h"

namespace frontendtest {

// The component follows the ad service from frame to frame: an ad seen showing and then gone means
// the video has closed, and the earned flag picks which control appears. Each outcome runs in a
// fresh engine.
TEST(MissionSkipOffer, FollowUpAppearsAfterTheVideoClosesAndMatchesItsOutcome) {
    EnsureComponentType<mission::watchvideo>();
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned);
        Engine e;
        FakeAds ads;
        services::AdService::SetInstance(&ads);
        GameObject& popup = e.CreateObject("FailWithSkipPopUp");
        GameObject& skip = e.CreateObject("Skip", &popup.transform());
        GameObject& retry = e.CreateObject("Retry", &popup.transform());
        skip.SetActive(false);
        retry.SetActive(false);
        auto v = e.CreateObject("GameManager").AddComponent<mission::watchvideo>();
        v->watchedControl = skip.ref();
        v->notWatchedControl = retry.ref();
        // A frame with no ad first, so the component has seen the idle state before the video
        // starts.
        e.Frame(0.02f);
        ads.showing = true;
        e.Frame(0.02f);
        EXPECT_FALSE(skip.activeSelf() || retry.activeSelf());
        // The outcome is set before the ad closes, because it is read in the frame that notices
        // the closing.
        ads.earned = earned;
        ads.showing = false;
        e.Frame(0.02f);
        EXPECT_EQ(skip.activeSelf(), earned);
        EXPECT_EQ(retry.activeSelf(), !earned);
        // An ad while the offer is closed brings nothing up.
        skip.SetActive(false);
        retry.SetActive(false);
        popup.SetActive(false);
        ads.showing = true;
        e.Frame(0.02f);
        ads.showing = false;
        e.Frame(0.02f);
        EXPECT_FALSE(skip.activeSelf() || retry.activeSelf());
        // The fake is a local declared after the engine, so it is destroyed first; the service
        // must let go of it before that.
        services::AdService::SetInstance(nullptr);
    }
}

}  // namespace frontendtest
