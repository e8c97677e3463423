// The in-mission popups and their pause handling through the player input's request flags.
#include "MissionScene.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/watchvideo.h"
#include "platform/kit/LookController.h"
#include "platform/services/AdService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimator.h"
#include "platform/ui/UIRect.h"

namespace missiontest {
namespace {

// Every test here begins with mission 4 loaded and one frame run, while the mission-info popup is
// still open. Tests of normal play call StartPlay first; tests of the briefing leave that out. A
// test that changes saved preferences and wants the scene to pick them up must call Load again,
// because SetUp has already loaded it once.
class Screens : public MissionScene {
protected:
    void SetUp() override {
        MissionScene::SetUp();
        Load(4);
        Frames(1);
    }
};

TEST_F(Screens, PauseCyclePausesAndResumesOncePerOpenAndClose) {
    StartPlay();
    // Starting the mission may already have toggled the pause, so only the difference from this
    // count is compared.
    const int toggles = pc().pauseToggles;
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_TRUE(Click("HUDCanvas/HudPanel/PauseButton"));
        EXPECT_FALSE(Active("HUDCanvas/HudPanel/Crosshair"));  // the HUD hides at once
        // The popup and the time scale are checked only after a frame, unlike the HUD, which has
        // to be gone within the click itself.
        Frames(1);
        EXPECT_TRUE(Active("PopupCanvas/PausePopUp"));
        EXPECT_EQ(e->time.timeScale(), 0);
        // The hidden HUD takes no clicks.
        EXPECT_FALSE(Click("HUDCanvas/HudPanel/InfoButton"));
        ASSERT_TRUE(Click("PopupCanvas/PausePopUp/Resume"));
        Frames(1);
        EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
        EXPECT_EQ(e->time.timeScale(), 1);
        EXPECT_TRUE(Active("HUDCanvas/HudPanel/Crosshair"));
        // One toggle to pause and one to resume: two more than the baseline after the first cycle,
        // four after the second. A request handled twice would show here even if the time scale
        // ended up right.
        EXPECT_EQ(pc().pauseToggles, toggles + 2 * (cycle + 1));
    }
}

TEST_F(Screens, OpenPopupsKeepTheControlsBeneathFromClicks) {
    // The mission-info popup is open over a visible HUD.
    ASSERT_TRUE(Active("HUDCanvas/HudPanel/PauseButton"));
    // The button was just asserted to be active, so this refusal comes from the popup above it and
    // not from a hidden control.
    EXPECT_FALSE(Click("HUDCanvas/HudPanel/PauseButton"));
    EXPECT_TRUE(log->HasSubstring(LogLevel::Warning, "modal"));
    // A request that slipped through would need a frame to open the popup, so one is run before
    // looking.
    Frames(1);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    StartPlay();
    // The same button takes the click once the briefing is gone.
    EXPECT_TRUE(Click("HUDCanvas/HudPanel/PauseButton"));
}

TEST_F(Screens, BackKeyOpensThePausePopupOnlyInPlay) {
    // During the intro (mission-info popup open) it is ignored.
    Press(Key::Escape);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    StartPlay();
    // showGUI left `paused` true: ignored as written.
    Press(Key::Escape);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    // After a pause cycle `paused` is false and the back key opens the popup ...
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/PauseButton"));
    Frames(1);
    ASSERT_TRUE(Click("PopupCanvas/PausePopUp/Resume"));
    Frames(1);
    // This is the state that differs from the ignored key press above.
    ASSERT_FALSE(lm().paused);
    Press(Key::Escape);
    EXPECT_TRUE(Active("PopupCanvas/PausePopUp"));
    EXPECT_EQ(e->time.timeScale(), 0);
    // ... and while it is open the back key closes it, as its resume control does: one pause
    // toggle to resume, and no second popup behind.
    const int toggles = pc().pauseToggles;
    Press(Key::Escape);
    Frames(1);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    EXPECT_EQ(e->time.timeScale(), 1);
    EXPECT_EQ(pc().pauseToggles, toggles + 1);
}

TEST_F(Screens, BackKeyIsIgnoredOnceTheOutcomeIsDecided) {
    StartPlay();
    // StartPlay leaves `paused` true, which alone would make the back key do nothing. Clearing it
    // leaves the decided outcome as the reason under test.
    lm().paused = false;
    for (auto n : {"Driver", "ConvoyGuard"}) lm().targetKilled(n);
    Frames(1);
    ASSERT_EQ(lm().outcome(), LevelManager::Outcome::Success);
    lm().IsCutSceneRunning = false;  // even with the intro flag down, the outcome blocks it
    lm().paused = false;
    Press(Key::Escape);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    // The success popup comes some seconds after the outcome. Until then no popup is up and the
    // outcome alone has to block the key.
    Run(5);
    ASSERT_TRUE(Active("PopupCanvas/SuccessPopUp"));
    ASSERT_TRUE(e->time.paused());
    // Both flags are lowered again, so that neither can be what stops the key while the result
    // popup is open.
    lm().paused = false;
    lm().IsCutSceneRunning = false;
    Press(Key::Escape);
    EXPECT_TRUE(e->time.paused());  // the result popup does not resume play behind it
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
}

TEST_F(Screens, SettingsSavesTheSliderValuesAndResumes) {
    StartPlay();
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/SettingsButton"));
    Frames(1);
    EXPECT_TRUE(Active("PopupCanvas/SettingsPopUp"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "PAUSED"));
    EXPECT_EQ(e->time.timeScale(), 0);
    // The back key is ignored while the settings popup is open.
    lm().paused = false;
    Press(Key::Escape);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    // Moving a slider takes effect at once, before Ok is pressed and while time stands still: the
    // camera and the audio source are checked with no frame in between.
    Find("PopupCanvas/SettingsPopUp/Sensitivity")->GetComponent<ui::Slider>()->SetValue(2.0f);
    Find("PopupCanvas/SettingsPopUp/Volume")->GetComponent<ui::Slider>()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Find("Player/CameraRig")->GetComponent<kit::LookController>()->sensitivity, 2.0f);
    EXPECT_FLOAT_EQ(Find("GameManager")->GetComponent<audio::AudioSource>()->volume, 0.5f);
    // The sliders show where they stand: the handle at the value and the value beside them.
    Frames(1);
    const std::string S = "PopupCanvas/SettingsPopUp/";
    EXPECT_EQ(Find(S + "Sensitivity/Value")->GetComponent<ui::Text>()->text, "2.0");
    EXPECT_EQ(Find(S + "Volume/Value")->GetComponent<ui::Text>()->text, "50%");
    // The volume value is used directly as the anchor fraction, so 0.5 puts the handle halfway.
    EXPECT_NEAR(Find(S + "Volume/Handle")->GetComponent<ui::UIRect>()->anchorMin.x, 0.5f, 1e-4f);
    // The sensitivity range starts at 0.1 and is 4.9 wide, so 2.0 fills 1.9 / 4.9, about 0.39 of
    // the bar. Dividing by the maximum of 5 would give 0.40 and fail the tolerance.
    EXPECT_NEAR(Find(S + "Sensitivity/Fill")->GetComponent<ui::UIRect>()->anchorMax.x, (2.0f - 0.1f) / 4.9f, 1e-4f);
    ASSERT_TRUE(Click("PopupCanvas/SettingsPopUp/Ok"));
    Frames(1);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("MouseSensitivity"), 2.0f);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("VolumeLevel"), 0.5f);
    EXPECT_FALSE(Active("PopupCanvas/SettingsPopUp"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "PLAY"));
    EXPECT_EQ(e->time.timeScale(), 1);
}

