// The runner wins quests from tests/scripts/questN.txt: the scripts aim and fire through the
// player's input (look, scope, trigger), never by reporting a target themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rules/Quests.h"
#include "tests/common/RunCommand.h"

namespace {

testing_common::CommandOutput Play(const std::string& script, const std::filesystem::path& data, int seed) {
    return testing_common::RunGame("--headless --scene MainScene --data-dir " + data.string() + " --script " + script +
                                   " --seed " + std::to_string(seed));
}

// One case per quest, so a lost quest names itself and the cases can run side by side.
class QuestScript : public testing::TestWithParam<int> {};

// Recorded on one seed, won on any: the enemies' chance (their aim, their pauses) must not decide
// whether the player's plan works.
TEST_P(QuestScript, IsWonThroughThePlayersInputOnAnySeed) {
    const int q = GetParam();
    for (int seed : {1, 7, 42}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto dir = std::filesystem::temp_directory_path() /
                         ("longshot_quest" + std::to_string(q) + "_" + std::to_string(::getpid()));
        const std::string script =
            std::string(LONGSHOT_SOURCE_DIR) + "/tests/scripts/quest" + std::to_string(q) + ".txt";
        std::filesystem::remove_all(dir);
        const auto r = Play(script, dir / "data", seed);
        std::filesystem::remove_all(dir);
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(script);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("targetKilled"), std::string::npos);  // no shortcut through the mission
        EXPECT_EQ(text.find("invoke GameManager"), std::string::npos);
        EXPECT_EQ(text.find("PickUpItem"), std::string::npos);
        EXPECT_EQ(text.find("TakeSnap"), std::string::npos);
        EXPECT_NE(r.out.find("[analytics] Level Success" + std::to_string(q) + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\n[error]"), std::string::npos) << r.out;
        // A good player's plan earns every star: quick, through the head, the alarm never raised
        // (quest 5's hunters each shot before he gets a shot off). A protect quest is won by its
        // clock running out, so its time star cannot be had.
        const rules::QuestRules* rules = rules::QuestFor(q);
        ASSERT_TRUE(rules);
        const std::string stars = "\"QuestStars" + std::to_string(q) + "\":" + (rules->protect ? "2" : "3");
        EXPECT_NE(r.out.find(stars), std::string::npos) << r.out.substr(r.out.rfind('{'));
        // The hunters of the drop-in find their way while the player is still in the air.
        EXPECT_EQ(r.out.find("no navigation mesh near"), std::string::npos) << r.out;
    }
}

// Every script is recorded against the game on Normal (tools/world/quest_scripts.py, quest9_script.py);
// 0 walks to the photo spot, 5 meets the charging hunters, 7 picks up, 9 moves between its firing positions.
INSTANTIATE_TEST_SUITE_P(Quests, QuestScript, testing::Range(0, rules::kQuestCount),
                         [](const testing::TestParamInfo<int>& i) { return "Quest" + std::to_string(i.param); });

}  // namespace
