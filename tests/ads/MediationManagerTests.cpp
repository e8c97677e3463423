// The ad layer over the offline network: one instance, the start-up order, shows and reloads,
// the rewarded video's events and reward, the hand-over to the main thread, time suspension and
// the test ads' own controls.
#include <climits>

#include "AdLayerScene.h"
#include "rules/Quests.h"

namespace adstest {

TEST_F(AdLayerScene, ADuplicateDestroysItselfAndTheFirstStaysTheInstance) {
    GameObject& first = AddLayer();
    // Refs are kept because they can still be asked alive() after the object is gone, when a plain
    // reference would dangle.
    auto firstRef = first.ref();
    MediationManager* firstLayer = MediationManager::Instance.get();
    // No frame has run yet: the instance and the service are set while the component is being
    // added.
    ASSERT_NE(firstLayer, nullptr);
    EXPECT_EQ(services::AdService::Instance(), firstLayer);
    auto other = e->CreateObject("Other").ref();
    auto copy = AddLayer().ref();
    Frames(2);
    EXPECT_FALSE(copy.alive());
    EXPECT_TRUE(firstRef.alive());
    EXPECT_TRUE(other.alive()) << "a duplicate destroys only itself";
    EXPECT_EQ(MediationManager::Instance.get(), firstLayer);
    EXPECT_EQ(services::AdService::Instance(), firstLayer);
    // The duplicate never asked the network for anything: one set of start-up loads.
    Frames(10);
    // Twelve frames of 0.05 s make 0.6 s, three times the load latency, so a second set of loads
    // would have been logged by now.
    EXPECT_EQ(Count("HandleRewardedAdLoaded event received"), 1);

    // Destroying the real instance must clear both global pointers, or later callers would reach a
    // dead layer.
    e->Destroy(first);
    Frames(1);
    EXPECT_FALSE(MediationManager::Instance);
    EXPECT_EQ(services::AdService::Instance(), nullptr);
}

TEST_F(AdLayerScene, ThePrefabSurvivesLoadsAloneAndTheMenuAgainMakesNoSecondLayer) {
    // The menu scene builds the layer on every load, so coming back to it creates a duplicate that
    // has to remove itself while the first one lives on.
    e->scenes.Register("MainMenu", [](Engine& en) {
        en.CreateObject("Menu");
        SceneLoader(en, "AdLayer.json").BuildPrefab("AdLayer", nullptr);
    });
    e->scenes.Register("InAppPurchase", [](Engine& en) { en.CreateObject("Shop"); });
    ASSERT_TRUE(EngineInternal::LoadNow(*e, "MainMenu"));
    // Six frames are 0.3 s, enough for the 0.2 s load, so the banner can appear as soon as it is
    // shown.
    Frames(6);
    MediationManager* first = MediationManager::Instance.get();
    ASSERT_NE(first, nullptr);
    first->ShowTopBanner();
    Frames(1);
    ASSERT_TRUE(e->Find("AdLayer/TopBanner"));
    // Leaving, returning and leaving again covers both cases: a scene without a layer of its own,
    // and the menu building a second one.
    for (const char* next : {"InAppPurchase", "MainMenu", "InAppPurchase"}) {
        e->scenes.LoadScene(next);
        Frames(2);
        EXPECT_EQ(MediationManager::Instance.get(), first) << next;
        EXPECT_EQ(e->FindByComponentType("MediationManager").size(), 1u) << next;
        EXPECT_TRUE(e->Find("AdLayer/TopBanner")) << "a shown banner stays on screen across loads: " << next;
        EXPECT_EQ(e->Find("Menu") != nullptr, std::string(next) == "MainMenu") << "nothing else is kept";
    }
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0);
}

