// The HUD as a player reads it on the real scene: keys on the HUD's controls, the failure popup's
// reason, the kill line, and the crosshair making way for the scope.
#include "MissionScene.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/render/Camera.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/ui/UIRect.h"

using namespace missiontest;

namespace {

// Plays the real mission scene and reads the HUD and popups back by their paths in the canvas
// tree. Tests that act during play load a quest, run a frame and call StartPlay first; after a key
// or click they run frames before looking, so that the scene can respond. The text helpers return
// a marker such as "<no text>" when nothing is found, so a missing object shows up as a readable
// mismatch.
std::string TextAt(GameObject* o) {
    auto t = o ? o->GetComponent<ui::Text>() : Ref<ui::Text>{};
    return t ? t->text : "<no text>";
}

struct Hud : MissionScene {
    std::string Text(const std::string& path) { return TextAt(Find(path)); }
    // The failure popup that is open, whichever of the two.
    std::string ShownReason() {
        // The first active popup wins. Both have a Reason child, so the caller need not know which
        // one the mission chose to open.
        for (const char* p : {"PopupCanvas/FailPopUp", "PopupCanvas/FailWithSkipPopUp"})
            if (Active(p)) return Text(std::string(p) + "/Reason");
        return "<no failure popup>";
    }
};

TEST_F(Hud, TheFailurePopupSaysWhy) {
    enum class How { Killed, Escaped, WrongTarget, TimeUp };
    const std::vector<std::pair<How, std::string>> cases{
        {How::Killed, "You were killed."},
        {How::Escaped, "Sentry escaped."},
        {How::WrongTarget, "Wrong target: Sentry was not to be hit."},
        {How::TimeUp, "Time is up."},
    };
    // Every case loads the level again, so that one failure cannot colour the next.
    for (const auto& [how, reason] : cases) {
        Load(1);
        Frames(1);
        StartPlay();
        switch (how) {
            case How::Killed:
                pc().TakeDamage(150);
                break;
            case How::Escaped:
                lm().escapedTarget("Sentry");
                break;
            case How::WrongTarget:
                // The quest is rewritten to ask only for Boss1 before setLevelID selects it, which
                // makes the sentry reported next a wrong target.
                SetQuest(1, {{"Target", "Boss1", 1}}, true);
                lm().setLevelID(1);
                lm().targetKilled("Sentry");
                break;
            case How::TimeUp:
                // Leaves a hundredth of a second on the clock, so time runs out by itself during
                // the run below instead of the failure being called directly.
                lm().timeLeft = 0.01f;
                break;
        }
        Run(1.5f);
        // The reason is checked twice: as the mission keeps it and as the open popup shows it.
        EXPECT_EQ(lm().failReason, reason);
        EXPECT_EQ(ShownReason(), reason);
        // The popup's heading stays as it was.
        EXPECT_NE(Text("PopupCanvas/FailPopUp/Title"), "");
    }
}

TEST_F(Hud, KeysPressTheHudsControlsAndTheirLettersAreShown) {
    Load(1);
    Frames(1);
    StartPlay();
    EXPECT_EQ(Text("HUDCanvas/HudPanel/PauseButton/Label"), "P");
    EXPECT_EQ(Text("HUDCanvas/HudPanel/InfoButton/Label"), "I");
    EXPECT_EQ(Text("HUDCanvas/HudPanel/SettingsButton/Label"), "O");

    Press(Key::P);
    // Frames still advance while the time scale is 0, which is how the popups can be worked during
    // a pause.
    Frames(2);
    EXPECT_TRUE(Active("PopupCanvas/PausePopUp"));
    EXPECT_EQ(e->time.timeScale(), 0);
    Press(Key::I);  // the HUD is hidden behind the pause: its keys rest
    Frames(2);
    EXPECT_FALSE(Active("PopupCanvas/QuestInfoPanel"));
    Press(Key::P);  // P again takes the pause popup's resume
    Frames(2);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    EXPECT_EQ(e->time.timeScale(), 1);

    // The pad button is held until it is released by hand; the frame between the two lets the
    // press be seen. Start must open the same popup as P.
    e->input.InjectPadButton(PadButton::Start, true);
    Frames(1);
    e->input.InjectPadButton(PadButton::Start, false);
    Frames(3);
    EXPECT_TRUE(Active("PopupCanvas/PausePopUp"));
    ASSERT_TRUE(Click("PopupCanvas/PausePopUp/Resume"));
    Frames(3);

    Press(Key::I);
    Frames(2);
    EXPECT_TRUE(Active("PopupCanvas/QuestInfoPanel"));
    ASSERT_TRUE(Click("PopupCanvas/QuestInfoPanel/Close"));
    Frames(3);
    Press(Key::O);
    Frames(2);
    EXPECT_TRUE(Active("PopupCanvas/SettingsPopUp"));
}

TEST_F(Hud, TheLabelledScoreBoxShowsOnlyInTheDestructionQuest) {
    for (int quest : {1, 8}) {
        SCOPED_TRACE(quest);
        Load(quest);
        Frames(1);
        // Compares both ways: the panel must be hidden in quest 1 as well as shown in quest 8. The
        // caption below is expected in both, even while its panel is hidden.
        EXPECT_EQ(Active("HUDCanvas/HudPanel/DestructionPanel"), quest == 8);
        EXPECT_EQ(Text("HUDCanvas/HudPanel/DestructionPanel/Caption"), "DESTRUCTION SCORE");
    }
    // Read after the loop, so this is the target of quest 8, the last one loaded.
    EXPECT_EQ(Text("HUDCanvas/HudPanel/DestructionPanel/Target"), "1000");
}

TEST_F(Hud, EscapeClosesThePauseAndObjectivePopupsAndIClosesTheObjectiveAgain) {
    Load(1);
    Frames(1);
    StartPlay();
    Press(Key::P);
    Frames(2);
    ASSERT_TRUE(Active("PopupCanvas/PausePopUp"));
    Press(Key::Escape);
    Frames(2);
    EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
    EXPECT_EQ(e->time.timeScale(), 1);
    for (Key closer : {Key::I, Key::Escape}) {
        SCOPED_TRACE(engine::KeyName(closer));
        Press(Key::I);
        Frames(2);
        ASSERT_TRUE(Active("PopupCanvas/QuestInfoPanel"));
        EXPECT_EQ(e->time.timeScale(), 0);
        Press(closer);
        Frames(3);
        EXPECT_FALSE(Active("PopupCanvas/QuestInfoPanel"));  // closed, and not opened again by the same press
        // Escape also works on the pause popup, so the press that closes the objective must not
        // bring up the pause as well.
        EXPECT_FALSE(Active("PopupCanvas/PausePopUp"));
        EXPECT_EQ(e->time.timeScale(), 1);
    }
}

TEST_F(Hud, AKillIsToldWithWhatIsLeftAndScoringIsLabelled) {
    Load(1);
    Frames(1);
    StartPlay();
    GameObject* sentry = nullptr;
    // If several objects carry the name, the last one found is taken; the message below names the
    // kind of target and a count, not a particular sentry.
    for (auto& h : e->FindObjectsOfType<kit::CharacterHealth>())
        if (h->gameObject().name == "Sentry") sentry = &h->gameObject();
    ASSERT_NE(sentry, nullptr);
    // A single hit of 1000 brings the sentry down, marked as coming from the player.
    sentry->GetComponent<kit::CharacterHealth>()->TakeHit(
        {.amount = 1000, .direction = {0, 0, 1}, .flags = {.fromPlayer = true}});
    Frames(1);
    // Quest 1: the boss and two sentries; one sentry down leaves two reports.
    EXPECT_EQ(Text("HUDCanvas/HudPanel/KillMessage"), "Sentry down, left: Boss 1 x1, Sentry x1");
    EXPECT_EQ(Text("HUDCanvas/HudPanel/ScorePanel/Caption"), "SCORE");
    EXPECT_EQ(Text("HUDCanvas/HudPanel/CoinsPanel/Caption"), "COINS");
    // Compared with the stored coin count rather than a fixed number, so the test does not depend
    // on what the player owns.
    EXPECT_EQ(Text("HUDCanvas/HudPanel/CoinsPanel/Coins"), std::to_string(Coins()));
    EXPECT_NE(Text("HUDCanvas/HudPanel/AmmoPanel/Ammo"), "");
}

TEST_F(Hud, WhatAShotTellsStandsApartFromTheKillMessageAndTheScopesLines) {
    // A neck or leg shot's word shows while the kill message does; both show through the scope
    // over its readout and hints. None may sit on another at the usual HUD sizes.
    e->screenWidth = 1280;
    e->screenHeight = 720;
    Load(1);
    Frames(2);
    const char* pieces[] = {"BodyShotText", "KillMessage", "ScopeReadout", "ScopeHint", "PositionHint"};
    for (float scale : {1.0f, 1.5f}) {
        kit::PlayerSettings p;
        p.hudScale = scale;
        kit::ApplyPlayerSettings(*e, p);
        Frames(1);
        // Starting b after a visits each pair once: five pieces give 10 pairs at each scale. The
        // test compares the places the pieces take up and does not ask whether they are showing.
        for (std::size_t a = 0; a < std::size(pieces); ++a)
            for (std::size_t b = a + 1; b < std::size(pieces); ++b) {
                ui::Rect ra = ui::ScreenRectOf(*Find(std::string("HUDCanvas/HudPanel/") + pieces[a]));
                ui::Rect rb = ui::ScreenRectOf(*Find(std::string("HUDCanvas/HudPanel/") + pieces[b]));
                // Edges may touch within a pixel (rounding of the scaled anchors).
                bool apart =
                    ra.xMax() <= rb.x + 1 || rb.xMax() <= ra.x + 1 || ra.yMax() <= rb.y + 1 || rb.yMax() <= ra.y + 1;
                EXPECT_TRUE(apart) << pieces[a] << " over " << pieces[b] << " at " << scale;
            }
    }
    // Applies default settings again, so the scale of 1.5 ends with the loop.
    kit::ApplyPlayerSettings(*e, {});
}

TEST_F(Hud, OnlyTheSniperRifleHasAScopeTheOtherGunsAimOnTheirOpenSights) {
    Load(1);
    Frames(1);
    StartPlay();
    auto inv = Find("Player/CameraRig/MainCamera/Weapons")->GetComponent<kit::WeaponInventory>();
    auto cam = Find("Player/CameraRig/MainCamera")->GetComponent<render::Camera>();
    // The field of view before any aiming is the base for every magnification below.
    const float wide = cam->fieldOfView;
    auto cross = Find("HUDCanvas/HudPanel/Crosshair")->GetComponent<ui::Image>();
    struct Case {
        int slot;
        render::OpenSight open;
        float minMag, maxMag;
    };
    // OpenSight::None marks the one real scope, in slot 1; the rows with a sight must come up
    // without a mask. Each range bounds the magnification reached once aimed.
    for (Case c :
         {Case{16, render::OpenSight::Iron, 1.1f, 2}, Case{7, render::OpenSight::RedDot, 1.3f, 2.5f},
          Case{2, render::OpenSight::Iron, 1.1f, 2}, Case{3, render::OpenSight::Iron, 1.1f, 2},
          Case{1, render::OpenSight::None, 3.9f, 8.5f},
          // The photo camera zooms as far, seen through its finder: no scope ring.
          Case{15, render::OpenSight::Viewfinder, 3.9f, 8.5f}}) {  // M1911, M4, Shotgun, AK47, Dragunov, camera
        SCOPED_TRACE(c.slot);
        inv->SelectWeaponSlot(c.slot);
        // Lets the weapon change finish before the aim button goes down; the longer run after it
        // lets the zoom settle before it is measured.
        Run(1);
        e->input.InjectKey(Key::Mouse1, true);
        Run(1.5f);
        ASSERT_TRUE(pc().zoomed);
        // Magnification is the ratio of the half-angle tangents, not of the angles. Going from 60
        // to 30 degrees gives 0.577 / 0.268, about 2.15 rather than 2.
        float m = std::tan(wide * 0.5f * Mathf::Deg2Rad) / std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        EXPECT_GE(m, c.minMag);
        EXPECT_LE(m, c.maxMag);
        render::PlayerOverlay o = pc().Overlay();
        EXPECT_EQ(o.scopeMask, c.open == render::OpenSight::None) << "a scope's mask only for a scope";
        EXPECT_EQ(o.openSight, c.open);
        EXPECT_FALSE(cross->isEnabled());
        // Letting go must bring the crosshair back, and it also gives the next weapon an unzoomed
        // start.
        e->input.InjectKey(Key::Mouse1, false);
        Run(1);
        EXPECT_TRUE(cross->isEnabled());
    }
}

}  // namespace
