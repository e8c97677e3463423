// The mission controller on the real "MainScene": start, reports, outcome, timer, leaving.
#include "MissionScene.h"
#include "enemies/AI.h"
#include "mission/MissionStars.h"
#include "platform/engine/EngineInternal.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Text.h"
#include "rules/Quests.h"

namespace missiontest {
namespace {

std::string TextOf(GameObject* o) { return FirstText(*o); }

TEST_F(MissionScene, FreshSaveRunsTheTutorialBeforeTheQuest) {
    // The fixture's Load is not used here: the save is emptied and the scene loaded directly, so
    // that the mission finds no sign of an earlier run.
    e->prefs.DeleteAll();
    ASSERT_TRUE(engine::EngineInternal::LoadNow(*e, "MainScene"));
    Frames(1);
    EXPECT_EQ(e->prefs.GetInt("Tutorial"), 1);  // written at the first page
    EXPECT_TRUE(Active("PopupCanvas/TutorialPanel/Page0"));
    EXPECT_FALSE(Active("PopupCanvas/InfoPopUp"));
    EXPECT_TRUE(lm().target.empty());  // the quest is not loaded yet
    // Pages step on; the mission cannot win while the quest is not loaded.
    for (int page = 1; page < 3; ++page) {
        ASSERT_TRUE(Click("PopupCanvas/TutorialPanel/Page" + std::to_string(page - 1) + "/Next"));
        Frames(1);
        EXPECT_TRUE(Active("PopupCanvas/TutorialPanel/Page" + std::to_string(page)));
        EXPECT_FALSE(Active("PopupCanvas/TutorialPanel/Page" + std::to_string(page - 1)));
    }
    // With no objectives loaded, a bare comparison of completed against required would be 0
    // against 0 and count as a win. Six seconds of play must leave the outcome open.
    Run(6);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::None);
    ASSERT_TRUE(Click("PopupCanvas/TutorialPanel/Page2/Next"));
    Frames(1);
    EXPECT_FALSE(Active("PopupCanvas/TutorialPanel"));
    // Quest 0 (the saved "Quest") is loaded: its intro runs.
    EXPECT_EQ(lm().levelID, 0);
    // The order matters, because Amount uses the same slots as this list.
    EXPECT_EQ(lm().target.values(), (std::vector<std::string>{"Informant", "Courier"}));
    EXPECT_TRUE(Active("Intro/CutsceneCamera"));
    EXPECT_TRUE(Active("Informant"));  // the quest's enemies left their zone
}

// Objectives (A, 2) and (B, 1) complete once, whatever the order of the reports, and pay 500 coins
// five seconds of game time later.
class Completion : public MissionScene, public ::testing::WithParamInterface<std::vector<std::string>> {};

// Runs once for each order of the three reports. The outcome is settled in the frame after them,
// while the reward and the popup wait for five seconds of game time.
TEST_P(Completion, CompletesOnceAndPaysAfterFiveSeconds) {
    // The callback replaces the quest's objectives during loading. In each triple the middle entry
    // is the name that reports must match, and the last is how many are needed.
    Load(3, 1, [&] { SetQuest(3, {{"a", "A", 2}, {"b", "B", 1}}); });
    Frames(1);
    StartPlay();
    const int coins = Coins();
    for (auto& name : GetParam()) lm().targetKilled(name);
    // Each report is worth 100 points, so three give 300. The surplus report further down makes it
    // 400 although no objective is open.
    EXPECT_EQ(e->prefs.GetInt("TotalScores"), 300);
    Frames(1);
    ASSERT_EQ(lm().outcome(), LevelManager::Outcome::Success);
    EXPECT_FALSE(lm().startLevel);
    EXPECT_TRUE(lm().IsCutSceneRunning);
    // A third A changes only the score.
    lm().targetKilled("A");
    EXPECT_EQ(e->prefs.GetInt("TotalScores"), 400);
    EXPECT_EQ(lm().Amount.values(), (std::vector<int>{0, 0}));
    // Just short of the five seconds, even with the frame already run, so nothing may have been
    // paid. The next 0.2 seconds cross the limit.
    Run(4.9f);
    EXPECT_EQ(Coins(), coins);
    Run(0.2f);
    EXPECT_EQ(Coins(), coins + 500);
    EXPECT_TRUE(Active("PopupCanvas/SuccessPopUp"));
    EXPECT_TRUE(HasEvent("Level Success3"));
    Frames(2);
    EXPECT_TRUE(e->time.paused());
    // Paused as the game is, ten more seconds of frames must not bring a second payment.
    Run(10);
    EXPECT_EQ(Coins(), coins + 500);  // paid once
}

INSTANTIATE_TEST_SUITE_P(Orders, Completion,
                         ::testing::Values(std::vector<std::string>{"A", "B", "A"},
                                           std::vector<std::string>{"B", "A", "A"},
                                           std::vector<std::string>{"A", "A", "B"}));

// One row of the restriction table. A missionFailedLines above zero also means that the quest is
// expected to fail and to show its popup.
struct RestrictionCase {
    std::vector<Objective> objectives;
    bool restricted;
    std::vector<std::string> reports;
    int missionFailedLines;
};

class Restriction : public MissionScene, public ::testing::WithParamInterface<RestrictionCase> {};

TEST_P(Restriction, StrayReportsFailRestrictedQuests) {
    const RestrictionCase& c = GetParam();
    Load(2, 1, [&] { SetQuest(2, c.objectives, c.restricted); });
    Frames(1);
    StartPlay();
    // All the reports arrive with no frame between them. In the row {"A", "A"} the first completes
    // the objective, but the second fails the quest before a win can be settled.
    for (auto& r : c.reports) lm().targetKilled(r);
    EXPECT_EQ(log->Count(LogLevel::Info, "Mission Failed"), c.missionFailedLines);
    EXPECT_EQ(lm().levelFail, c.missionFailedLines > 0);
    // The popup follows the failure after a delay, which 1.2 seconds is enough to cover.
    Run(1.2f);
    EXPECT_EQ(Active("PopupCanvas/FailPopUp"), c.missionFailedLines > 0);
}

// In the row with "B" and "C", B matches an open objective and takes it from 2 to 1. C matches
// none, and that alone writes the failure line.
INSTANTIATE_TEST_SUITE_P(Table, Restriction,
                         ::testing::Values(
                             // single objective, as written: a stray name fails, so does a report past the amount
                             RestrictionCase{{{"a", "A", 1}}, true, {"B"}, 1},
                             RestrictionCase{{{"a", "A", 1}}, true, {"A", "A"}, 1},
                             // several objectives: a report matching one open objective is no stray report
                             RestrictionCase{{{"a", "A", 1}, {"b", "B", 1}}, true, {"A"}, 0},
                             RestrictionCase{{{"a", "A", 1}, {"b", "B", 2}}, true, {"B", "C"}, 1},
                             // unrestricted: a stray report only scores
                             RestrictionCase{{{"a", "A", 1}}, false, {"C", "A", "A"}, 0}));

TEST_F(MissionScene, KillReportsLoseWhitespaceEscapeReportsDoNot) {
    Load(1);
    Frames(1);
    StartPlay();
    // The spaces and the tab are removed both at the ends and inside, so this matches the
    // objective "Boss1" and takes its amount from 1 to 0.
    lm().targetKilled(" Boss 1\t");
    EXPECT_TRUE(log->Has(LogLevel::Info, "Boss1"));
    EXPECT_EQ(lm().Amount.values(), (std::vector<int>{0, 2}));
    // An escape report is compared as it stands. The trailing space makes this a stranger's name,
    // and a stranger's escape does not fail the quest.
    lm().escapedTarget("Sentry ");
    lm().escapedTarget("Nobody");
    EXPECT_FALSE(lm().levelFail);
    lm().escapedTarget("Sentry");
    // The exact name fails the mission inside the call itself, with no frame needed.
    EXPECT_TRUE(lm().levelFail);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Failure);
}