TEST_F(AdLayerScene, StartInitialisesAndLoadsThePlacementsInOrder) {
    AddLayer();
    // The rewarded video reports last, so once its line is in the log the earlier ones are there
    // to compare.
    EXPECT_TRUE(FramesUntil([&] { return Count("HandleRewardedAdLoaded event received") == 1; }));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Adapter: OfflineTestNetwork is initialized."));
    // Three lines for four placements: the rectangle loads as well but adds no handler line to
    // this list.
    EXPECT_EQ(HandlerLines(), (std::vector<std::string>{"HandleAdLoaded event received",  // top banner
                                                        "HandleAdLoaded event received",  // interstitial
                                                        "HandleRewardedAdLoaded event received"}));
    auto& l = layer();
    EXPECT_EQ(l.bannerView->size(), services::AdSize::Banner());
    EXPECT_EQ(l.bannerView->position(), services::AdPosition::Top);
    EXPECT_EQ(l.nativebannerView->size(), services::AdSize::MediumRectangle());
    EXPECT_EQ(l.nativebannerView->x(), 0);
    EXPECT_EQ(l.nativebannerView->y(), 52);
    EXPECT_EQ(l.interstitial_Id, "test-interstitial") << "ids left empty come from the settings";
    EXPECT_FALSE(l.bannerView->visible()) << "banners load hidden";
}

TEST_F(AdLayerScene, BannersOnlyChangeVisibilityAndShowOnceLoaded) {
    AddLayer();
    Frames(1);  // Start: the loads begin
    auto& l = layer();
    auto rect = l.nativebannerView;
    // Both shows are asked for before the loads finish. The request is remembered: the views
    // appear later without a second call.
    l.ShowTopBanner();
    l.ShowNativeBanner();
    Frames(1);
    // FindPath is used because the view exists but is inactive; Find gives nothing for a hidden
    // view, which the checks below rely on.
    EXPECT_FALSE(e->FindPath("AdLayer/TopBanner")->activeSelf()) << "nothing to draw before the load";
    Frames(5);
    EXPECT_TRUE(e->Find("AdLayer/TopBanner"));
    EXPECT_TRUE(e->Find("AdLayer/Rectangle"));
    // Hide, show and hide within one frame: the last call decides, and none of them may replace
    // the loaded ad.
    l.HideNativeBanner();
    l.ShowNativeBanner();
    l.HideNativeBanner();
    Frames(1);
    EXPECT_EQ(l.nativebannerView, rect) << "the rectangle is never reloaded";
    EXPECT_FALSE(e->Find("AdLayer/Rectangle"));
    EXPECT_TRUE(e->Find("AdLayer/TopBanner"));
    // A click on the test banner opens its page and comes back.
    EXPECT_TRUE(Click("AdLayer/TopBanner"));
    Frames(1);
    // One click gives both events, as a test banner opens and closes its page without a further
    // press.
    EXPECT_EQ(Count("HandleAdOpened event received"), 1);
    EXPECT_EQ(Count("HandleAdClosed event received"), 1);
}

