/*
 * Drives SavedState over a SQLite file or an in-memory backend and checks what survives when
 * storing or loading goes wrong. A value set on SavedState can be read back at once but reaches
 * the backend only through a commit, made by Engine::Frame or by calling Commit; a new backend on
 * the same path then shows what was really stored. A live SQLite backend holds the save for
 * itself, so the order in which backends are destroyed and opened matters throughout. Database
 * files sit in a directory named after the process id, so test processes running side by side do
 * not meet.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

// Removes the database file alone, not neighbours such as a lock or journal file, and the
// directory is shared by the whole process, so each test needs a name of its own.
std::string TempDb(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    return p.string();
}

// A key remembers the type it was set with. Reading it as another type converts nothing and
// returns the caller's default, just as for a key that was never set.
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
        // The quote and the SQL after it must come back character for character, which holds only
        // if values reach SQLite as data and are not pasted into the statement text.
        e.prefs.SetString("Name", "x'); DROP TABLE prefs; --");
        e.Frame(1.0f / 60.0f);       // committed here
        e.prefs.SetInt("Quest", 5);  // never committed: the process "dies" before the frame ends
        // Simulate a kill: drop the backend without committing.
        SqliteSaveBackend reader(path);
        // The engine is still alive with Quest 5 pending in memory, so this second connection sees
        // just what the frame committed: 4, together with the other two values.
        auto all = reader.LoadAll();
        EXPECT_EQ(std::get<std::int32_t>(all["Quest"]), 4);
        EXPECT_EQ(std::get<std::int32_t>(all["TotalScore"]), 500);
        EXPECT_EQ(std::get<std::string>(all["Name"]), "x'); DROP TABLE prefs; --");
    }
    // The engine has now been destroyed in the ordinary way. TotalScore is 500 whether or not the
    // pending Quest was written as it went.
    SavedState again(std::make_unique<SqliteSaveBackend>(path));
    EXPECT_EQ(again.GetInt("TotalScore"), 500);
}

TEST(SavedState, UnopenableDatabaseIsAnErrorNotACrash) {
    LogCapture log;
    // SQLite creates a missing file but not a missing directory, so this open fails. The object
    // must still be usable: it loads nothing and refuses commits.
    SqliteSaveBackend b("/nonexistent-dir/x/save.db");
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.LoadAll().empty());
    EXPECT_FALSE(b.Commit(false, {{"A", SavedValue{1}}}));
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace

namespace {

// A file edited by hand: rows whose value does not fit their type are skipped with a warning.
TEST(SavedState, TamperedRowsAreSkippedAndTheRestLoads) {
    std::string path = TempDb("tampered.db");
    {
        SqliteSaveBackend b(path);
        // This commit also creates the prefs table, which the raw INSERT below relies on.
        ASSERT_TRUE(b.Commit(false, {{"Scene", SavedValue{std::string("MainScene")}}}));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 'nine' and 'x' are text where a number belongs, and 99999999999 is above 2147483647, the
    // largest 32-bit int. The three warnings expected at the end also prove that these rows went
    // in.
    sqlite3_exec(db, "INSERT INTO prefs VALUES ('Quest', 0, 'nine'), ('TotalScore', 0, 99999999999), ('Vol', 1, 'x')",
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

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

// Empties the whole directory, so lock files, journals and moved copies from an earlier use go
// too. A second call with the same name wipes the first one's files, so close anything open there
// before calling.
std::string FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_test_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Returns the last match, or an empty string if there is none. Directory order is unspecified, so
// the answer is only definite when a single file matches. The extension test leaves out SQLite's
// companions, whose extension is .db-wal or .db-shm.
std::string FilesLike(const std::string& dir, const std::string& prefix) {
    std::string found;
    for (auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().filename().string().rfind(prefix, 0) == 0 && f.path().extension() == ".db")
            found = f.path().string();
    return found;
}

// Two games on one save once overwrote each other's coins.
TEST(SavedState, ASecondGameOnTheSameSaveReadsItButNeverWritesIt) {
    std::string path = FreshDir("two") + "/save.db";
    auto first = std::make_unique<SavedState>(std::make_unique<SqliteSaveBackend>(path));
    first->SetInt("TotalScore", 2600);
    // The first game stays open after this commit, so it still holds the save while the second one
    // starts.
    ASSERT_TRUE(first->Commit());
    {
        LogCapture log;
        auto backend = std::make_unique<SqliteSaveBackend>(path);
        EXPECT_TRUE(backend->readOnly());
        EXPECT_NE(backend->notice().find("another Longshot is already playing with this save"), std::string::npos)
            << backend->notice();
        SavedState second(std::move(backend));
        EXPECT_EQ(second.GetInt("TotalScore"), 2600);  // the progress is shown
        second.SetInt("TotalScore", 1);
        // Every commit is refused, yet the log count below stays at one: a read-only backend must
        // not report each refused frame.
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(second.Commit());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);  // said once, at open
    }
    // The second game has come and gone, and that must not have cost the first its right to write.
    first->SetInt("Quest", 4);
    EXPECT_TRUE(first->Commit());
    first.reset();  // the first game ends: the next one writes
    SqliteSaveBackend third(path);
    EXPECT_TRUE(third.ok());
    // TotalScore is still 2600, so the 1 set by the second game never reached the file.
    auto all = third.LoadAll();
    EXPECT_EQ(std::get<std::int32_t>(all["TotalScore"]), 2600);
    EXPECT_EQ(std::get<std::int32_t>(all["Quest"]), 4);
}

TEST(SavedState, TheLockEndsWithItsProcessEvenWhenKilled) {
    std::string lockPath = FreshDir("kill") + "/save.db.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock and reports through the pipe. Without that byte the parent could
    // try the lock before the child had it, and find it free.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<SaveLock> held;
        std::string error;
        char ok = SaveLock::Take(lockPath, held, error) == SaveLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        // The child must never leave this loop: returning would run the rest of the tests a second
        // time, and would destroy held, giving the lock up early.
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    std::unique_ptr<SaveLock> mine;
    std::string error;
    EXPECT_EQ(SaveLock::Take(lockPath, mine, error), SaveLock::Result::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL cannot be caught, so no destructor ran in the child. The wait before this line makes
    // sure the process is gone, and its open files with it, before the lock is tried again.
    EXPECT_EQ(SaveLock::Take(lockPath, mine, error), SaveLock::Result::Held) << error;
    ::close(ready[0]);
    ::close(ready[1]);
}

// A damaged page once made the game look like a fresh install, then logged every frame.
TEST(SavedState, ADamagedSaveIsMovedAsideAndEveryReadableRowKept) {
    struct Case {
        const char* what;
        long offset;              // where garbage is written over the file
        std::size_t least, most;  // values recovered of the 400 saved
    };
    // The first case overwrites one 4096-byte page at offset 49152. A page holds at most about 27
    // values of 150 bytes, so a floor of 300 out of 400 leaves ample room. The second destroys the
    // start of the file, where SQLite keeps its header and the root of its schema, and nothing is
    // recovered.
    for (Case c : {Case{"a damaged page in the middle", 4096L * 12, 300, 400}, Case{"a damaged header", 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        std::string dir = FreshDir("damaged");
        std::string path = dir + "/save.db";
        {
            SqliteSaveBackend b(path);
            std::map<std::string, std::optional<SavedValue>> rows;
            for (int i = 0; i < 400; ++i) rows["Key" + std::to_string(i)] = SavedValue{std::string(150, 'a' + i % 26)};
            ASSERT_TRUE(b.Commit(false, rows));
        }
        // 400 values of 150 bytes make 60000 bytes, more than the 57344 asked for here. The junk
        // in the first case ends at 53248, so it lands inside the file instead of lengthening it.
        ASSERT_GT(std::filesystem::file_size(path), 4096u * 14);
        {
            // Opening for both reading and writing keeps the existing contents; writing alone
            // would cut the file to nothing.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(c.offset);
            std::string junk(4096, '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        LogCapture log;
        auto backend = std::make_unique<SqliteSaveBackend>(path);
        ASSERT_TRUE(backend->ok());
        std::string moved = backend->damagedCopy();
        EXPECT_EQ(moved, FilesLike(dir, "save.damaged-"));
        EXPECT_TRUE(std::filesystem::exists(moved));
        auto s = std::make_unique<SavedState>(std::move(backend));
        std::size_t recovered = s->values().size();
        EXPECT_GE(recovered, c.least);
        EXPECT_LE(recovered, c.most);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, std::to_string(recovered) + " saved values were recovered"));
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, moved));
        s->SetInt("Quest", 5);
        EXPECT_TRUE(s->Commit());
        // Gives up the save, so that the next backend can open it as its writer.
        s.reset();
        SavedState again(std::make_unique<SqliteSaveBackend>(path));  // the new file is sound: no second salvage
        EXPECT_EQ(again.GetInt("Quest"), 5);
        // The recovered rows were written to the new file, not just held in memory, and Quest adds
        // one more.
        EXPECT_EQ(again.values().size(), recovered + 1);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
}

// A folder whose journal cannot be made (read-only, or a full disk) once showed a fresh install.
TEST(SavedState, ASaveThatCannotBeWrittenAtStartIsReadAndSaysNothingWillBeSaved) {
    std::string dir = FreshDir("readonly");
    std::string path = dir + "/save.db";
    {
        SqliteSaveBackend b(path);
        // When its last connection closes, SQLite deletes its -wal and -shm files, so those two
        // names are free for the folders made below.
        ASSERT_TRUE(b.Commit(false, {{"Quest", SavedValue{5}}, {"TotalScore", SavedValue{2600}}}));
    }
    // Files the journal needs, taken by folders: what no permission or free space changes.
    std::filesystem::create_directory(path + "-wal");
    std::filesystem::create_directory(path + "-shm");
    LogCapture log;
    auto backend = std::make_unique<SqliteSaveBackend>(path);
    EXPECT_TRUE(backend->readOnly());
    EXPECT_NE(backend->notice().find("Nothing will be saved"), std::string::npos) << backend->notice();
    SavedState s(std::move(backend));
    EXPECT_EQ(s.GetInt("Quest"), 5);
    EXPECT_EQ(s.GetInt("TotalScore"), 2600);
    s.SetInt("TotalScore", 3100);
    // The results are ignored on purpose: the new value must stay readable in memory, and the
    // single error must not grow with the number of tries.
    for (int i = 0; i < 60; ++i) s.Commit();
    EXPECT_EQ(s.GetInt("TotalScore"), 3100);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// A full disk once logged an error on every frame and dropped nothing but the player's patience.
TEST(SavedState, FailedCommitsAreRetriedLessOftenAndLoggedOnceEachWay) {
    auto mem = std::make_unique<MemorySaveBackend>();
    // The backend is about to be moved into SavedState, which then owns it; this reference stays
    // valid only while s lives.
    MemorySaveBackend& disk = *mem;
    SavedState s(std::move(mem));
    double now = 0;
    // Retry delays are measured on this clock, so twenty minutes of frames pass without any
    // waiting.
    s.SetRetryClock([&] { return now; });
    LogCapture log;
    disk.failWith = "disk full";
    for (int frame = 0; frame < 1200 * 60; ++frame) {
        s.SetInt("TotalScore", frame);
        if (frame == 100) s.SetString("Scene", "MainScene");
        s.Commit();
        now += 1.0 / 60;
    }
    EXPECT_TRUE(s.failing());
    // The loop covers 1200 seconds. One try a minute would make 20, and the shorter delays at the
    // start add some more, hence the bounds of 15 and 40.
    EXPECT_LT(disk.attempts, 40);  // a minute apart at most once the delay has grown
    EXPECT_GT(disk.attempts, 15);  // ...but still tried
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "disk full"));
    disk.failWith.clear();
    // Clearing the failure does not bring the next try forward: up to a minute of delay may
    // remain, and 61 seconds of frames outlast it. Nothing is set here, so what gets saved was
    // kept through the failures.
    for (int frame = 0; frame < 61 * 60 && s.failing(); ++frame) {
        s.Commit();
        now += 1.0 / 60;
    }
    EXPECT_FALSE(s.failing());
    EXPECT_EQ(std::get<std::int32_t>(disk.data["TotalScore"]), 1200 * 60 - 1);
    EXPECT_EQ(std::get<std::string>(disk.data["Scene"]), "MainScene");
    EXPECT_EQ(log.Count(LogLevel::Info, "Saved state: saving works again; the progress kept meanwhile is saved"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// Tables that refuse writes: the values stay readable, the log says it once.
TEST(SavedState, ATableThatRefusesWritesKeepsTheProgressInMemory) {
    // The first two literals have no comma between them and join into one schema, so there are
    // three cases: a trigger that aborts inserts, a view, which takes no inserts, and a table
    // without the type and value columns.
    for (const char* schema : {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                               "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                               "CREATE VIEW prefs AS SELECT 'Quest' AS key, 0 AS type, 3 AS value;",
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY, other);"}) {
        SCOPED_TRACE(schema);
        std::string path = FreshDir("refuses") + "/save.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        LogCapture log;
        SavedState s(std::make_unique<SqliteSaveBackend>(path));
        log.Clear();  // a table with other columns cannot even be read: said at open
        double now = 0;
        s.SetRetryClock([&] { return now; });
        for (int frame = 0; frame < 600; ++frame) {
            s.SetInt("TotalScore", frame);
            s.Commit();
            now += 1.0 / 60;
        }
        EXPECT_TRUE(s.failing());
        EXPECT_EQ(s.GetInt("TotalScore"), 599);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
}

}  // namespace
