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

#include "tests/common/RunCommand.h"

namespace {

struct GameRun {
    int code = -1;
    std::string out;
};

GameRun Play(const std::string& script, const std::filesystem::path& data) {
    GameRun r;
    const std::string cmd = std::string(LONGSHOT_EXE) + " --headless --scene MainScene --data-dir " + data.string() +
                            " --script " + script + " 2>&1";
    auto o = testing_common::RunCommand(cmd);
    r.code = o.code;
    r.out = std::move(o.out);
    return r;
}

TEST(QuestScripts, EachScriptedQuestIsWonThroughThePlayersInput) {
    const auto dir = std::filesystem::temp_directory_path() / ("longshot_quests_" + std::to_string(::getpid()));
    for (int q : {1, 2, 3, 4, 6, 8}) {
        SCOPED_TRACE("quest " + std::to_string(q));
        const std::string script = std::string(LONGSHOT_SOURCE_DIR) + "/tests/scripts/quest" + std::to_string(q) + ".txt";
        std::filesystem::remove_all(dir);
        const GameRun r = Play(script, dir / "data");
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(script);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("targetKilled"), std::string::npos);  // no shortcut through the mission
        EXPECT_EQ(text.find("invoke GameManager"), std::string::npos);
        EXPECT_NE(r.out.find("[analytics] Level Success" + std::to_string(q) + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\n[error]"), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