TEST_F(MissionScene, TimeOutInTheFirstFramePastTheLimit) {
    dt = 0.25f;  // exact in binary: 800 frames are 200 s
    Load(4);
    // This uses up the 200 seconds exactly. Zero left is not yet a time-out: it takes the next
    // frame to go below, and timeLeft is then held at 0.
    Frames(800);
    EXPECT_TRUE(lm().allowTimer);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::None);
    Frames(1);
    EXPECT_FALSE(lm().allowTimer);
    EXPECT_EQ(lm().timeLeft, 0);
    EXPECT_TRUE(log->Has(LogLevel::Info, "HEllo"));
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Failure);
    EXPECT_EQ(TextOf(Find("HUDCanvas/HudPanel/TimePanel/Timer")), "00:00");
    // A time-out ends in Failure without setting levelFail, unlike a stray report or an escape.
    // Code that wants to know whether the mission is lost has to look at the outcome.
    EXPECT_FALSE(lm().levelFail);
}

TEST_F(MissionScene, QuestNineHasTheLongTimer) {
    Load(9);
    Frames(1);
    // Started at 500 s (08:20); the first frame has already counted down.
    EXPECT_FLOAT_EQ(lm().timeLeft + dt, 500);
    EXPECT_EQ(TextOf(Find("HUDCanvas/HudPanel/TimePanel/Timer")), "08:19");
}