TEST_F(AdLayerScene, InterstitialShowsSuspendsTimeAndReloadsAfterItCloses) {
    AddLayer();
    auto& l = layer();
    Frames(6);
    ASSERT_TRUE(l.interstitial->IsLoaded());
    // This copy still reaches the first ad after the layer has replaced it, for the identity and
    // state checks below.
    auto shown = l.interstitial;
    e->time.Pause();  // the pause and the suspension are separate
    l.ShowAdmobInterstial();
    EXPECT_TRUE(l.fullScreenAdShowing());
    EXPECT_TRUE(e->time.suspended());
    // Ending the pause while the ad is up leaves the suspension as the one thing that can hold the
    // clock still.
    e->time.Resume();
    double before = e->time.timeAsDouble();
    // Three frames would add 0.15 s of game time if the clock ran. The comparison is exact because
    // nothing at all may be added.
    Frames(3);
    EXPECT_EQ(e->time.timeAsDouble(), before) << "game time stands still under a full-screen ad";
    EXPECT_FLOAT_EQ(e->time.timeScale(), 1.0f) << "the scale reads as the game set it";
    EXPECT_TRUE(e->Find("AdLayer/Interstitial/Close"));
    EXPECT_EQ(Count("HandleAdOpened event received"), 1);

    l.ShowAdmobInterstial();
    l.ShowAdmobRewardedVideo();
    EXPECT_EQ(Count("ShowAdmobInterstial: a full-screen ad is showing; this request is ignored"), 1);
    EXPECT_EQ(Count("ShowAdmobRewardedVideo: a full-screen ad is showing; this request is ignored"), 1);
    // A request during a show must leave the current ad alone, unlike a request with nothing
    // loaded, which replaces the pending one.
    EXPECT_EQ(l.interstitial, shown);

    EXPECT_TRUE(Click("AdLayer/Interstitial/Close"));
    // The click closes the ad, but the layer handles the event when the next frame drains it.
    // Reload, destruction and the end of the suspension follow from that.
    Frames(1);
    EXPECT_EQ(Count("HandleAdClosed event received"), 1);
    EXPECT_FALSE(l.fullScreenAdShowing());
    EXPECT_FALSE(e->time.suspended());
    EXPECT_NE(l.interstitial, shown) << "a closed interstitial is replaced by a new load";
    EXPECT_EQ(shown->state(), services::AdUnit::State::Destroyed);
    Frames(2);
    EXPECT_GT(e->time.timeAsDouble(), before);
    EXPECT_FALSE(e->Find("AdLayer/Interstitial"));
}

TEST_F(AdLayerScene, ConsecutiveInterstitialShowsWhileNothingLoadedEachRestartTheLoad) {
    AddLayer();
    Frames(1);
    auto& l = layer();
    std::vector<services::AdUnit*> seen;
    for (int i = 0; i < 6; ++i) {  // 6 frames of 0.05 s: longer than the 0.2 s latency in all
        auto pending = l.interstitial;
        // Nothing is loaded, so the request shows nothing, destroys the pending ad and starts a
        // new load with its full latency ahead.
        l.ShowAdmobInterstial();
        EXPECT_NE(l.interstitial, pending);
        EXPECT_EQ(pending->state(), services::AdUnit::State::Destroyed);
        EXPECT_FALSE(l.fullScreenAdShowing());
        Frames(1);
    }
    EXPECT_EQ(Count("HandleAdLoaded event received"), 1) << "only the top banner has loaded";
    // The last restart had one frame in the loop; four more bring it to 0.25 s, past the 0.2 s
    // latency, so this load is the one that completes.
    Frames(4);
    EXPECT_EQ(Count("HandleAdLoaded event received"), 2);
    EXPECT_TRUE(l.interstitial->IsLoaded());
}

TEST_F(AdLayerScene, FailedInterstitialLoadsRetryWithAGrowingDelayAndAShowLoadsAtOnce) {
    // SetUp has already built an engine whose loads succeed. It is taken down by hand before Build
    // puts up another with a fill rate of 0.
    TearDown();
    auto s = TestSettings();
    s.fillRate = 0;
    Build(s);
    // A longer frame than the 0.2 s latency lets a load settle quickly, and a 2 s delay takes 8
    // frames instead of 40.
    dt = 0.25f;
    AddLayer();
    auto& l = layer();
    auto failures = [&] {
        return Count("HandleFailedToReceiveAd event received with message: Code: 3, Message: No fill");
    };
    // The banner's failure is logged too, once; the interstitial's come after 2, 4, 8 s.
    EXPECT_TRUE(FramesUntil([&] { return failures() == 2; }, 4));
    // The 0.3 s tolerance leaves room for one 0.25 s frame between the failure and this reading.
    EXPECT_NEAR(*l.interstitialRetryIn(), 2.0, 0.3);
    // Twelve frames are 3 s, which covers the 2 s delay and the retried load's latency.
    EXPECT_TRUE(FramesUntil([&] { return failures() == 3; }, 12));
    EXPECT_NEAR(*l.interstitialRetryIn(), 4.0, 0.3);
    // A show request loads now rather than waiting out the delay.
    auto pending = l.interstitial;
    l.ShowAdmobInterstial();
    EXPECT_NE(l.interstitial, pending);
    // With a load under way there is no retry to wait for; a leftover timer would start a second
    // load over this one.
    EXPECT_FALSE(l.interstitialRetryIn());
    EXPECT_TRUE(FramesUntil([&] { return failures() == 4; }, 3));
    // The load started by the show also counts as a failure, so the delay goes from 4 to 8 s
    // rather than back to 2.
    EXPECT_NEAR(*l.interstitialRetryIn(), 8.0, 0.3);
    // The delay stops growing at a minute.
    for (int i = 0; i < 6; ++i) l.HandleOnAdFailedToLoad(0, services::AdEvent(services::AdEventKind::FailedToLoad));
    // Doubling on from 8 s gives 16 and 32, and the next step, 64, is held at 60. Six calls go
    // well past that point.
    EXPECT_EQ(l.interstitialRetryDelay(), 60);
}

