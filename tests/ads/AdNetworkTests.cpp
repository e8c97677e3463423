// The offline network on its own: events on the worker thread after the latency, fill, refusals
// without ids, a video's reward, and the settings it reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "AdLayerScene.h"
#include "platform/services/AdSettings.h"

namespace adstest {

using services::AdEvent;
using services::AdEventKind;
using services::AdNetwork;
using services::AdUnit;

// Records events with the thread they arrived on.
struct Recorder {
    // The callback holds this lock for all three pushes, so the vectors stay equally long and
    // index i describes one event in each. The tests read messages and threads without it, but
    // after Advance has waited for the worker.
    std::mutex m;
    std::vector<AdEventKind> kinds;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
    void Watch(AdUnit& ad) {
        // The handlers keep a pointer to this recorder, so it must stay in place while the ad can
        // still report.
        for (auto k : {AdEventKind::Loaded, AdEventKind::FailedToLoad, AdEventKind::Opening, AdEventKind::Closed,
                       AdEventKind::FailedToShow, AdEventKind::EarnedReward})
            ad.On(k, [this](const AdEvent& e) {
                std::lock_guard lock(m);
                kinds.push_back(e.kind);
                // The text is kept beside the kind because error codes and messages show up
                // nowhere else in the recorder.
                messages.push_back(e.ToString());
                threads.push_back(std::this_thread::get_id());
            });
    }
    // Returns a copy made under the lock, so a comparison cannot race with a push from the worker.
    std::vector<AdEventKind> Kinds() {
        std::lock_guard lock(m);
        return kinds;
    }
};

// Moves the network's clock, then blocks until the worker has delivered what fell due, so a check
// on the next line needs no sleep. With 0 seconds it flushes the events that Show and Close queue
// without letting time pass.
void Advance(AdNetwork& n, double seconds) {
    n.AdvanceClock(seconds);
    n.WaitForDeliveries();
}

// The clock moves every frame; the worker must sleep through frames where nothing falls due and
// still deliver on time when something does.
TEST(AdNetworkTest, TheWorkerWakesOnlyWhenAJobIsDue) {
    auto np = std::make_shared<AdNetwork>(TestSettings());
    AdNetwork& n = *np;
    auto ad = n.CreateInterstitial("test-interstitial");
    Recorder r;
    r.Watch(*ad);
    Advance(n, 1);
    // The baseline is read after a first advance, which keeps wake-ups from the network's start
    // out of the difference.
    const std::uint64_t idle = n.wakeups();
    // No load has been asked for yet, so these 40 steps (about 0.67 s of network time) have
    // nothing to deliver.
    for (int i = 0; i < 40; ++i) {
        Advance(n, 1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // time for a woken worker to look
    }
    EXPECT_LE(n.wakeups() - idle, 3u);  // a spurious wake-up or so is the system's, not ours
    ad->Load({});
    const double latency = n.settings().latency;
    // Half the latency is 0.1 s, too early for the load. The full latency added next brings the
    // total to 0.3 s, past the 0.2 s at which it falls due.
    Advance(n, latency * 0.5);
    EXPECT_TRUE(r.Kinds().empty());
    Advance(n, latency);
    ASSERT_FALSE(r.Kinds().empty());
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdNetworkTest, EventsArriveOnTheWorkerAfterTheLatency) {
    auto np = std::make_shared<AdNetwork>(TestSettings());
    AdNetwork& n = *np;
    auto ad = n.CreateInterstitial("test-interstitial");
    Recorder r;
    r.Watch(*ad);
    ad->Load({});
    // Two steps of 0.1 s bracket the 0.2 s latency: nothing after the first, Loaded after the
    // second. The second lands exactly on the due time, so a job must count as due when the clock
    // reaches it.
    Advance(n, 0.1);
    EXPECT_TRUE(r.Kinds().empty());
    EXPECT_FALSE(ad->IsLoaded());
    Advance(n, 0.1);
    ASSERT_EQ(r.Kinds(), std::vector<AdEventKind>{AdEventKind::Loaded});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(r.threads[0], n.workerThread());
    EXPECT_NE(r.threads[0], std::this_thread::get_id());

    ad->Show();
    // Show takes hold on the calling thread: the network names the ad before the test waits for
    // any delivery.
    EXPECT_EQ(n.showing(), ad);
    ad->Show();  // a second show of the same ad fails, as it is no longer loaded
    ad->Close();
    // No time needs to pass, since show and close events carry no latency. They arrive in the
    // order of the three calls above.
    Advance(n, 0);
    EXPECT_EQ(r.Kinds(), (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::FailedToShow,
                                                   AdEventKind::Closed}));
    EXPECT_EQ(n.showing(), nullptr);
    ad->Show();  // shown once already
    Advance(n, 0);
    EXPECT_EQ(r.messages.back(), "Code: 4, Message: The ad has already been shown");
}

TEST(AdNetworkTest, FillRateZeroFailsEveryLoadAndDestroyedAdsStaySilent) {
    auto s = TestSettings();
    s.fillRate = 0;
    auto np = std::make_shared<AdNetwork>(s);
    AdNetwork& n = *np;
    auto ad = n.CreateBanner("b", services::AdSize::Banner(), services::AdPosition::Top);
    auto gone = n.CreateBanner("c", services::AdSize::Banner(), services::AdPosition::Top);
    Recorder r, silent;
    r.Watch(*ad);
    silent.Watch(*gone);
    ad->Load({});
    gone->Load({});
    // The destroy comes while the load's answer is still pending, so this covers a job already
    // queued and not just a load asked for later.
    gone->Destroy();
    Advance(n, 1);
    // With a fill rate of 0 the answer is a failure, delivered once; the network does not try
    // again by itself.
    ASSERT_EQ(r.Kinds(), std::vector<AdEventKind>{AdEventKind::FailedToLoad});
    EXPECT_EQ(r.messages[0], "Code: 3, Message: No fill");
    EXPECT_TRUE(silent.Kinds().empty());
}

TEST(AdNetworkTest, RewardedVideoEarnsOnlyWhenPlayedToTheEnd) {
    auto np = std::make_shared<AdNetwork>(TestSettings());
    AdNetwork& n = *np;
    // Both passes share one network, so the second starts with the clock at 1.2 s. Remaining time
    // must therefore count from the ad's own Show.
    for (bool watchToEnd : {true, false}) {
        auto ad = n.CreateRewardedVideo("v");
        Recorder r;
        r.Watch(*ad);
        ad->Load({});
        Advance(n, 0.2);
        ad->Show();
        Advance(n, 0.5);
        EXPECT_NEAR(ad->remainingSeconds(), 0.5, 1e-9);
        // The video lasts 1 s: 0.5 s has played, and another 0.5 s reaches the end exactly.
        // Without this step the close comes halfway and no reward may appear.
        if (watchToEnd) Advance(n, 0.5);
        ad->Close();
        Advance(n, 0);
        std::vector<AdEventKind> expected{AdEventKind::Loaded, AdEventKind::Opening};
        // The reward belongs to the end of playback, not to the close, so it has to come before
        // Closed.
        if (watchToEnd) expected.push_back(AdEventKind::EarnedReward);
        expected.push_back(AdEventKind::Closed);
        EXPECT_EQ(r.Kinds(), expected) << "watched to the end: " << watchToEnd;
    }
}

TEST(AdNetworkTest, WithoutIdsLoadsAreRefusedAndSayWhyOncePerPlacement) {
    LogCapture log;
    auto s = TestSettings();
    s.applicationId.clear();
    auto np = std::make_shared<AdNetwork>(s);
    AdNetwork& n = *np;
    auto top = n.CreateBanner("b", services::AdSize::Banner(), services::AdPosition::Top);
    auto rect = n.CreateBanner("r", services::AdSize::MediumRectangle(), services::AdPosition::Custom, 0, 52);
    Recorder r;
    r.Watch(*top);
    // Three loads on two placements make six refusals but two warnings, one for each placement.
    for (int i = 0; i < 3; ++i) {
        top->Load({});
        rect->Load({});
    }
    Advance(n, 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "the 320 x 50 banner will not load: no application id is set"));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "the 300 x 250 banner will not load: no application id is set"));
    // Every refused load of the watched banner still reports a failure event; it is the warning
    // that is limited to once.
    EXPECT_EQ(r.Kinds().size(), 3u);
    EXPECT_EQ(r.messages[0], "Code: 1, Message: Invalid request: no application id is set");

    // This network has its application id, so the refusal gets past that check and names the ad
    // unit id instead. The warning is expected as soon as Load returns, without moving the clock.
    auto withApp = std::make_shared<AdNetwork>(TestSettings());
    auto noUnit = withApp->CreateInterstitial("");
    noUnit->Load({});
    EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "the interstitial will not load: no ad unit id is set"));
}

