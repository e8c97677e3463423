#pragma once
// The quest table's rules: how many quests there are and, per quest, the mission clock it starts
// with, the destruction score that completes it and the coins a win pays. The quests' statements,
// targets and amounts are the gameplay scene's (LevelMission's `levels`, laid out by
// tools/world/quests.py); the two are indexed by the same quest number.
//
// Read by: the mission controller (clock, reward, last quest), the breakables' score, level
// selection (which quests exist), the progress rule and the ad layer's quest unlock.
namespace rules {

struct QuestRules {
    float timeLimit;        // seconds on the mission clock at the start
    int destructionTarget;  // destruction score that wins the quest
    int reward;             // coins paid for a win
    // A protect quest names the person to keep alive: it is won when the clock runs out with him
    // alive and lost when he is reported killed; its objectives only count down on the panel.
    // nullptr: the quest is won by its objectives.
    const char* protect;
};

// Quests are numbered 0 to kQuestCount - 1; quest 0 is the camera-snapshot quest.
inline constexpr int kQuestCount = 11;
inline constexpr int kLastQuest = kQuestCount - 1;

constexpr bool IsQuest(int quest) { return quest >= 0 && quest < kQuestCount; }

// The quest's rules, or none for a number outside the table.
const QuestRules* QuestFor(int quest);

}  // namespace rules