TEST_F(MissionScene, PlayerDeathEndsTheMissionByTimeOut) {
    Load(4);
    Frames(1);
    StartPlay();
    pc().TakeDamage(150);
    Frames(2);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Failure);
    // The same log line as a real time-out, which shows that a death takes that path and not one
    // of its own.
    EXPECT_TRUE(log->Has(LogLevel::Info, "HEllo"));
}

TEST_F(MissionScene, HealthBarFollowsThePlayersHitPoints) {
    Load(4);
    Frames(1);
    pc().TakeDamage(30);
    // Losing 30 points leaves the bar at 0.7, so full health is 100 and the 150 dealt in the test
    // above is more than enough to kill.
    EXPECT_FLOAT_EQ(Find("HUDCanvas/HudPanel/HealthBar/Fill")->GetComponent<ui::Image>()->fillAmount, 0.7f);
}

// The count of failures outlives the scene, so the offer alternates over four loads: plain popup,
// skip, plain, skip.
TEST_F(MissionScene, FailuresAlternateTheSkipOfferAcrossSceneLoads) {
    for (int i = 0; i < 4; ++i) {
        Load(5);
        Frames(1);
        StartPlay();
        lm().GameOver();
        // If this second call counted as well, every mission would add two and the popup would
        // never alternate.
        lm().GameOver();  // a second failure start in the same mission counts nothing
        Run(1.2f);
        const bool skip = i % 2 == 1;
        EXPECT_EQ(Active("PopupCanvas/FailWithSkipPopUp"), skip) << i;
        EXPECT_EQ(Active("PopupCanvas/FailPopUp"), !skip) << i;
        EXPECT_TRUE(HasEvent("Level Failed5"));
    }
}

TEST_F(MissionScene, TheFirstOutcomeWins) {
    Load(3);
    Frames(1);
    StartPlay();
    lm().GameOver();
    // These reports would complete the quest, and the two calls after them are further ways to
    // fail. None may change an outcome already settled.
    for (auto n : {"Leader", "Bodyguard", "Bodyguard"}) lm().targetKilled(n);
    lm().outOfAmmo();
    lm().escapedTarget("Leader");
    // Longer than the five seconds before a reward, so a win that had slipped through would have
    // shown its popup by now.
    Run(6);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Failure);
    EXPECT_FALSE(Active("PopupCanvas/SuccessPopUp"));
    // One failure counted, although several reasons to fail were reported.
    EXPECT_EQ(LevelManager::SkipCounter, 1);
    EXPECT_FALSE(lm().allowTimer);
}