TEST(AdNetworkTest, InitializationReportsTheAdapterReadyOnlyWithAnApplicationId) {
    for (bool withApp : {true, false}) {
        auto s = TestSettings();
        if (!withApp) s.applicationId.clear();
        auto np = std::make_shared<AdNetwork>(s);
        AdNetwork& n = *np;
        // Starting at -1 keeps a callback that never ran distinct from "not ready", which is 0. It
        // is atomic because the callback may run on the network's thread.
        std::atomic<int> ready{-1};
        n.Initialize([&](const AdNetwork::Adapters& a) { ready = a.at("OfflineTestNetwork") ? 1 : 0; });
        n.WaitForDeliveries();
        EXPECT_EQ(ready, withApp ? 1 : 0);
    }
}

TEST(AdSettingsTest, JsonSettingsAreCheckedFieldByField) {
    struct Case {
        const char* text;
        bool reads;
        const char* error;  // substring of the one error expected, or nullptr
    };
    const Case cases[] = {
        {R"({"applicationId": "app", "banner": "b", "fillRate": 0.5, "latency": 2, "seed": 7})", true, nullptr},
        {R"({"fillRate": 1.5})", true, "fillRate must be a number from"},
        {R"({"banner": 12})", true, "banner must be a string"},
        {R"({"latency": "soon"})", true, "latency must be a number"},
        {R"({"seed": -1})", true, "seed must be a whole number"},
        {R"([1, 2])", false, "not a JSON object"},
        {R"({"banner": )", false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        services::AdSettings s;
        // The result says whether the text was a JSON object at all. A bad field is logged and
        // skipped while the call still returns true, as with a fillRate of 1.5.
        EXPECT_EQ(services::AdSettings::ApplyJson(s, c.text, "ads.json"), c.reads) << c.text;
        EXPECT_EQ(log.CountLevel(LogLevel::Error), c.error ? 1 : 0) << c.text;
        if (c.error) {
            EXPECT_TRUE(log.HasSubstring(LogLevel::Error, c.error)) << c.text;
        }
        // Just the first row expects no error, so its values are written out here. A new row
        // without an error would have to carry the same values.
        if (!c.error) {
            EXPECT_EQ(s.applicationId, "app");
            EXPECT_EQ(s.bannerId, "b");
            EXPECT_EQ(s.fillRate, 0.5);
            EXPECT_EQ(s.latency, 2);
            EXPECT_EQ(s.seed, 7u);
        } else {
            EXPECT_EQ(s.fillRate, 1.0) << "a bad value keeps the default";
        }
    }
    // No ids are given in code.
    services::AdSettings none;
    EXPECT_TRUE(none.applicationId.empty() && none.bannerId.empty() && none.rectangleId.empty() &&
                none.interstitialId.empty() && none.rewardedVideoId.empty());
}

TEST(AdSettingsTest, TheEnvironmentWinsOverTheDataFolderFile) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("ads-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir / "ads.json") << R"({"applicationId": "file-app", "banner": "file-banner", "latency": 1.5})";
    ::setenv("LONGSHOT_AD_BANNER_ID", "env-banner", 1);
    ::setenv("LONGSHOT_AD_LATENCY", "soon", 1);
    LogCapture log;
    services::AdSettings s = services::AdSettings::Load(dir.string());
    ::unsetenv("LONGSHOT_AD_BANNER_ID");
    ::unsetenv("LONGSHOT_AD_LATENCY");
    // Variables and folder are removed before the checks, so a failed one leaves nothing behind
    // for later tests.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s.applicationId, "file-app");
    EXPECT_EQ(s.bannerId, "env-banner");
    EXPECT_EQ(s.latency, 1.5) << "an unreadable environment value keeps the file's";
    EXPECT_TRUE(log.Has(LogLevel::Error, "Ad settings (LONGSHOT_AD_LATENCY): not a number"));
    // A machine that sets this id in its own environment would rightly get it back, so the check
    // is skipped there.
    if (!std::getenv("LONGSHOT_AD_APP_ID")) {
        EXPECT_TRUE(services::AdSettings::Load("").applicationId.empty()) << "no folder, no environment: no ids";
    }
}

}  // namespace adstest
