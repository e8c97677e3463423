#include "rules/Quests.h"

#include <array>

namespace rules {

namespace {

// clang-format off
constexpr std::array<QuestRules, kQuestCount> kQuests{{
    //  clock destruction reward  protect
    {200,  200, 500, nullptr},  // 0 photograph the informants
    {200,  300, 500, nullptr},  // 1
    {200,  400, 500, nullptr},  // 2
    {200,  400, 500, nullptr},  // 3
    {200,  300, 500, nullptr},  // 4
    {200,  500, 500, nullptr},  // 5
    {200,  700, 500, nullptr},  // 6
    {200, 1000, 500, nullptr},  // 7
    {200, 1000, 500, nullptr},  // 8
    {500,  500, 500, nullptr},  // 9 two firing positions: a longer clock
    {45,   500, 500, "Witness"},  // 10 keep the witness alive until the clock runs out
}};
// clang-format on

}  // namespace

const QuestRules* QuestFor(int quest) { return IsQuest(quest) ? &kQuests[static_cast<std::size_t>(quest)] : nullptr; }

}  // namespace rules