// The time star counts from START: a player who reads the briefing for 110 of the 200 seconds keeps
// it by winning with half of the 90 left at START, and loses it with less. Counted from the
// scene's load, the first win (about 70 s left of 200) would earn none.
TEST_F(MissionScene, TheTimeStarCountsFromStartNotFromTheScenesLoad) {
    struct Case {
        float playSeconds;
        bool star;
    } cases[] = {{20, true}, {40, true}, {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("won " + std::to_string(c.playSeconds) + " s after START");
        Load(3);
        Frames(1);
        Run(110);  // the clock runs while the briefing is read
        const float atStart = lm().timeLeft;
        ASSERT_NEAR(atStart, 90, 0.5f);
        StartPlay();
        Run(c.playSeconds);
        const float left = lm().timeLeft;
        for (auto n : {"Leader", "Bodyguard", "Bodyguard"}) lm().targetKilled(n);
        Run(6);  // the success routine rates the win
        ASSERT_EQ(lm().outcome(), LevelManager::Outcome::Success);
        auto stars = Find("GameManager")->GetComponent<MissionStars>();
        ASSERT_TRUE(stars);
        EXPECT_NEAR(stars->timeLimit, atStart, 0.1f);
        EXPECT_NEAR(stars->Record(left).timeLimit, atStart, 0.1f);
        EXPECT_NE(stars->shown.find(std::string("s left ") + (c.star ? "\u2605" : "\u2606")), std::string::npos)
            << stars->shown;
    }
}

TEST_F(MissionScene, SuccessStopsTheTimer) {
    Load(3);
    Frames(1);
    StartPlay();
    // Two seconds would run out well within the six that follow, so the mission stays won only if
    // success stops the clock.
    lm().timeLeft = 2;
    for (auto n : {"Leader", "Bodyguard", "Bodyguard"}) lm().targetKilled(n);
    Run(6);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Success);
    EXPECT_TRUE(Active("PopupCanvas/SuccessPopUp"));
    EXPECT_FALSE(Active("PopupCanvas/FailPopUp"));
    EXPECT_FALSE(log->Has(LogLevel::Info, "HEllo"));
}

// A protect quest: the attackers counted down do not win it, the person kept alive dying loses
// it, and the clock running out with him alive wins it.
TEST_F(MissionScene, AProtectQuestIsWonByTheClockAndLostWithItsPerson) {
    int protect = -1;
    for (int q = 0; q < rules::kQuestCount && protect < 0; ++q)
        if (rules::QuestFor(q)->protect) protect = q;
    ASSERT_GE(protect, 0) << "no protect quest in the table";
    const std::string person = rules::QuestFor(protect)->protect;
    for (bool dies : {true, false}) {  // the events add up: the loss first
        SCOPED_TRACE(dies ? "the person is killed" : "the clock runs out");
        Load(protect);
        Frames(1);
        StartPlay();
        EXPECT_NEAR(lm().timeLeft, rules::QuestFor(protect)->timeLimit, 0.5f);  // the table's clock
        for (int& a : lm().Amount) a = 0;                                       // every attacker down: not yet a win
        Run(1);
        EXPECT_EQ(lm().outcome(), LevelManager::Outcome::None);
        if (dies) lm().targetKilled(person);
        lm().timeLeft = 0.01f;
        Run(6);
        EXPECT_EQ(lm().outcome(), dies ? LevelManager::Outcome::Failure : LevelManager::Outcome::Success);
        EXPECT_EQ(HasEvent("Level Success" + std::to_string(protect)), !dies);
        EXPECT_FALSE(log->Has(LogLevel::Info, "HEllo"));  // the time-out is no failure of its own
    }
}

// One row of the counter table: the amounts still open, the value the counter begins the frame
// with, and whether that frame must win.
struct PresetCase {
    std::vector<int> amounts;  // remaining amounts at the check
    int preset;
    bool wins;
};
class PresetCounter : public MissionScene, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetCounter, PresetCounterWinsAtOrAboveTheObjectiveCount) {
    const PresetCase& c = GetParam();
    Load(9);
    Frames(1);
    StartPlay();
    // The amounts are written directly and not reported, so the counter holds the preset and
    // nothing else when the frame begins.
    for (std::size_t i = 0; i < c.amounts.size(); ++i) lm().Amount[i] = c.amounts[i];
    lm().counter = c.preset;
    Frames(1);
    EXPECT_EQ(lm().outcome() == LevelManager::Outcome::Success, c.wins);
    // The frame leaves the counter at 0 whether it wins or not, so a preset is good for one check
    // and does not build up over frames.
    EXPECT_EQ(lm().counter, 0);
}