TEST_F(Screens, ConfirmingUntouchedSettingsKeepsTheSavedValues) {
    // Saved values the sliders already show: setting them fires no change, yet confirming must
    // not save the construction defaults in their place.
    e->prefs.SetInt("Set", 1);
    e->prefs.SetFloat("MouseSensitivity", 1.5f);
    e->prefs.SetFloat("VolumeLevel", 1.0f);
    Load(4);
    Frames(1);
    StartPlay();
    // Looked up after the second Load, since the component found must belong to the newly loaded
    // scene.
    auto& s = *Find("GameManager")->GetComponent<SoundAndSensitivityManager>();
    EXPECT_FLOAT_EQ(s.Sensitivity, 1.5f);
    EXPECT_FLOAT_EQ(s.Volume, 1.0f);
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/SettingsButton"));
    Frames(1);
    ASSERT_TRUE(Click("PopupCanvas/SettingsPopUp/Ok"));
    Frames(1);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("MouseSensitivity"), 1.5f);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("VolumeLevel"), 1.0f);
}

TEST_F(Screens, SettingsFirstRunWritesDefaultsAndSavedSensitivityApplies) {
    // The load in SetUp is the first run: it finds nothing saved, writes 1.5 and 1.0 and marks
    // them as written.
    EXPECT_EQ(e->prefs.GetInt("Set"), 1);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("MouseSensitivity"), 1.5f);
    EXPECT_FLOAT_EQ(e->prefs.GetFloat("VolumeLevel"), 1.0f);
    EXPECT_FLOAT_EQ(Find("PopupCanvas/SettingsPopUp/Sensitivity")->GetComponent<ui::Slider>()->value(), 1.5f);
    // "Set" is already 1, so the next load has to keep this 2.0 and not write the default 1.5 over
    // it.
    e->prefs.SetFloat("MouseSensitivity", 2.0f);
    Load(4);
    Frames(1);
    auto look = Find("Player/CameraRig")->GetComponent<kit::LookController>();
    EXPECT_FLOAT_EQ(look->baseSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(look->sensitivity, 2.0f);
}

