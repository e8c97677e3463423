#pragma once
// The runner: command line, the headless or windowed loop, console scripts.
//   longshot [--headless] [--scene NAME] [--data-dir DIR] [--seconds S | --frames N]
//            [--dt SECONDS] [--seed N] [--script FILE] [--dump-state] [--bot]
//            [--screenshot FILE.png]   with --seconds S: the frame at S saved as a PNG
//            [--frame-stats]           frame times (median, 95th percentile; whole and CPU side)
#include <optional>
#include <string>
#include <vector>

#include "Script.h"
#include "platform/engine/Input.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

struct RunOptions {
    bool headless = false;
    std::string scene = "MainMenu";
    std::string dataDir;
    std::optional<double> seconds;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    unsigned long long seed = 1;
    std::string scriptFile;
    bool dumpState = false;
    bool bot = false;
    std::string assetsDir;
    std::string screenshot;  // PNG written from the last frame drawn (needs --seconds)
    // Prints frame-time figures at the end; headless runs then draw with OpenGL offscreen.
    bool frameStats = false;
    bool help = false;         // --help, -h: the usage on stdout, exit 0
    bool version = false;      // --version: the version on stdout, exit 0
    bool sceneFormat = false;  // --scene-format: the components' reference (Markdown) on stdout, exit 0
};

// Exit codes beside 0: 1 the run failed (a screenshot not written, ...), 2 a bad argument or script
// line, 3 the game's files are missing, 4 no display or no OpenGL 3.3 for a window.
constexpr int kExitMissingFiles = 3;
constexpr int kExitNoDisplay = 4;

// Every option, one a line (for --help and after a bad argument).
const char* UsageText();
// Empty when `dir` holds the game's files (scenes and the font); else what is missing.
std::string AssetsFolderProblem(const std::string& dir);
// A run that cannot start: the reason on stderr and in the log, and in a message box when the run
// was to be windowed and the desktop can show one.
void ReportFatal(const RunOptions& options, const std::string& message);

// Parses argv; on a bad argument returns nullopt with the reason in `error`.
std::optional<RunOptions> ParseArgs(const std::vector<std::string>& args, std::string& error);

class Runner {
public:
    explicit Runner(RunOptions options) : opt_(std::move(options)) {}
    // Runs to the end; the process exit code.
    int Run();

private:
    void RunCommand(engine::Engine& e, const ScriptCommand& c);
    // Says what the save's opening found (nothing will be saved, a salvage) on screen when windowed.
    void ShowSaveState(engine::Engine& e, bool windowed);
    // Scenes that failed to load since the last call: headless, each is an error and the run stops
    // (true); windowed, a panel says so and leads back to the menu.
    bool ReportLoadFailures(engine::Engine& e, bool windowed);
    std::vector<std::pair<std::string, std::string>> loadFailures_;  // scene, reason
    bool loadFailed_ = false;
    // Windowed: a banner while saving fails, gone when it works again.
    void ShowSavingStopped(engine::Engine& e);
    engine::GameObject* saveNotice_ = nullptr;
    engine::GameObject* savingStopped_ = nullptr;
    double saveNoticeUntil_ = 0;
    RunOptions opt_;
    std::vector<engine::Key> releaseNextFrame_;
    bool quit_ = false;
};

}  // namespace app