// Every row has three objectives, so three is the mark to reach. A preset of 3 wins with all of
// them open, 2 falls short, and three amounts at zero win without a preset.
INSTANTIATE_TEST_SUITE_P(Table, PresetCounter,
                         ::testing::Values(PresetCase{{1, 1, 4}, 3, true},    // destruction score, nothing done
                                           PresetCase{{0, 1, 4}, 3, true},    // one objective already complete
                                           PresetCase{{1, 1, 4}, 2, false},   // short of the count
                                           PresetCase{{0, 0, 0}, 0, true}));  // every objective complete

TEST_F(MissionScene, TheLKeyCompletesTheMission) {
    Load(6);
    Frames(1);
    StartPlay();
    Press(Key::L);
    EXPECT_EQ(lm().outcome(), LevelManager::Outcome::Success);
}

TEST_F(MissionScene, QuestsOutsideTheTableNeverArm) {
    expectErrors = true;
    for (int q : {-1, rules::kQuestCount}) {
        LogCapture quiet;
        Load(q);
        Frames(1);
        EXPECT_TRUE(quiet.Has(LogLevel::Info, "No further quests are added !")) << q;
        EXPECT_TRUE(quiet.HasSubstring(LogLevel::Error, "no enemy zone for quest " + std::to_string(q))) << q;
        EXPECT_FALSE(lm().startLevel) << q;
        EXPECT_TRUE(lm().target.empty()) << q;
        Run(1);
        EXPECT_EQ(lm().outcome(), LevelManager::Outcome::None) << q;
        EXPECT_LT(lm().timeLeft, 200) << q;  // the timer still runs
    }
}

TEST_F(MissionScene, StartPlacesThePlayerAndWakesOnlyTheQuestsEnemies) {
    Load(3);
    Frames(1);
    const Vec3 start = Find("StartPositions/Start3")->transform().position();
    const Vec3 at = Find("Player")->transform().position();
    // Height is left out and the other two axes get a small tolerance, as a frame has already run
    // since the player was placed.
    EXPECT_NEAR(at.x, start.x, 0.1f);
    EXPECT_NEAR(at.z, start.z, 0.1f);
    // The quest's enemies left their zone and stay active; other quests' zones are off.
    GameObject* leader = e->FindPath("Leader");
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->activeInHierarchy());
    EXPECT_FALSE(Active("Zones/Zone3"));
    EXPECT_FALSE(Active("Zones/Zone4/Driver"));
    // The target panel shows the quest's targets with their amounts, in slot order.
    EXPECT_TRUE(Active("HUDCanvas/HudPanel/TargetPanelFrame/Targets/Leader"));
    EXPECT_EQ(TextOf(Find("HUDCanvas/HudPanel/TargetPanelFrame/Targets/Bodyguard")), "2");
    EXPECT_FALSE(Active("HUDCanvas/HudPanel/TargetPanelFrame/Targets/Driver"));
    EXPECT_EQ(TextOf(Find("PopupCanvas/InfoPopUp")), Find("GameManager")->GetComponent<LevelMission>()->quest);
}

struct WeaponCase {
    int selected;
    int slot;
};
class WeaponSlot : public MissionScene, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponSlot, SelectedWeaponMapsToItsSlot) {
    // Set before loading, because the weapon is chosen while the mission starts.
    e->prefs.SetInt("SelectedWeapon", GetParam().selected);
    Load(2);
    Run(0.5f);
    auto inv = Find("Player/CameraRig/MainCamera/Weapons")->GetComponent<kit::WeaponInventory>();
    EXPECT_EQ(inv->currentWeapon, GetParam().slot);
}

// The last two rows, 7 and -1, both end at slot 0.
INSTANTIATE_TEST_SUITE_P(Table, WeaponSlot,
                         ::testing::Values(WeaponCase{0, 16}, WeaponCase{1, 7}, WeaponCase{2, 2}, WeaponCase{3, 3},
                                           WeaponCase{4, 1}, WeaponCase{7, 0}, WeaponCase{-1, 0}));

