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

// The failure popup's video control with no video to show: the offer's line says so after a
// moment (the popup pauses the game: real time); a video that comes up leaves the line alone.
TEST(MissionSkipOffer, APressThatBringsNoVideoIsToldOnTheOffersLine) {
    EnsureComponentType<mission::watchvideo>();
    EnsureComponentType<ui::Text>();
    struct Case {
        const char* what;
        bool adLayer;
        bool videoComesUp;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{{"no video loaded", true, false, "mission.no_video"},
                                           {"no ad layer", false, false, "mission.no_video"},
                                           {"the video comes up", true, true, "mission.skip_offer"}}) {
        SCOPED_TRACE(c.what);
        Engine e;
        FakeAds ads;
        services::AdService::SetInstance(c.adLayer ? &ads : nullptr);
        GameObject& popup = e.CreateObject("FailWithSkipPopUp");
        GameObject& skip = e.CreateObject("Skip", &popup.transform());
        GameObject& retry = e.CreateObject("Retry", &popup.transform());
        auto offer = e.CreateObject("Offer", &popup.transform()).AddComponent<ui::Text>();
        offer->SetKey("mission.skip_offer");
        skip.SetActive(false);
        retry.SetActive(false);
        auto v = e.CreateObject("GameManager").AddComponent<mission::watchvideo>();
        v->watchedControl = skip.ref();
        v->notWatchedControl = retry.ref();
        v->offerLine = offer;
        e.Frame(0.02f);
        e.time.Pause();  // as the failure popup has it
        v->watchVideo();
        for (int f = 0; f < 30; ++f) e.Frame(0.02f);
        EXPECT_EQ(offer->key, "mission.skip_offer");  // a moment for the video to come up
        ads.showing = c.videoComesUp;
        for (int f = 0; f < 30; ++f) e.Frame(0.02f);
        EXPECT_EQ(offer->key, c.line);
        services::AdService::SetInstance(nullptr);
    }
}

}  // namespace frontendtest
