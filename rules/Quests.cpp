#include "rules/Quests.h"

#include <array>

namespace rules {

namespace {

// clang-format off
constexpr std::array<QuestRules, kQuestCount> kQuests{{
    //  clock  destruction  reward
    {200,  200, 500},   // 0 photograph the informants
    {200,  300, 500},   // 1
    {200,  400, 500},   // 2
    {200,  400, 500},   // 3
    {200,  300, 500},   // 4
    {200,  500, 500},   // 5
    {200,  700, 500},   // 6
    {200, 1000, 500},   // 7
    {200, 1000, 500},   // 8
    {500,  500, 500},   // 9 two firing positions: a longer clock
}};
// clang-format on

}  // namespace

const QuestRules* QuestFor(int quest) { return IsQuest(quest) ? &kQuests[static_cast<std::size_t>(quest)] : nullptr; }

}  // namespace rules