TEST_F(MissionScene, NextAfterAWinAdvancesProgressAndOpensLevelSelection) {
    struct Case {
        int quest, savedBefore, questAfter, savedAfter;
    };
    for (Case c : {Case{3, 0, 4, 4}, Case{2, 5, 3, 5},
                   Case{rules::kLastQuest, rules::kLastQuest, rules::kLastQuest, rules::kLastQuest}}) {
        e->prefs.SetInt("SavedQuest", c.savedBefore);
        Load(c.quest);
        Frames(1);
        StartPlay();
        lm().counter = static_cast<int>(lm().Amount.size());
        Run(5.5f);
        ASSERT_TRUE(Active("PopupCanvas/SuccessPopUp")) << c.quest;
        ASSERT_TRUE(Click("PopupCanvas/SuccessPopUp/Next"));
        Frames(1);
        EXPECT_EQ(e->prefs.GetInt("Quest"), c.questAfter) << c.quest;
        EXPECT_EQ(e->prefs.GetInt("SavedQuest"), c.savedAfter) << c.quest;
        EXPECT_EQ(e->scenes.activeScene(), "CrazyLevelScene") << c.quest;
    }
}

// The win itself unlocks the next quest: HOME after it (or quitting) loses nothing, and a quest
// played again below the furthest one unlocks nothing new.
TEST_F(MissionScene, AWinUnlocksTheNextQuestWhateverIsPressedAfter) {
    struct Case {
        int quest, savedBefore, savedAfter;
    };
    for (Case c : {Case{3, 3, 4}, Case{1, 6, 6}, Case{rules::kLastQuest, rules::kLastQuest, rules::kLastQuest}}) {
        e->prefs.SetInt("SavedQuest", c.savedBefore);
        Load(c.quest);
        Frames(1);
        StartPlay();
        lm().counter = static_cast<int>(lm().Amount.size());
        Run(5.5f);
        ASSERT_TRUE(Active("PopupCanvas/SuccessPopUp")) << c.quest;
        EXPECT_EQ(e->prefs.GetInt("SavedQuest"), c.savedAfter) << c.quest;
        ASSERT_TRUE(Click("PopupCanvas/SuccessPopUp/Home"));
        Frames(2);
        EXPECT_EQ(e->prefs.GetInt("SavedQuest"), c.savedAfter) << c.quest;
        EXPECT_EQ(e->prefs.GetInt("Quest"), c.quest) << c.quest;
    }
}

// The player's lean point in the real scene, and the three rules that rely on it: an enemy hit
// within six seconds aims at a leaning player's lean point (eye height 0) and pursues it; upright
// again, the player is the target once more; and a friendly NPC's sight is blocked by the lean
// collider.
TEST_F(MissionScene, TheLeanPointServesTheEnemiesRulesInTheRealScene) {
    Load(4);
    Frames(1);
    StartPlay();
    Run(1.5f);  // past the enemies' first second
    GameObject* player = Find("Player");
    auto walker = player->GetComponent<kit::PlayerWalker>();
    GameObject* leanPoint = Find("Player/LeanPoint");
    ASSERT_TRUE(walker && leanPoint);
    ASSERT_EQ(walker->leanObj.get(), leanPoint);
    ASSERT_TRUE(walker->leanCol);
    EXPECT_EQ(&walker->leanCol->gameObject(), leanPoint);
    auto& guard = *Find("ConvoyGuard")->GetComponent<enemies::AI>();
    Vec3 ahead = guard.transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const Vec3 feet = guard.transform().position() - Vec3{0, 0.9f, 0};
    walker->Teleport(feet + ahead * 10.5f);
    e->input.InjectKey(Key::Q, true);  // lean left, fully
    Run(0.6f);
    ASSERT_LT(walker->leanAmt, -0.99f);
    const float capsule = walker->capsule->height;

    guard.target = player->transform().ref();
    guard.targetEyeHeight = capsule * 0.25f;
    guard.attackedTime = e->time.time();  // just hit
    guard.CanSeeTarget();
    EXPECT_EQ(guard.target.get(), &leanPoint->transform());
    EXPECT_FLOAT_EQ(guard.targetEyeHeight, 0);
    EXPECT_TRUE(guard.pursueTarget);

    e->input.InjectKey(Key::Q, false);  // upright again
    Run(0.6f);
    guard.CanSeeTarget();
    EXPECT_EQ(guard.target.get(), &player->transform());
    EXPECT_FLOAT_EQ(guard.targetEyeHeight, capsule * 0.25f);

    // A friendly NPC whose line to its target runs through the leaning player's lean collider.
    e->input.InjectKey(Key::Q, true);
    Run(0.6f);
    auto& driver = *Find("Driver")->GetComponent<enemies::AI>();
    const Vec3 eye = guard.transform().position() + guard.transform().up() * guard.eyeHeight;
    const Vec3 through = leanPoint->transform().position();
    driver.transform().SetPosition(through + (through - eye).normalized() * 6.0f);  // no frame: its agent stays put
    guard.factionNum = 1;
    guard.playerAttacked = false;
    guard.target = driver.transform().ref();
    guard.TargetAIComponent = engine::Ref<kit::NpcBrain>(driver.ref<enemies::AI>());
    guard.targetEyeHeight = 0;
    guard.CanSeeTarget();
    e->input.InjectKey(Key::Q, false);
    EXPECT_TRUE(guard.sightBlocked);
    EXPECT_FALSE(guard.targetVisible);
    bool leanHit = false, capsuleHit = false;
    for (const auto& h : guard.hits) {
        leanHit = leanHit || h.collider.get() == walker->leanCol.get();
        capsuleHit = capsuleHit || h.collider.get() == static_cast<physics::Collider*>(walker->capsule.get());
    }
    EXPECT_TRUE(leanHit);
    EXPECT_FALSE(capsuleHit);  // the lean collider alone blocks it
}

