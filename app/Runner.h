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
}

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
};

// Parses argv; on a bad argument returns nullopt with the reason in `error`.
std::optional<RunOptions> ParseArgs(const std::vector<std::string>& args, std::string& error);

class Runner {
public:
    explicit Runner(RunOptions options) : opt_(std::move(options)) {}
    // Runs to the end; the process exit code.
    int Run();

private:
    void RunCommand(engine::Engine& e, const ScriptCommand& c);
    RunOptions opt_;
    std::vector<engine::Key> releaseNextFrame_;
    bool quit_ = false;
};

}  // namespace app
