/*
 * Checks event logging against real files in a temporary folder, and the application calls against
 * captured log lines. Analytics keeps its folder and size limit in static state, so the fixture
 * points it at a fresh folder before each test and away from it afterwards. An event goes two
 * ways, to the log file and to an echo, and AnalyticsCapture takes the echo so that a test can
 * compare both. The last test needs a live Engine, because Quit raises a flag on it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"

using namespace engine;
using services::Analytics;

namespace {

// Returns the whole file, newlines included. A file that cannot be opened gives an empty string,
// so a missing log shows up as a failed comparison.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's folders. Ids
    // are reused, so anything left under the same name is removed first.
    AnalyticsTest() : dir(std::filesystem::temp_directory_path() / ("ls_analytics_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Analytics::SetDataDir(dir.string());
    }
    ~AnalyticsTest() override {
        // Must come before the removal: the setting outlives the fixture, and a later event would
        // otherwise aim at a deleted folder.
        Analytics::SetDataDir("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAndEchoed) {
    // The temporary stream closes at the end of this statement, so its line is on disk before the
    // first event is appended.
    std::ofstream(dir / "analytics.log") << "Game Play\n";  // an earlier run's line stays
    services::AnalyticsCapture capture;
    Analytics::Event("Level Play3");
    Analytics::Event("Level Success3");
    Analytics::Event("Weapon Selected\n4");  // one event stays one line
    EXPECT_EQ(capture.events(), (std::vector<std::string>{"Level Play3", "Level Success3", "Weapon Selected 4"}));
    EXPECT_EQ(ReadFile(dir / "analytics.log"), "Game Play\nLevel Play3\nLevel Success3\nWeapon Selected 4\n");
}

// The log once grew without end over a long life of play.
TEST_F(AnalyticsTest, TheLogIsRotatedAtItsSizeLimit) {
    services::AnalyticsCapture capture;
    // Eight lines make 96 bytes and a ninth would make 108, so each file holds eight. Fifty events
    // fill six files and leave two lines, Play8 and Play9, in the current one.
    Analytics::SetLogLimit(100);
    for (int i = 0; i < 50; ++i) Analytics::Event("Level Play" + std::to_string(i % 10));  // 12 bytes a line
    // The limit is static, so it is put back for the tests that follow.
    Analytics::SetLogLimit(Analytics::kDefaultLogLimit);
    auto current = std::filesystem::file_size(dir / "analytics.log");
    auto previous = std::filesystem::file_size(dir / "analytics.log.1");
    EXPECT_LE(current, 100u);
    EXPECT_LE(previous, 100u);
    EXPECT_GE(previous, 88u);  // rotated when full, not early
    // No event is lost in a rotation: the newest are at the end of the current file.
    std::string text = ReadFile(dir / "analytics.log");
    EXPECT_EQ(text.substr(text.size() - 12), "Level Play9\n");
    // Both sizes together are a multiple of 12 only if no line was cut at a rotation.
    EXPECT_EQ((ReadFile(dir / "analytics.log.1").size() + text.size()) % 12, 0u);
}

TEST_F(AnalyticsTest, DefaultEchoPrintsTheRunnerLine) {
    // No AnalyticsCapture is alive here, so the event takes the default echo to standard output.
    testing::internal::CaptureStdout();
    Analytics::Event("Game Exit");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[analytics] Game Exit\n");
}

TEST_F(AnalyticsTest, UnwritableFolderIsAnErrorButTheEventIsStillEchoed) {
    // The parent folder does not exist either, and opening a file does not create folders, so the
    // append fails whatever rights the user has.
    Analytics::SetDataDir((dir / "missing" / "deeper").string());
    services::AnalyticsCapture capture;
    LogCapture log;
    Analytics::Event("Level Failed2");
    EXPECT_EQ(capture.events(), (std::vector<std::string>{"Level Failed2"}));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "analytics: cannot append to"));
    // Without a data folder, events are only echoed.
    Analytics::SetDataDir("");
    EXPECT_EQ(Analytics::LogPath(), "");
    Analytics::Event("Game Play");
    EXPECT_EQ(capture.events().size(), 2u);
}

TEST(ApplicationServices, OpenUrlQuitAndShareHeadless) {
    Engine e;
    LogCapture log;
    services::Application::OpenURL("https://example.org/channel");
    services::Application::OpenURL("mailto:support@example.org?subject=Longshot");
    services::Application::OpenURL("file:///etc/passwd");
    services::Application::OpenURL("");
    EXPECT_TRUE(log.Has(LogLevel::Info, "OpenURL: https://example.org/channel"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "OpenURL: mailto:support@example.org?subject=Longshot"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "OpenURL: refused 'file:///etc/passwd': only http, https and mailto links open"));
    // Two of the four links are refused with one error each; the accepted ones add none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    services::Application::Share("I hit a headshot!");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Share is available on Android only (not shared: I hit a headshot!)"));
    // Checked just before Quit, so that the change can only come from that call. Quit only asks:
    // the process runs on.
    EXPECT_FALSE(e.quitRequested);
    services::Application::Quit();
    EXPECT_TRUE(e.quitRequested);
}

}  // namespace
