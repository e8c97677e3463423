// Runs the real `longshot` program headless, the way players' bug reports and CI scripts do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/engine/SaveLock.h"
#include "tests/common/RunCommand.h"

namespace {

// What one run of the program leaves to check. Standard error is thrown away by RunGame, so
// messages the tests look for must be on standard output. The -1 stands until a real exit code is
// copied in.
struct Result {
    int code = -1;
    std::string out;
    // Steps back over the newlines at the end, then cuts from the newline before that text, or
    // from the beginning if there is none. For "a\nb\n\n" end is 2 and start is 1, so it returns
    // one character from index 2, "b". Output that is empty or holds nothing but newlines gives
    // "".
    std::string lastLine() const {
        auto end = out.find_last_not_of('\n');
        if (end == std::string::npos) return "";
        auto start = out.rfind('\n', end);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
};

// `env` goes before the command (VAR=value ...).
Result RunGame(const std::string& args, const std::string& env = "") {
    Result r;
    // The variable prefix and the redirection are shell syntax, and the parts are joined without
    // quoting, so paths passed in args or env must not contain spaces or shell characters.
    std::string cmd = env + (env.empty() ? "" : " ") + std::string(LONGSHOT_EXE) + " " + args + " 2>/dev/null";
    auto o = testing_common::RunCommand(cmd);
    r.code = o.code;
    r.out = std::move(o.out);
    return r;
}

// The process id in the folder's name keeps test programs that run side by side out of each
// other's files. Nothing here empties the folder, so a test that needs a fresh start removes its
// own entry first. An empty name gives the folder itself.
std::string Temp(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = Temp(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the game started afterwards reads the whole text.
    std::ofstream(path) << text;
    return path;
}

TEST(Runner, SavedStateSurvivesBetweenRunsAndKeepsTypes) {
    std::string data = Temp("data1");
    // The state is compared as one exact line below, so a key left in this folder by an earlier
    // run would fail the test.
    std::filesystem::remove_all(data);
    std::string script = WriteScript("set.txt", "set Quest int 3\nset Scene string MainScene\n");
    Result first = RunGame("--headless --data-dir " + data + " --script " + script + " --seconds 1 --dump-state");
    ASSERT_EQ(first.code, 0) << first.out;
    // The 3 has no quotes and MainScene has them: the dump shows the type as well as the value.
    EXPECT_EQ(first.lastLine(), "[state] {\"Quest\":3,\"Scene\":\"MainScene\"}");
    EXPECT_TRUE(std::filesystem::exists(data + "/save.db"));
    // No script this time, so the values can come from nowhere but the data folder written by the
    // first run.
    Result second = RunGame("--headless --data-dir " + data + " --seconds 1 --dump-state");
    EXPECT_EQ(second.lastLine(), "[state] {\"Quest\":3,\"Scene\":\"MainScene\"}");
}

TEST(Runner, MalformedScriptStopsWithLineNumber) {
    // The first line is valid and due at time 0. If lines ran as they were read, it would take
    // effect before the second was refused; the missing [scene] text below shows that the whole
    // file is checked first.
    std::string script = WriteScript("bad.txt", "at 0 state\nat 0.5 teleport Player\n");
    Result r = RunGame("--headless --data-dir " + Temp("data2") + " --script " + script + " --seconds 1");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("bad.txt:2: unknown command 'teleport'"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[scene]"), std::string::npos);  // nothing ran
}

TEST(Runner, UnknownSceneInLoadIsAnErrorAndTheGameGoesOn) {
    // The state and dump lines are timed after the failed load, so their output proves that the
    // run outlived the error and still has a scene with its MainCanvas.
    std::string script = WriteScript("load.txt", "at 0.1 load Atlantis\nat 0.5 state\nat 0.6 dump MainCanvas\n");
    Result r = RunGame("--headless --data-dir " + Temp("data3") + " --script " + script + " --seconds 1");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("[error] Scene 'Atlantis' couldn't be loaded because it is not registered"),
              std::string::npos);
    EXPECT_NE(r.out.find("[state] "), std::string::npos);
    EXPECT_NE(r.out.find("[dump] MainCanvas {"), std::string::npos) << r.out;
}

// What a page or a tester reads to find the controls: the consent's buttons with their label and
// where they are on screen, and the quest's photo spot once a mission runs.
TEST(Runner, PageStateTellsWhatIsOnScreenAndWhere) {
    // Asked for at 3 seconds in a run of 3.5, which leaves time for the menu and its popup to come
    // up before and for the line to be reached.
    std::string script = WriteScript("page.txt", "at 3 page\n");
    Result r = RunGame("--headless --data-dir " + Temp("data4") + " --script " + script + " --seconds 3.5");
    ASSERT_EQ(r.code, 0) << r.out;
    auto at = r.out.find("[page-state] ");
    ASSERT_NE(at, std::string::npos) << r.out;
    auto end = r.out.find('\n', at);
    // The 13 skips the "[page-state] " prefix, its trailing space included. The final false turns
    // off exceptions, so broken JSON becomes a discarded value and the next assertion can print
    // the offending text.
    auto state = nlohmann::json::parse(r.out.substr(at + 13, end - at - 13), nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out.substr(at, end - at);
    EXPECT_EQ(state["scene"], "MainMenu");
    EXPECT_EQ(state["modal"], "PrivacyCanvas/PrivacyPolicy");
    // Without this flag a button list that lacks Accept would pass, since the checks in the loop
    // would not run for it.
    bool accept = false;
    for (auto& b : state["buttons"])
        if (b["path"] == "PrivacyCanvas/PrivacyPolicy/Accept") {
            accept = true;
            EXPECT_EQ(b["text"], "ACCEPT");
            EXPECT_TRUE(b["usable"].get<bool>());
            // The rectangle is x, y, width and height, in the same units as the screen size. The
            // checks ask that it has an area and lies wholly on the screen, so that a click aimed
            // from these numbers can land on it.
            float x = b["rect"][0], y = b["rect"][1], w = b["rect"][2], h = b["rect"][3];
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_GE(x, 0);
            EXPECT_LE(x + w, state["screen"][0].get<float>());
            EXPECT_GE(y, 0);
            EXPECT_LE(y + h, state["screen"][1].get<float>());
        } else if (b["usable"].get<bool>() &&
                   b["path"].get<std::string>().rfind("PrivacyCanvas/PrivacyPolicy/", 0) != 0) {
            // rfind from position 0 can match only at the start of the path, so this is reached by
            // a usable button outside the popup. Other buttons inside the popup are allowed.
            ADD_FAILURE() << b["path"] << " takes input beneath the consent popup";
        }
    EXPECT_TRUE(accept) << state["buttons"].dump();
}

// Exit code 2 stands for a refused command line. It differs from the 3 and 4 that later tests
// expect for unreadable game files and a missing display, so a calling script can tell them apart.
TEST(Runner, BadArgumentsAreRefused) {
    // Both options set the length of the run, so giving the two together is refused rather than
    // letting one win.
    EXPECT_EQ(RunGame("--headless --frames 5 --seconds 1").code, 2);
    EXPECT_EQ(RunGame("--headless --dt zero").code, 2);
    EXPECT_EQ(RunGame("--headless --scene ../etc/passwd --frames 1").code, 2);
    // A step too small for the game's time once ran for ever (the frame count overflowed).
    EXPECT_EQ(RunGame("--headless --dt 1e-300 --seconds 1").code, 2);
    // A folder once ran as an empty script.
    Result folder = RunGame("--headless --frames 1 --script " + std::filesystem::temp_directory_path().string());
    // The temporary folder exists and can be opened as a path, so a check for existence alone
    // would accept it. The message has to name the real reason.
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.out.find("it is a folder"), std::string::npos) << folder.out;
}

// Two games on one data folder once overwrote each other's coins.
TEST(Runner, ASecondGameOnADataFolderPlaysWithoutSaving) {
    std::string data = Temp("twogames");
    // A clean folder makes 2600 the sole score that can be there when the second game starts.
    std::filesystem::remove_all(data);
    std::string set = WriteScript("coins.txt", "set TotalScore int 2600\n");
    ASSERT_EQ(RunGame("--headless --frames 2 --data-dir " + data + " --script " + set).code, 0);
    std::unique_ptr<engine::SaveLock> first;  // this test stands for the first game
    std::string error;
    // The lock belongs to this test for as long as `first` lives, and must be taken after the run
    // above has ended and before the next one starts.
    ASSERT_EQ(engine::SaveLock::Take(data + "/save.db.lock", first, error), engine::SaveLock::Result::Held);
    std::string spend = WriteScript("spend.txt", "set TotalScore int 5\n");
    Result second = RunGame("--headless --frames 2 --dump-state --data-dir " + data + " --script " + spend);
    // Being unable to save is reported but does not fail the run: the second game plays to its end
    // with its own score of 5.
    EXPECT_EQ(second.code, 0);
    EXPECT_NE(
        second.out.find("[error] Saved state: Nothing will be saved in this run: another Longshot is already playing"),
        std::string::npos)
        << second.out;
    // Gives up the lock so that the last run is an ordinary single game. It has no script, so the
    // score it dumps is what the folder holds: 2600 means the 5 never reached it.
    first.reset();
    Result after = RunGame("--headless --frames 1 --dump-state --data-dir " + data);
    EXPECT_NE(after.lastLine().find("\"TotalScore\":2600"), std::string::npos) << after.lastLine();
}

// A copy of the game's files with one scene file cut short (the rest linked, not copied).
std::string AssetsWithBrokenScene(const std::string& name, const std::string& scene, const std::string& text) {
    namespace fs = std::filesystem;
    fs::path dir = Temp(name);
    // Needed because the same name is reused for several cases, and creating a link where one
    // already exists throws. remove_all deletes the links themselves and does not follow them, so
    // the real assets stay.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The scenes folder is left out here because it must be a real folder: one file in it differs,
    // and a link would lead straight into the real assets.
    for (auto& entry : fs::directory_iterator(LONGSHOT_ASSETS_DIR))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    for (auto& entry : fs::directory_iterator(fs::path(LONGSHOT_ASSETS_DIR) / "scenes"))
        if (entry.path().filename() != scene + ".json")
            fs::create_symlink(entry.path(), dir / "scenes" / entry.path().filename());
    // This name was skipped when linking. Had it been linked, the stream would follow the link and
    // overwrite the real scene file with the broken text.
    std::ofstream(dir / "scenes" / (scene + ".json")) << text;
    return dir.string();
}

// A scene that cannot be read once gave an empty world and exit code 0, or a loading screen for good.
TEST(Runner, ASceneThatCannotBeLoadedFailsTheHeadlessRun) {
    // `text` becomes the content of the scene file and may be empty. An empty `script` means the
    // game starts without one and meets the broken scene by itself.
    struct Case {
        const char* what;
        const char* scene;
        std::string text;
        std::string script;
    };
    std::ifstream whole(std::string(LONGSHOT_ASSETS_DIR) + "/scenes/MainScene.json");
    // The extra parentheses around the first iterator make this a variable; without them C++ would
    // read the line as a function declaration.
    std::string mainScene((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The two MainMenu cases need no script, as the game meets that scene on starting. The
    // MainScene case stores the scene's name and then loads Loading, so the failure comes later,
    // in the middle of a run. Half of the real file gives JSON that begins well and breaks off.
    for (const Case& c : {Case{"an empty MainMenu", "MainMenu", "", ""},
                          Case{"a truncated MainMenu", "MainMenu", "{\"scene\": \"MainMenu\", \"objects\": [", ""},
                          Case{"a truncated MainScene", "MainScene", mainScene.substr(0, mainScene.size() / 2),
                               "set Scene string MainScene\nat 0.2 load Loading\n"}}) {
        SCOPED_TRACE(c.what);
        std::string assets = AssetsWithBrokenScene("broken", c.scene, c.text);
        std::string args = "--headless --seconds 5 --data-dir " + Temp("brokendata");
        if (!c.script.empty()) args += " --script " + WriteScript("broken.txt", c.script);
        Result r = RunGame(args, "LONGSHOT_ASSETS=" + assets);
        // The run has to stop with 3 by itself. Reaching the end of its five seconds as an
        // ordinary run would give 0.
        EXPECT_EQ(r.code, 3) << r.out;
        EXPECT_NE(r.out.find(std::string("The scene '") + c.scene + "' could not be loaded"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("the run stops"), std::string::npos) << r.out;
    }
}

// A clock moved out of the calendar once saved year -219,246,529, after which the rewards paid again at once.
TEST(Runner, AClockMoveOutOfTheCalendarIsRefused) {
    std::string data = Temp("clock");
    std::filesystem::remove_all(data);
    // One state line before the two moves and one after them, so that any change the moves made to
    // the saved state would show as a difference.
    std::string script =
        WriteScript("clock.txt", "at 0.5 state\nat 0.6 clock +1e300\nat 0.7 clock -1e300\nat 0.9 state\n");
    Result r = RunGame("--headless --data-dir " + data + " --script " + script + " --seconds 1");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("script line 2: clock +1e300 refused"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("script line 3: clock -1e300 refused"), std::string::npos) << r.out;
    auto first = r.out.find("[state] ");
    // Starting one past the first match finds the second line. If neither was printed, first is
    // npos and first + 1 wraps to 0, so second is npos as well and the assertion below stops the
    // test before substr is reached.
    auto second = r.out.find("[state] ", first + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(first, r.out.find('\n', first) - first),
              r.out.substr(second, r.out.find('\n', second) - second));
}

}  // namespace

namespace {

TEST(Runner, AScreenshotOfTheFrameAtTheEndIsAPngEvenHeadless) {
    std::string png = Temp("shot.png");
    // A picture left from an earlier run would satisfy the checks below even if this run wrote
    // none.
    std::filesystem::remove(png);
    // With the leak checker on (the sanitizer build): the offscreen context once leaked at exit.
    Result r =
        RunGame("--headless --scene MainScene --data-dir " + Temp("shotdata") + " --seconds 0.5 --screenshot " + png);
    // The skip needs both the failure and this exact reason. A run that fails for another cause
    // still reaches the assertion below and fails the test.
    if (r.code != 0 && r.out.find("no OpenGL context without a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL on this machine: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Screenshot saved to " + png), std::string::npos) << r.out;
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file begins with one byte that is not text, followed by the letters PNG, hence the
    // step of one. If nothing could be read, the zeros in sig make the comparison fail.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 10000u);  // a drawn frame, not an empty image
}

TEST(Runner, AScreenshotNeedsAPngNameAndAMoment) {
    // The first has no length, so there is no last frame to take; the second has the wrong file
    // type; the third gives no file name.
    for (const char* args : {"--headless --screenshot shot.png", "--headless --seconds 1 --screenshot shot.bmp",
                             "--headless --seconds 1 --screenshot"}) {
        Result r = RunGame(args);
        EXPECT_NE(r.code, 0) << args;
    }
}

}  // namespace

namespace {

TEST(Runner, HelpAndVersionAnswerAndExitZero) {
    Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless", "--scene", "--data-dir", "--seconds", "--frames", "--dt", "--seed",
                               "--script", "--dump-state", "--bot", "--screenshot", "--frame-stats", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The short form must give the same text, not merely a similar one.
    EXPECT_EQ(RunGame("-h").out, help.out);
    Result version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("longshot 1.", 0), 0u) << version.out;
    // The log's first line names the same version.
    Result run = RunGame("--headless --frames 1 --data-dir " + Temp("version"));
    // version.out is "longshot ", the number and a newline. Skipping 9 characters and taking size
    // - 10 drops both ends: "longshot 1.x\n" has 13 characters, so 3 remain, "1.x".
    EXPECT_EQ(run.out.rfind("[log] Longshot " + version.out.substr(9, version.out.size() - 10), 0), 0u) << run.out;
}

// A run that cannot show or load the game says so and fails, instead of sitting unseen or empty.
TEST(Runner, NoDisplayOrNoFilesIsAnErrorWithItsOwnExitCode) {
    // The display cases leave out --headless, so a window is required, and the SDL variable picks
    // a driver that shows nothing. The assets case points at the tests' own temporary folder,
    // which exists but is no assets folder.
    struct Case {
        const char* what;
        std::string env, args;
        int code;
        const char* says;
    } cases[] = {
        {"offscreen video driver", "SDL_VIDEODRIVER=offscreen", "--frames 1", 4, "No display"},
        {"dummy video driver", "SDL_VIDEODRIVER=dummy", "--frames 1", 4, "No display"},
        {"assets folder without files", "LONGSHOT_ASSETS=" + Temp(""), "--headless --frames 1", 3, "game's files"},
    };
    for (const auto& c : cases) {
        Result r = RunGame(c.args + " --data-dir " + Temp("fatal"), c.env);
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
    }
}

}  // namespace