TEST_F(AdLayerScene, RewardedVideoEventsInOrderPayTheRewardOnTheMainThread) {
    AddLayer();
    auto& l = layer();
    Frames(6);
    e->prefs.SetInt("Reward", 1);
    e->prefs.SetInt("TotalScore", 40);
    auto shown = l.rewardedAd;
    // Drops the start-up lines, so the lists below begin with this show.
    log->Clear();
    l.ShowAdmobRewardedVideo();
    EXPECT_TRUE(e->time.suspended());
    Frames(1);
    EXPECT_EQ(HandlerLines(), std::vector<std::string>{"HandleRewardedAdOpening event received"});
    auto preloaded = l.rewardedAd;
    EXPECT_NE(preloaded, shown) << "opening preloads the next video";
    EXPECT_TRUE(e->Find("AdLayer/RewardedVideo/Countdown"));
    EXPECT_TRUE(e->Find("AdLayer/RewardedVideo/Skip"));
    EXPECT_FALSE(e->Find("AdLayer/RewardedVideo/Close")) << "the close control waits for the reward";

    // The network reaches the end of the video on its worker; nothing is paid until the frame drains.
    network->AdvanceClock(5);
    network->WaitForDeliveries();
    // The worker has delivered, yet the saved coins are untouched: the payment waits for the main
    // thread's next frame.
    EXPECT_EQ(e->prefs.GetInt("TotalScore"), 40);
    Frames(1);
    // Reward 1 pays 100 coins, 40 + 100 = 140, and is then set to 0 so the next video does not pay
    // the same reward again.
    EXPECT_EQ(e->prefs.GetInt("TotalScore"), 140);
    EXPECT_EQ(e->prefs.GetInt("Reward"), 0);
    EXPECT_TRUE(e->Find("AdLayer/RewardedVideo/Close"));
    EXPECT_FALSE(l.lastVideoEarned()) << "not before the video closes";

    EXPECT_TRUE(Click("AdLayer/RewardedVideo/Close"));
    Frames(1);
    EXPECT_EQ(HandlerLines(), (std::vector<std::string>{"HandleRewardedAdOpening event received",
                                                        "HandleRewardedAdLoaded event received",  // the preload
                                                        "HandleRewardedAdClosed event received"}));
    EXPECT_TRUE(l.lastVideoEarned());
    EXPECT_FALSE(e->time.suspended());
    EXPECT_NE(l.rewardedAd, preloaded) << "closing replaces the video once more";
    // A dropped preload stays alive and can still report its load, so a Loaded line need not
    // belong to the current ad.
    EXPECT_NE(preloaded->state(), services::AdUnit::State::Destroyed) << "the dropped one is not destroyed";
    Frames(6);
    // The two are the preload made on opening and the replacement made on closing; the first
    // video's own line was cleared above.
    EXPECT_EQ(Count("HandleRewardedAdLoaded event received"), 2) << "both replacements still report";
}

