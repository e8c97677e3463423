/*
 * Tests typed key-value state, first in memory and then on an SQLite file. Values are held with
 * their type, reads of a missing key or another type give the caller's default, and an engine
 * frame commits pending writes. The database tests read back through a newly opened backend on the
 * same path, so they see what reached the file and not what the writer still holds in memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

// The process id in the directory name keeps test processes running side by side apart, and
// removing any file left under this name makes each test start with an empty database.
std::string TempDb(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    return p.string();
}

TEST(SavedState, TypedReadsAndMissingValues) {
    SavedState s;
    s.SetInt("Quest", 3);
    s.SetFloat("Volume", 0.5f);
    s.SetString("Scene", "MainScene");
    EXPECT_EQ(s.GetInt("Quest"), 3);
    EXPECT_EQ(s.GetFloat("Quest", -1), -1);  // an int read as a float is missing
    EXPECT_EQ(s.GetInt("Volume", 7), 7);
    EXPECT_EQ(s.GetString("Quest", "none"), "none");
    EXPECT_EQ(s.GetString("Scene"), "MainScene");
    EXPECT_EQ(s.GetInt("Nope", 42), 42);
    s.DeleteKey("Quest");
    EXPECT_FALSE(s.HasKey("Quest"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("Scene"));
}

TEST(SavedState, SqliteKeepsOneFrameOfWritesTogether) {
    std::string path = TempDb("save.db");
    {
        Engine e({std::make_unique<SqliteSaveBackend>(path), 1, ""});
        e.prefs.SetInt("TotalScore", 500);
        e.prefs.SetInt("Quest", 4);
        // The quote and the SQL in this value would break a statement pasted together from text;
        // it must come back character for character.
        e.prefs.SetString("Name", "x'); DROP TABLE prefs; --");
        e.Frame(1.0f / 60.0f);  // committed here
        e.prefs.SetInt("Quest", 5);  // never committed: the process "dies" before the frame ends
        // Simulate a kill: drop the backend without committing.
        SqliteSaveBackend reader(path);
        // Read while the engine is still alive and holds Quest as 5, so finding 4 shows that the
        // later write has not reached the file.
        auto all = reader.LoadAll();
        EXPECT_EQ(std::get<std::int32_t>(all["Quest"]), 4);
        EXPECT_EQ(std::get<std::int32_t>(all["TotalScore"]), 500);
        EXPECT_EQ(std::get<std::string>(all["Name"]), "x'); DROP TABLE prefs; --");
    }
    SavedState again(std::make_unique<SqliteSaveBackend>(path));
    EXPECT_EQ(again.GetInt("TotalScore"), 500);
}

TEST(SavedState, UnopenableDatabaseIsAnErrorNotACrash) {
    LogCapture log;
    SqliteSaveBackend b("/nonexistent-dir/x/save.db");
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.LoadAll().empty());
    // A backend that failed to open stays usable as an object: loading gives nothing and
    // committing reports false.
    EXPECT_FALSE(b.Commit(false, {{"A", SavedValue{1}}}));
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace

namespace {

// A file edited by hand: rows whose value does not fit their type are skipped with a warning.
TEST(SavedState, TamperedRowsAreSkippedAndTheRestLoads) {
    std::string path = TempDb("tampered.db");
    {
        // Goes through the backend first so that the prefs table exists for the raw INSERT below,
        // and closes it before the second connection opens.
        SqliteSaveBackend b(path);
        ASSERT_TRUE(b.Commit(false, {{"Scene", SavedValue{std::string("MainScene")}}}));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Two values are text where a number is wanted, and 99999999999 exceeds 2147483647, the
    // largest 32-bit integer. The result is not checked here, but the three warnings expected at
    // the end would be absent if the rows had not gone in.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES ('Quest', 0, 'nine'), ('TotalScore', 0, 99999999999), ('Vol', 1, 'x')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    LogCapture log;
    SavedState s(std::make_unique<SqliteSaveBackend>(path));
    EXPECT_EQ(s.GetString("Scene"), "MainScene");
    EXPECT_FALSE(s.HasKey("Quest"));
    EXPECT_FALSE(s.HasKey("TotalScore"));
    EXPECT_FALSE(s.HasKey("Vol"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
}

}  // namespace