TEST_F(Screens, QuestInfoPanelShowsTheStatementAndTheBackKeyClosesIt) {
    StartPlay();
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/InfoButton"));
    Frames(1);
    ASSERT_TRUE(Active("PopupCanvas/QuestInfoPanel"));
    // The panel is compared with the briefing popup, so the test holds whatever the mission's
    // wording is.
    EXPECT_EQ(FirstText(*Find("PopupCanvas/QuestInfoPanel")), FirstText(*Find("PopupCanvas/InfoPopUp")));
    EXPECT_EQ(e->time.timeScale(), 0);
    // The back key closes the panel (as its close control does) and opens no pause popup.
    lm().paused = false;
    Press(Key::Escape);
    Frames(1);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    EXPECT_FALSE(Active("PopupCanvas/QuestInfoPanel"));
    EXPECT_EQ(e->time.timeScale(), 1);
}

// The panel opens and closes by itself at the start of play, and clicks count only after about six
// seconds. The test clicks at 0 s and 3.1 s, where nothing may change, and then from 6.1 s on,
// where every click flips the state.
TEST_F(Screens, TargetPanelTogglesOnlyAfterItsOpeningSlide) {
    auto anim = Find("HUDCanvas/HudPanel/TargetPanelFrame")->GetComponent<ui::UIAnimator>();
    auto& gui = *Find("GameManager")->GetComponent<GuiFunctions>();
    StartPlay();
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/TargetPanelFrame"));
    EXPECT_EQ(anim->currentState(), "openTargetPanel");
    // The panel is already sliding open on its own; the click must not have been counted as an
    // opening.
    EXPECT_FALSE(gui.open);
    Run(3.1f);
    EXPECT_EQ(anim->currentState(), "closeTargetPanel");
    ASSERT_TRUE(Click("HUDCanvas/HudPanel/TargetPanelFrame"));
    EXPECT_EQ(anim->currentState(), "closeTargetPanel");  // still within the first 6 seconds
    Run(3);
    // The panel was left closed, so the first accepted click opens it and the following ones
    // alternate.
    for (const char* expected : {"openTargetPanel", "closeTargetPanel", "openTargetPanel"}) {
        ASSERT_TRUE(Click("HUDCanvas/HudPanel/TargetPanelFrame"));
        EXPECT_EQ(anim->currentState(), expected);
    }
}

TEST_F(Screens, NotificationClosesAfterTenSecondsOfGameTime) {
    lm().OpenPopUINotification("Reinforcements incoming");
    EXPECT_TRUE(Active("PopupCanvas/PopUINotification"));
    EXPECT_EQ(FirstText(*Find("PopupCanvas/PopUINotification")), "Reinforcements incoming");
    auto anim = Find("PopupCanvas/PopUINotification")->GetComponent<ui::UIAnimator>();
    EXPECT_EQ(anim->currentState(), "Open");
    // By 8.1 s the closing animation has begun and by 10.1 s the object is inactive, so the ten
    // seconds include the closing.
    Run(8.1f);
    EXPECT_EQ(anim->currentState(), "Close");
    Run(2);
    EXPECT_FALSE(Active("PopupCanvas/PopUINotification"));
}

TEST_F(Screens, GuiFunctionsKeepsItsOwnSkipCount) {
    auto& g = *Find("GameManager")->GetComponent<GuiFunctions>();
    for (int call = 1; call <= 4; ++call) {
        // Both popups are hidden first, so whichever is active afterwards was opened by this call.
        // Odd calls give the plain popup, even calls the one with the skip offer.
        Find("PopupCanvas/FailPopUp")->SetActive(false);
        Find("PopupCanvas/FailWithSkipPopUp")->SetActive(false);
        g.OnFailed();
        EXPECT_EQ(Active("PopupCanvas/FailWithSkipPopUp"), call % 2 == 0) << call;
        EXPECT_EQ(Active("PopupCanvas/FailPopUp"), call % 2 == 1) << call;
    }
    // Four failures counted here leave the level manager's static counter untouched.
    EXPECT_EQ(LevelManager::SkipCounter, 0);
}

TEST_F(Screens, RateUsGoesOnLikeNext) {
    // With "Level" at 2 a success ends in the rate-us popup in place of the usual success popup.
    e->prefs.SetInt("Level", 2);
    StartPlay();
    for (auto n : {"Driver", "ConvoyGuard"}) lm().targetKilled(n);
    Run(5.5f);
    ASSERT_TRUE(Active("PopupCanvas/RateUsPopUp"));
    EXPECT_FALSE(Active("PopupCanvas/SuccessPopUp"));
    ASSERT_TRUE(Click("PopupCanvas/RateUsPopUp/RateUs"));
    Frames(1);
    // Leaving through this popup moves on from mission 4 to 5, as the success path would.
    EXPECT_EQ(e->prefs.GetInt("Quest"), 5);
    EXPECT_EQ(e->scenes.activeScene(), "CrazyLevelScene");
}