TEST_F(AdLayerScene, AVideoSkippedBeforeItsEndKeepsRewardForTheNextOne) {
    AddLayer();
    auto& l = layer();
    Frames(6);
    e->prefs.SetInt("Reward", 1);
    e->prefs.SetInt("SavedQuest", 3);
    l.ShowAdmobRewardedVideo();
    // Two frames play 0.1 s of the 1 s video, well short of the reward.
    Frames(2);
    EXPECT_TRUE(Click("AdLayer/RewardedVideo/Skip"));
    Frames(1);
    EXPECT_FALSE(l.lastVideoEarned());
    EXPECT_EQ(e->prefs.GetInt("Reward"), 1);
    EXPECT_EQ(e->prefs.GetInt("TotalScore"), 0);
    // The next video, from anywhere, pays the coins.
    ASSERT_TRUE(FramesUntil([&] { return l.rewardedAd->IsLoaded(); }));
    l.ShowAdmobRewardedVideo();
    // The close control appears once the reward is earned, so waiting for it plays the video to
    // its end.
    ASSERT_TRUE(FramesUntil([&] { return e->Find("AdLayer/RewardedVideo/Close") != nullptr; }));
    EXPECT_TRUE(Click("AdLayer/RewardedVideo/Close"));
    Frames(1);
    EXPECT_TRUE(l.lastVideoEarned());
    EXPECT_EQ(e->prefs.GetInt("TotalScore"), 100);
    EXPECT_EQ(e->prefs.GetInt("SavedQuest"), 3);
}

TEST_F(AdLayerScene, TheRewardPaysCoinsOrRaisesProgressUpToTheLastQuest) {
    AddLayer();
    struct Case {
        int reward;  // -1: no key
        int coins, quest;
        int coinsAfter, questAfter, rewardAfter;
    };
    // Reward 1 pays 100 coins and is cleared. A missing key, 0 and 2 raise the quest by one
    // instead, no further than kLastQuest, and leave the key as it was. In the last row INT_MAX -
    // 50 + 100 would overflow, so the coins stop at INT_MAX.
    const Case cases[] = {
        {1, 50, 4, 150, 4, 0},
        {-1, 0, rules::kLastQuest - 1, 0, rules::kLastQuest, -1},
        {0, 0, rules::kLastQuest, 0, rules::kLastQuest, 0},
        {2, 0, 0, 0, 1, 2},
        {1, INT_MAX - 50, 0, INT_MAX, 0, 0},  // coins saturate
    };
    for (const Case& c : cases) {
        // Without this a Reward saved by the row before would remain in the row that needs the key
        // to be missing.
        e->prefs.DeleteAll();
        if (c.reward >= 0) e->prefs.SetInt("Reward", c.reward);
        e->prefs.SetInt("TotalScore", c.coins);
        e->prefs.SetInt("SavedQuest", c.quest);
        layer().HandleUserEarnedReward(0, services::AdEvent::Earned());
        EXPECT_EQ(e->prefs.GetInt("TotalScore"), c.coinsAfter) << "reward " << c.reward << " quest " << c.quest;
        EXPECT_EQ(e->prefs.GetInt("SavedQuest"), c.questAfter) << "reward " << c.reward << " quest " << c.quest;
        // Presence is checked separately, since GetInt reads 0 for a number that was never saved.
        EXPECT_EQ(e->prefs.HasKey("Reward"), c.rewardAfter >= 0);
        if (c.rewardAfter >= 0) {
            EXPECT_EQ(e->prefs.GetInt("Reward"), c.rewardAfter);
        }
    }
}

