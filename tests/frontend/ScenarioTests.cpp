// The runner drives the real menus from a fresh data folder, as a player's first session would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/RunCommand.h"

namespace {

struct Result : testing_common::CommandOutput {
    // Returns the last matching line without its line break, or an empty string if there is none.
    // A match counts only at the start of a line, so the prefix inside other output is ignored; a
    // final line with no line break is taken to the end.
    std::string LastLineStarting(const std::string& prefix) const {
        std::string found;
        for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1))
            if (at == 0 || out[at - 1] == '\n') found = out.substr(at, out.find('\n', at) - at);
        return found;
    }
};

Result RunGame(const std::string& args) { return {testing_common::RunGame(args)}; }

TEST(MenuScenario, TheClockVerbMovesTheDailyRewardOnToTheNextDay) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("longshot_menus_" + std::to_string(::getpid()));
    // A folder left by an earlier run would bring saved prefs with it, and the session would no
    // longer be a first one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before the game starts. Its clock line adds 90000 s, or 25 hours, and the trip to the shop
    // and back reloads the menu so that day 2 opens.
    std::ofstream(dir / "s.txt") << "at 0.5 click PrivacyCanvas/PrivacyPolicy/Accept\n"
                                    "at 4 click MainCanvas/DailyReward/DayCoin/Day1\n"
                                    "at 4.2 click MainCanvas/DailyReward/DayCoin/Day2\n"  // not yet: refused
                                    "at 4.5 clock +90000\n"
                                    "at 5 click MainCanvas/Play\n"
                                    "at 6 click ShopCanvas/Back\n"
                                    "at 7 click MainCanvas/DailyReward/DayCoin/Day2\n"
                                    "at 7.5 state\n";
    Result r = RunGame("--headless --data-dir " + (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                       " --seconds 8");
    // Cleaned up before the checks, since a failed ASSERT would leave the test early.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.out;
    std::string state = r.LastLineStarting("[state] ");
    // Day 1 pays 100 and day 2 pays 200. Had the early click on day 2 been accepted, the later one
    // could not have given the same result with the day count at 2.
    EXPECT_NE(state.find("\"TotalScore\":300"), std::string::npos) << state;
    EXPECT_NE(state.find("\"Days\":2"), std::string::npos) << state;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
}

TEST(MenuScenario, AClockLineThatIsNotASignedNumberStopsTheScript) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_menus_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The verb takes an offset with an explicit sign, so a bare 3600 is refused where +3600 would
    // be read.
    std::ofstream(dir / "s.txt") << "at 0 clock 3600\n";
    Result r = RunGame("--headless --data-dir " + (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                       " --seconds 1");
    std::filesystem::remove_all(dir);
    EXPECT_NE(r.code, 0);
    // The message has to point at the script file and its first line, not just fail.
    EXPECT_NE(r.out.find("s.txt:1:"), std::string::npos) << r.out;
}

}  // namespace
