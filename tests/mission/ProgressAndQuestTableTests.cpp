/*
 * Checks the rules for moving from one quest to the next, for loading a quest out of the table,
 * and for two small text helpers. The progress cases run as a parameter table, each against a new
 * engine whose saved values are set first and read back afterwards. The quest tests share a
 * ten-quest table built in code, so they don't depend on the mission's real quests. They follow
 * one component through several loads, because what matters is what a later load replaces or
 * leaves alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "mission/CLProgress.h"
#include "mission/LevelMission.h"
#include "mission/MissionSetup.h"
#include "mission/MissionTypes.h"
#include "rules/Quests.h"

using namespace engine;
using namespace mission;

namespace {

struct ProgressCase {
    int savedQuestBefore;
    int currentLevel;
    int questAfter;  // -1: "Quest" stays missing
    int savedQuestAfter;
    bool logs;
};

class ProgressRule : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressRule, WritesNextQuestAndNeverLowersProgress) {
    const ProgressCase& c = GetParam();
    mission::Register();
    Engine e;
    e.prefs.SetInt("SavedQuest", c.savedQuestBefore);
    auto p = e.CreateObject("GameManager").AddComponent<CLProgress>();
    LogCapture log;
    p->updateLevel("Quest", c.currentLevel);
    // "Quest" is never set beforehand, so a missing key proves that the call wrote nothing.
    if (c.questAfter < 0)
        EXPECT_FALSE(e.prefs.HasKey("Quest"));
    else
        EXPECT_EQ(e.prefs.GetInt("Quest"), c.questAfter);
    EXPECT_EQ(e.prefs.GetInt("SavedQuest"), c.savedQuestAfter);
    EXPECT_EQ(log.Has(LogLevel::Info, "Proceed to level : " + std::to_string(c.currentLevel + 1)), c.logs);
}

// The message is expected just in the rows where "SavedQuest" rises. With 3 saved, winning quest 3
// gives 4, which is stored and logged; with 5 saved, winning quest 2 sets "Quest" to 3 but leaves
// 5 and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressRule,
    ::testing::Values(ProgressCase{0, rules::kLastQuest - 1, rules::kLastQuest, rules::kLastQuest, true},  // last step
                      ProgressCase{4, rules::kLastQuest, -1, 4, false},  // the last quest has no successor
                      ProgressCase{5, 2, 3, 5, false},                   // replaying an earlier quest
                      ProgressCase{3, 3, 4, 4, true},                    // the usual win
                      ProgressCase{rules::kLastQuest, rules::kLastQuest - 1, rules::kLastQuest, rules::kLastQuest,
                                   false}));  // already unlocked

TEST(ProgressRule, ResetDataClearsProgressOnly) {
    mission::Register();
    Engine e;
    e.prefs.SetInt("SavedQuest", 7);
    e.prefs.SetInt("Quest", 7);
    e.CreateObject("G").AddComponent<CLProgress>()->ResetData();
    EXPECT_EQ(e.prefs.GetInt("SavedQuest"), 0);
    EXPECT_EQ(e.prefs.GetInt("Quest"), 7);
}

// The returned reference points at a component living in the engine, so the engine must outlive
// it. Odd quests restrict the target, and quest 4 is emptied to cover a quest without objectives.
LevelMission& Table(Engine& e) {
    auto m = e.CreateObject("GameManager").AddComponent<LevelMission>();
    m->levels.clear();
    for (int q = 0; q < 10; ++q) {
        Levels L;
        L.statement = "Quest " + std::to_string(q);
        L.restrictTarget = q % 2 == 1;
        L.objectives = {Objective{"a", "A", 2}, Objective{"b", "B", 1}};
        m->levels.push_back(L);
    }
    m->levels[4].objectives.clear();
    return *m;
}

TEST(QuestTable, LoadsAQuestIntoFreshArrays) {
    Engine e;
    LevelMission& m = Table(e);
    ASSERT_TRUE(m.setQuest(3));
    EXPECT_EQ(m.getStatement(), "Quest 3");
    EXPECT_TRUE(m.getRestrictionStatus());
    EXPECT_EQ(m.getLevelTarget(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m.getLevelTargetAmount(), (std::vector<int>{2, 1}));

    // A holder of the arrays (the mission controller) counts down in the very same array ...
    SharedList<int> held = m.Amount;
    held[0] = 0;
    EXPECT_EQ(m.getLevelTargetAmount(), (std::vector<int>{0, 1}));
    // ... and loading again gives fresh arrays with the full amounts; the holder keeps the old one.
    ASSERT_TRUE(m.setQuest(3));
    EXPECT_EQ(m.getLevelTargetAmount(), (std::vector<int>{2, 1}));
    EXPECT_EQ(held[0], 0);
    EXPECT_FALSE(held.SharesWith(m.Amount));

    // Quest 3 was restricted and had two targets, so anything left over from it would show here.
    ASSERT_TRUE(m.setQuest(4));
    EXPECT_TRUE(m.targets.empty());
    EXPECT_TRUE(m.Amount.empty());
    EXPECT_FALSE(m.getRestrictionStatus());
}

TEST(QuestTable, QuestsOutsideTheTableAreRefusedAndChangeNothing) {
    Engine e;
    LevelMission& m = Table(e);
    // Loading the last valid quest first gives the refused calls a known state to preserve; 10 is
    // the first index past the end.
    ASSERT_TRUE(m.setQuest(9));
    for (int q : {10, -1, std::numeric_limits<int>::min()}) {
        // A new capture per value keeps an earlier refusal's message from satisfying this check.
        LogCapture log;
        EXPECT_FALSE(m.setQuest(q)) << q;
        EXPECT_TRUE(log.Has(LogLevel::Info, "No further quests are added !")) << q;
        EXPECT_EQ(m.getStatement(), "Quest 9");
        EXPECT_EQ(m.getLevelTargetAmount(), (std::vector<int>{2, 1}));
    }
}

TEST(MissionHelpers, TimerTextDropsHoursAndTruncates) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 3725 s is 1 h 2 min 5 s, shown as 02:05; 59.9 s stays at 59 instead of rounding up to a
    // minute.
    for (Case c : {Case{200, "03:20"}, Case{500, "08:20"}, Case{0, "00:00"}, Case{0.99f, "00:00"}, Case{59.9f, "00:59"},
                   Case{3725, "02:05"}, Case{3600, "00:00"}})
        EXPECT_EQ(FormatTimer(c.seconds), c.text) << c.seconds;
}

TEST(MissionHelpers, WhitespaceIsRemovedEverywhere) {
    EXPECT_EQ(StripWhitespace(" Boss 1\t\n"), "Boss1");
    EXPECT_EQ(StripWhitespace("Boss1"), "Boss1");
}

}  // namespace