TEST_F(AdLayerScene, EscapeClosesAFullScreenAdOnlyWhenPressedWhileItShows) {
    AddLayer();
    auto& l = layer();
    Frames(6);
    e->input.InjectKey(Key::Escape, true);  // held since before the ad
    // This frame takes in the press before the ad exists, so afterwards the key is merely held.
    Frames(1);
    l.ShowAdmobInterstial();
    e->input.InjectKey(Key::Escape, false);
    Frames(2);
    EXPECT_TRUE(l.fullScreenAdShowing()) << "the press that opened the ad's screen does not close it";
    // A fresh press while the ad is up is what closes it, and the close is reported once.
    e->input.InjectKey(Key::Escape, true);
    Frames(1);
    e->input.InjectKey(Key::Escape, false);
    Frames(2);
    EXPECT_FALSE(l.fullScreenAdShowing());
    EXPECT_EQ(Count("HandleAdClosed event received"), 1);
}

TEST_F(AdLayerScene, ThePressThatOpensAnAdInItsOwnFrameDoesNotCloseIt) {
    AddLayer();
    auto& l = layer();
    Frames(6);
    // The exit screen's press: down in the very frame the interstitial comes up.
    e->input.InjectKey(Key::Escape, true);
    l.ShowAdmobInterstial();
    ASSERT_TRUE(l.fullScreenAdShowing());
    // No frame ran between the press and the show, so this one sees a new press with the ad
    // already up. A check for a new press alone would close the ad here.
    Frames(1);
    e->input.InjectKey(Key::Escape, false);
    Frames(2);
    EXPECT_TRUE(l.fullScreenAdShowing());
    e->input.InjectKey(Key::Escape, true);
    Frames(1);
    e->input.InjectKey(Key::Escape, false);
    Frames(2);
    EXPECT_FALSE(l.fullScreenAdShowing());
}

TEST_F(AdLayerScene, WithoutSettingsNothingLoadsAndEachPlacementSaysWhyOnce) {
    TearDown();
    Build(services::AdSettings{});
    AddLayer();
    Frames(100);  // 5 s: the interstitial has been retried twice
    EXPECT_TRUE(log->Has(LogLevel::Info, "Adapter: OfflineTestNetwork not ready."));
    // One warning for each of the four placements, however often the interstitial is retried.
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 4);
    // Every refused load reports its failure, so this count grows with the retries; hence a lower
    // bound.
    EXPECT_GE(Count("HandleFailedToReceiveAd event received with message: Code: 1, Message: Invalid request: "
                    "no application id is set"),
              3);
    auto& l = layer();
    l.ShowAdmobRewardedVideo();
    l.ShowAdmobInterstial();
    Frames(2);
    EXPECT_FALSE(l.fullScreenAdShowing());
    // Explicit show requests start loads that are refused too, but they add no new warning.
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 4);
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0);
}

}  // namespace adstest

namespace adstest {

// The suspension a full-screen ad puts on game time is apart from the pause: a scene load ends the
// pause, never the suspension, and the scale reads as the game set it throughout.
TEST(AdTimeTest, SuspensionOutlivesTheEndOfAPauseAndASceneLoad) {
    Time t;
    t.SetTimeScale(0.5f);
    // Set before the pause, so both hold the clock at once and the scene load can be seen to lift
    // just one of them.
    t.SetSuspended(true);
    t.Pause();
    t.BeginFrame(0.1f);
    EXPECT_EQ(t.deltaTime(), 0.0f);
    t.OnSceneLoaded();
    EXPECT_FALSE(t.paused());
    EXPECT_TRUE(t.suspended());
    EXPECT_FLOAT_EQ(t.timeScale(), 0.5f);
    t.BeginFrame(0.1f);
    EXPECT_EQ(t.deltaTime(), 0.0f);
    // Unscaled time runs on during the suspension, so whatever must move under an ad has to use
    // it.
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
    t.SetSuspended(false);
    t.BeginFrame(0.1f);
    // With both holds gone the scale set at the start applies again: 0.1 s x 0.5 = 0.05 s.
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
}

}  // namespace adstest