TEST_F(MissionScene, AnalyticsNamesCarryTheQuestNumber) {
    Load(0);
    // Quest 0 opens with its twelve-second intro, so play can start only after that.
    Run(12.2f);
    StartPlay();
    lm().GameOver();
    Run(1.2f);
    EXPECT_TRUE(HasEvent("Level Play0"));
    EXPECT_TRUE(HasEvent("Level Failed0"));
}

TEST_F(MissionScene, HeadshotBannerShowsForThreeSeconds) {
    Load(4);
    Frames(1);
    lm().HeadShotFire();
    EXPECT_TRUE(Active("HUDCanvas/HudPanel/HeadShot"));
    // The banner must still be up at 2.9 seconds and gone at 3.1, which pins its three seconds
    // from both sides.
    Run(2.9f);
    EXPECT_TRUE(Active("HUDCanvas/HudPanel/HeadShot"));
    Run(0.2f);
    EXPECT_FALSE(Active("HUDCanvas/HudPanel/HeadShot"));
}

}  // namespace
}  // namespace missiontest

namespace missiontest {
namespace {

// The bot's view of the quest: the open objectives shrink with each report and are gone once the
// outcome is decided.
TEST_F(MissionScene, OpenObjectivesFollowTheReports) {
    Load(3);
    SetQuest(3, {{"Leader", "Leader", 1}, {"Guards", "Bodyguard", 2}});
    Frames(1);
    StartPlay();
    kit::MissionHooks* hooks = kit::MissionHooks::Find();
    ASSERT_NE(hooks, nullptr);
    using Open = std::vector<std::pair<std::string, int>>;
    // Asks the hooks anew at each call, so every comparison sees the list as the latest report
    // left it.
    auto open = [&] {
        Open out;
        for (auto& o : hooks->OpenObjectives()) out.emplace_back(o.target, o.needed);
        return out;
    };
    // The entries carry the name to be reported, "Bodyguard", and not the objective's first label,
    // "Guards".
    EXPECT_EQ(open(), (Open{{"Leader", 1}, {"Bodyguard", 2}}));
    // The space inside the name is removed before matching, so this counts as a bodyguard and
    // takes the amount from 2 to 1.
    lm().targetKilled("Body guard");
    EXPECT_EQ(open(), (Open{{"Leader", 1}, {"Bodyguard", 1}}));
    lm().targetKilled("Leader");
    lm().targetKilled("Bodyguard");
    // No frame has run since the reports, so a completed objective leaves the list with the report
    // itself and does not wait for the outcome.
    EXPECT_TRUE(open().empty());
}

}  // namespace
}  // namespace missiontest