TEST_F(Screens, AFailureDuringTheBriefingClosesTheBriefingFirst) {
    ASSERT_TRUE(Active("PopupCanvas/InfoPopUp"));
    lm().escapedTarget("Driver");  // lost before START
    Run(1.5f);
    // Which of the two appears depends on the skip count, which is not set here, so either is
    // accepted.
    EXPECT_TRUE(Active("PopupCanvas/FailPopUp") || Active("PopupCanvas/FailWithSkipPopUp"));
    EXPECT_FALSE(Active("PopupCanvas/InfoPopUp"));
}

// An ad layer whose video the test opens and closes.
class ScriptedAds : public services::AdService {
public:
    // The test sets these two by hand and the game reads them through the overrides below. A
    // request for a video is only counted and does not raise `showing`, so the test decides in
    // which frame the video appears.
    bool showing = false, earned = false;
    int videos = 0;
    void ShowTopBanner() override {}
    void HideTopBanner() override {}
    void ShowNativeBanner() override {}
    void HideNativeBanner() override {}
    void ShowAdmobInterstial() override {}
    void ShowAdmobRewardedVideo() override { ++videos; }
    bool lastVideoEarned() const override { return earned; }
    bool fullScreenAdShowing() const override { return showing; }
};

TEST_F(Screens, TheSkipOfferSkipsOnlyAfterAVideoPaidItsRewardAndSaysSo) {
    const std::string P = "PopupCanvas/FailWithSkipPopUp/";
    auto Text = [&](const std::string& path) { return Find(path)->GetComponent<ui::Text>()->text; };
    for (bool earned : {false, true}) {
        SCOPED_TRACE(earned);
        ScriptedAds ads;
        // Installed before the load so that the scene runs with the scripted ads from its start.
        // The object lives for one pass of the loop, which is why the pass ends by clearing the
        // instance.
        services::AdService::SetInstance(&ads);
        Load(4);
        Frames(1);
        StartPlay();
        // With one failure already counted, the next one brings the popup with the skip offer.
        LevelManager::SkipCounter = 1;
        lm().GameOver();
        Run(1.2f);
        ASSERT_TRUE(Active(P));
        // Before any video: no skip, whatever presses it.
        EXPECT_FALSE(Active(P + "Skip"));
        EXPECT_TRUE(Active(P + "Restart"));
        EXPECT_EQ(Text(P + "Offer"), "Watch a video to skip this mission");
        // The hidden button cannot be clicked, so the method is called directly: the refusal has
        // to lie in the method itself and not just in the button's visibility.
        Find("GameManager")->GetComponent<mission::watchvideo>()->ifVideoWatched();
        Frames(1);
        EXPECT_EQ(e->scenes.activeScene(), "MainScene");
        EXPECT_EQ(e->prefs.GetInt("Quest"), 4);
        EXPECT_TRUE(log->HasSubstring(LogLevel::Warning, "no skip"));

        ASSERT_TRUE(Click(P + "WatchVideo"));
        EXPECT_EQ(ads.videos, 1);
        // The popup has to notice the video opening and then closing, so each state lasts a frame.
        // The reward is set before `showing` drops, so it is already there when the close is seen.
        ads.showing = true;
        Frames(1);
        EXPECT_FALSE(Active(P + "Skip") || Active(P + "Restart"));
        ads.earned = earned;
        ads.showing = false;
        Frames(1);
        EXPECT_EQ(Active(P + "Skip"), earned);
        EXPECT_EQ(Active(P + "Restart"), !earned);
        EXPECT_EQ(Active(P + "WatchVideo"), !earned);  // the reward is in: nothing more to watch for
        EXPECT_EQ(Text(P + "Offer"), earned ? "Reward earned: SKIP goes on to the next mission."
                                            : "The video did not finish: no skip. Watch again or restart.");
        if (earned) {
            ASSERT_TRUE(Click(P + "Skip"));
            Frames(1);
            EXPECT_EQ(e->prefs.GetInt("Quest"), 5);
            EXPECT_EQ(e->scenes.activeScene(), "CrazyLevelScene");
        } else {
            // Without the reward the way on is a reload of the mission through the loading scene,
            // and the video can be asked for again.
            ASSERT_TRUE(Click(P + "Restart"));
            Frames(1);
            EXPECT_EQ(e->scenes.activeScene(), "Loading");
        }
        services::AdService::SetInstance(nullptr);
    }
}

}  // namespace
}  // namespace missiontest
