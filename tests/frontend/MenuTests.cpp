// The first scene: consent, intro, the main menu's panels, and the rewards' single instances.
#include <chrono>
#include <thread>

#include "FrontendScene.h"
#include "enemies/EnemiesSetup.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MultimediaSystem.h"
#include "frontend/mainmenu.h"
#include "platform/fx/FxSetup.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/render/Graphics.h"

namespace frontendtest {

class Menu : public FrontendScene {
protected:
    const std::string M = "MainCanvas/";
    // A start with consent given, past the intro.
    void OpenMenu() {
        // Both keys must be saved before Load: without consent the scene would stop at the privacy
        // panel and the menu would not come up.
        e->prefs.SetInt("PrivacyPolicy", 1);
        e->prefs.SetInt("Sound", 1);
        Load("MainMenu");
        // The intro lasts about three seconds; 192 frames leave a small margin past its end.
        Run(3.2f);
        ASSERT_TRUE(Active("MainCanvas"));
    }
    frontend::mainmenu& menu() const { return Get<frontend::mainmenu>("MainCanvas"); }
};

// Walks through a start with no saved keys. Consent, intro and menu each have their own canvas,
// and each step checks that the later ones are still hidden.
TEST_F(Menu, FirstStartAsksForConsentThenPlaysTheIntroBeforeTheMenu) {
    Load("MainMenu");
    Frames(2);
    EXPECT_TRUE(Active("PrivacyCanvas/PrivacyPolicy"));
    EXPECT_FALSE(Active("LoadingCanvas"));
    EXPECT_FALSE(Active("MainCanvas"));
    // The consent panel is modal: nothing beneath takes a click.
    EXPECT_FALSE(Click("TimeReward/Claim"));
    ASSERT_TRUE(Click("PrivacyCanvas/PrivacyPolicy/Accept"));
    EXPECT_EQ(e->prefs.GetInt("PrivacyPolicy"), 1);
    // Accepting also turns the sound on, since a missing key would read as 0.
    EXPECT_EQ(e->prefs.GetInt("Sound"), 1);
    Frames(1);
    EXPECT_FALSE(Active("PrivacyCanvas/PrivacyPolicy"));
    EXPECT_TRUE(Active("LoadingCanvas/VideoPlane"));
    EXPECT_TRUE(Active("IntroCamera"));
    EXPECT_FALSE(Active("MainCanvas"));
    // With the frame above this makes 175 frames, about 2.92 s, so the intro is still running; the
    // 12 frames of the next Run bring it to about 3.12 s, past the end.
    Run(2.9f);
    EXPECT_FALSE(Active("MainCanvas"));
    Run(0.2f);
    EXPECT_TRUE(Active("MainCanvas"));
    EXPECT_FALSE(Active("LoadingCanvas/VideoPlane"));
    EXPECT_FALSE(Active("IntroCamera"));
    // One request over the whole start, so neither the consent panel nor the intro asks for a
    // banner.
    EXPECT_EQ(ads.Count("ShowTopBanner"), 1);
}

TEST_F(Menu, SecondStartSkipsConsentAndTheLogoPlaysOnlyOnTheFirstMenuOfARun) {
    e->prefs.SetInt("PrivacyPolicy", 1);
    Load("MainMenu");
    Frames(1);
    EXPECT_FALSE(Active("PrivacyCanvas/PrivacyPolicy"));
    EXPECT_TRUE(Active("LoadingCanvas/VideoPlane"));
    EXPECT_FALSE(Active("MainCanvas"));
    Run(3.1f);
    ASSERT_TRUE(Click(M + "Play"));
    // Play clears the static flag, which outlives the scene. That is why the second load below
    // shows the menu after a single frame, with no intro camera.
    EXPECT_FALSE(frontend::vidmngr::allowLogo);
    EXPECT_TRUE(HasEvent("Game Play"));
    Frames(1);
    EXPECT_EQ(e->scenes.activeScene(), "InAppPurchase");
    Load("MainMenu");
    Frames(1);
    EXPECT_TRUE(Active("MainCanvas"));
    EXPECT_FALSE(Active("IntroCamera"));
}

TEST_F(Menu, DecliningConsentOrBackOnItQuits) {
    Load("MainMenu");
    Frames(1);
    ASSERT_TRUE(Click("PrivacyCanvas/PrivacyPolicy/Decline"));
    EXPECT_TRUE(e->quitRequested);
    // Lowered by hand so that the check after the Escape key proves that path by itself, not the
    // earlier Decline.
    e->quitRequested = false;
    e->input.InjectKey(Key::Escape, true);
    Frames(1);
    EXPECT_TRUE(e->quitRequested);
    // Neither way of leaving saves an answer, so the next start asks again.
    EXPECT_FALSE(e->prefs.HasKey("PrivacyPolicy"));
}

TEST_F(Menu, HeldBackKeepsTheExitScreenOpenAndAsksForAnInterstitialEachFrame) {
    OpenMenu();
    // Drops the calls made while the menu was opening, so the count below covers the held key
    // alone.
    ads.calls.clear();
    e->input.InjectKey(Key::Escape, true);
    Frames(3);
    EXPECT_TRUE(Active(M + "ExitScreen"));
    // The injected key stays down until it is released, and each of the three frames asks once.
    EXPECT_EQ(ads.Count("ShowAdmobInterstial"), 3);
    // Released before Stay is pressed: a key still held would open the exit screen again on the
    // next frame.
    e->input.InjectKey(Key::Escape, false);
    Frames(1);
    ASSERT_TRUE(Click(M + "ExitScreen/Stay"));
    EXPECT_FALSE(Active(M + "ExitScreen"));
    ASSERT_TRUE(Click(M + "ExitButton"));
    ASSERT_TRUE(Click(M + "ExitScreen/Quit"));
    EXPECT_TRUE(e->quitRequested);
    EXPECT_TRUE(HasEvent("Game Exit"));
}

// Star numbers in the cases count from 0 and object names from 1: star 2 is the button Star3 and
// lights three stars. Four or more lit stars offer RateUs, fewer offer WriteUs.
TEST_F(Menu, StarsPickTheRateOrWriteButton) {
    OpenMenu();
    ASSERT_TRUE(Click(M + "RateUsButton"));
    ASSERT_TRUE(Active(M + "RateUsPanel"));
    struct Case {
        int star;
        int shown;
        bool rate;
    };
    // The order goes up, down and up again, so stars must go out as well as light. Ending on five
    // stars leaves RateUs showing for the click after the loop.
    for (Case c : {Case{2, 3, false}, Case{3, 4, true}, Case{0, 1, false}, Case{4, 5, true}}) {
        SCOPED_TRACE(c.star);
        ASSERT_TRUE(Click(M + "RateUsPanel/Stars/Star" + std::to_string(c.star + 1)));
        int shown = 0;
        for (int i = 1; i <= 5; ++i) shown += Active(M + "RateUsPanel/Stars/Star" + std::to_string(i) + "/Star");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Active(M + "RateUsPanel/RateUs"), c.rate);
        EXPECT_EQ(Active(M + "RateUsPanel/WriteUs"), !c.rate);
    }
    ASSERT_TRUE(Click(M + "RateUsPanel/RateUs"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Rate Us"));
    EXPECT_FALSE(Active(M + "RateUsPanel"));
}

// Characters with a meaning in a link must arrive as text: "&" becomes %26, "=" %3D and a newline
// %0A, so the body cannot end early or add fields.
TEST_F(Menu, TheMailLinkEncodesSubjectAndBody) {
    OpenMenu();
    auto& m = menu();
    m.mailto = "help@example.org";
    m.subject = "Hi & bye?";
    m.body = "Line 1\nx=1&y=2 #3";
    m.SendEmail();
    EXPECT_TRUE(log->Has(
        LogLevel::Info,
        "url to open : mailto:help@example.org?subject=Hi%20%26%20bye%3F&body=Line%201%0Ax%3D1%26y%3D2%20%233"));
    expectErrors = true;
    // An address that carries its own query is reported as an error, since it could add recipients
    // to the mail.
    m.mailto = "a@b.c?cc=someone@else";
    m.SendEmail();
    EXPECT_TRUE(log->HasSubstring(LogLevel::Error, "not a plain address"));
}

// The keys are saved before the menu opens, so the panel first shows 900 and the later zero is a
// real change.
TEST_F(Menu, ResetErasesEveryKeyAndTheCoinsShowZeroNextFrame) {
    e->prefs.SetInt("TotalScore", 900);
    e->prefs.SetInt("SavedQuest", 4);
    e->prefs.SetInt("M4", 1);
    OpenMenu();
    EXPECT_EQ(TextOf(M + "CoinPanel/Coins"), "900");
    ASSERT_TRUE(Click(M + "ResetButton"));
    ASSERT_TRUE(Active(M + "ResetPanel"));
    // The panel is modal: the menu's play button beneath it is blocked.
    EXPECT_FALSE(Click(M + "Play"));
    ASSERT_TRUE(Click(M + "ResetPanel/Confirm"));
    // Consent and the sound setting go too, not just progress and coins.
    EXPECT_TRUE(e->prefs.values().empty());
    EXPECT_FALSE(Active(M + "ResetPanel"));
    // The click changes the saved values; the label catches up when the next frame runs.
    Frames(1);
    EXPECT_EQ(TextOf(M + "CoinPanel/Coins"), "0");
    EXPECT_EQ(e->prefs.GetInt("Sound"), 0);
}

TEST_F(Menu, SoundSwitchAndMuteToggle) {
    OpenMenu();
    // The button shown is the current state: pressing SoundOn switches the sound off, and SoundOff
    // then takes its place a frame later.
    ASSERT_TRUE(Click(M + "SoundSwitch/SoundOn"));
    EXPECT_EQ(e->prefs.GetInt("Sound"), 0);
    EXPECT_FALSE(Get<audio::AudioSource>("LoadingCanvas").isEnabled());
    Frames(1);
    EXPECT_TRUE(Active(M + "SoundSwitch/SoundOff"));
    ASSERT_TRUE(Click(M + "SoundSwitch/SoundOff"));
    EXPECT_EQ(e->prefs.GetInt("Sound"), 1);

    // An in-between volume shows what unmuting does: muting goes from 0.4 to 0, and unmuting goes
    // to full volume, not back to 0.4.
    audio::AudioListener::SetVolume(0.4f);
    ASSERT_TRUE(Click(M + "Mute/VolumeOff"));
    EXPECT_EQ(audio::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Active(M + "Mute/VolumeOn"));
    EXPECT_FALSE(Active(M + "Mute/VolumeOff"));
    ASSERT_TRUE(Click(M + "Mute/VolumeOn"));
    EXPECT_EQ(audio::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Active(M + "Mute/VolumeOff"));
}

TEST_F(Menu, TheTimedRewardKeepsOneInstanceOnItsOwnRootAcrossMenus) {
    OpenMenu();
    auto first = frontend::TimeReward::instance;
    ASSERT_TRUE(first);
    // Having no parent lets it outlive the menu scene without keeping any of the menu's objects
    // with it.
    EXPECT_EQ(first->gameObject().transform().parent(), nullptr);
    ASSERT_TRUE(Click(M + "Play"));
    Frames(2);
    EXPECT_TRUE(frontend::TimeReward::instance == first);
    EXPECT_FALSE(Get<ui::Canvas>("TimeReward").isEnabled());  // hidden outside the menu
    Load("MainMenu");
    Frames(2);
    EXPECT_TRUE(frontend::TimeReward::instance == first);
    // The reloaded scene file brings a second reward; after two frames just the first remains, and
    // instance still refers to it.
    EXPECT_EQ(e->FindByComponentType("TimeReward").size(), 1u);
    EXPECT_TRUE(Get<ui::Canvas>("TimeReward").isEnabled());
    // The survivor's own menu is intact: the duplicate took nothing else with it.
    EXPECT_TRUE(Active("MainCanvas"));
    e->Destroy(first->gameObject());
    // Once the destroyed object is gone, the static reference reads as empty instead of pointing
    // at it.
    Frames(1);
    EXPECT_FALSE(frontend::TimeReward::instance);
}

// The town behind the menu comes in after the first frame (read on a worker), under the backdrop,
// and the menu's camera drifts between the two ends of its sweep, eased to a stop at each.
TEST_F(Menu, TheTownComesInBehindTheMenuAfterItsFirstFrameAndTheCameraDrifts) {
    physics::Install(*e);  // the town's colliders, windmill and chimney smoke, as in the game
    enemies::Register();
    fx::Register();
    e->prefs.SetInt("PrivacyPolicy", 1);
    Load("MainMenu");
    auto& backdrop = Get<frontend::MenuBackdrop>("Backdrop");
    backdrop.onlyWhenDrawn = false;  // no renderer here
    Frames(1);
    // The first frame must not wait for the town, so the menu can appear before the file is read.
    EXPECT_FALSE(backdrop.built());
    EXPECT_EQ(e->FindPath("Backdrop/Town"), nullptr);
    // The worker needs real time and the finished work is taken up in a frame, so the loop
    // alternates the two, for up to about 5 s of sleeping.
    for (int i = 0; i < 500 && !backdrop.built(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1);
    }
    ASSERT_TRUE(backdrop.built());
    EXPECT_NE(e->FindPath("Backdrop/Town/Terrain/Ground"), nullptr);
    // Drawn cheaply while it is only a backdrop, and as the player set it once the menu is left.
    render::SetGraphicsLevel(render::GraphicsLevel::High);
    // High was chosen just above, yet the backdrop still holds the scale down and the shadows off
    // while the menu is up.
    EXPECT_LE(render::CurrentGraphicsOptions().renderScale, render::kBackdropScale);
    EXPECT_FALSE(render::CurrentGraphicsOptions().shadows);
    EXPECT_TRUE(Active("MainCanvas") || Active("LoadingCanvas"));  // the menu itself is untouched

    // One period is a there-and-back sweep: from at 0, to at the half, and from again at the full
    // period.
    const auto start = backdrop.PoseAt(0), half = backdrop.PoseAt(backdrop.period / 2);
    EXPECT_LT((start.position - backdrop.from).magnitude(), 1e-3f);
    EXPECT_LT((half.position - backdrop.to).magnitude(), 1e-3f);
    EXPECT_LT((backdrop.PoseAt(backdrop.period).position - backdrop.from).magnitude(), 1e-2f);
    // Slow: a second of drift moves the camera a few centimetres near the ends, under 3 m midway.
    EXPECT_LT((backdrop.PoseAt(1).position - start.position).magnitude(), 0.1f);
    // A quarter of the period is midway between the ends, where the eased drift is at its fastest.
    EXPECT_LT(
        (backdrop.PoseAt(backdrop.period / 4 + 1).position - backdrop.PoseAt(backdrop.period / 4).position).magnitude(),
        3.0f);
    // The camera looks at the drift's point (still near the start of the sweep).
    auto& cam = Find("MenuCamera")->transform();
    // A dot product above 0.99 puts the view within about 8 degrees of the target.
    EXPECT_GT(Vec3::Dot(cam.forward(), (backdrop.lookFrom - cam.position()).normalized()), 0.99f);
    Run(3.2f);  // past the intro
    ASSERT_TRUE(Click("MainCanvas/Play"));
    Frames(2);
    EXPECT_EQ(e->scenes.activeScene(), "InAppPurchase");
    // Leaving the menu lifts the limits, and the High level set earlier shows through: full scale
    // and shadows.
    EXPECT_FLOAT_EQ(render::CurrentGraphicsOptions().renderScale, 1);
    EXPECT_TRUE(render::CurrentGraphicsOptions().shadows);
    // The level is held outside the engine, so it is put back for the tests that follow.
    render::SetGraphicsLevel(render::DefaultGraphicsLevel());
}

TEST_F(Menu, ABackdropNamingNoPrefabLogsAndLeavesTheMenuAsItWas) {
    expectErrors = true;
    e->prefs.SetInt("PrivacyPolicy", 1);
    Load("MainMenu");
    // One name tries to reach a scene file outside the prefabs and the other matches no file; both
    // must end in a logged error.
    for (const char* name : {"../scenes/MainMenu", "NoSuchTown"}) {
        SCOPED_TRACE(name);
        auto& o = e->CreateObject(std::string("Other") + (name[0] == '.' ? "A" : "B"));
        auto b = o.AddComponent<frontend::MenuBackdrop>();
        b->prefab = name;
        b->onlyWhenDrawn = false;
        // Cleared for each name, so the first one's message cannot satisfy the second one's wait.
        log->Clear();
        // Stops at the first matching error, or after 300 rounds, about 1.5 s of sleeping.
        for (int i = 0; i < 300 && !log->HasSubstring(LogLevel::Error, "MenuBackdrop"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
        EXPECT_TRUE(log->HasSubstring(LogLevel::Error, "MenuBackdrop")) << name;
        // A failed load leaves no half-built town under the object.
        EXPECT_EQ(o.transform().childCount(), 0);
    }
    Run(3.2f);
    EXPECT_TRUE(Active("MainCanvas"));
}

}  // namespace frontendtest
