// longshot: the game, windowed by default; --headless runs the same game without a window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runner.h"

namespace {

std::string DefaultDataDir() {
    // The returned string belongs to the caller and must go back through SDL_free, so it is copied
    // first. Null means no such folder could be had, and a relative "data" is used.
    if (char* p = SDL_GetPrefPath("Longshot", "Longshot")) {
        std::string s = p;
        SDL_free(p);
        return s;
    }
    return "data";
}

// Scene files and prefabs: next to the program when installed, else the source tree's.
std::string FindAssets(const char* argv0) {
    // The environment variable wins without a test that the folder exists.
    if (const char* env = std::getenv("LONGSHOT_ASSETS")) return env;
    std::error_code ec;
    // For /opt/game/bin/longshot this tries /opt/game/bin/assets, then /opt/game/assets. Passing
    // `ec` keeps file system errors from throwing.
    auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
    for (auto candidate : {exe / "assets", exe.parent_path() / "assets"})
        if (std::filesystem::exists(candidate / "scenes", ec)) return candidate.string();
    return LONGSHOT_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseArgs(args, error);
    if (!options) {
        std::fprintf(stderr,
                     "longshot: %s\nusage: longshot [--headless] [--scene NAME] [--data-dir DIR] [--seconds S | --frames N]\n"
                     "                [--dt SECONDS] [--seed N] [--script FILE] [--dump-state] [--bot]\n",
                     error.c_str());
        return 2;
    }
    // Filled in only when the command line left them empty, so explicit folders win.
    if (options->dataDir.empty()) options->dataDir = DefaultDataDir();
    if (options->assetsDir.empty()) options->assetsDir = FindAssets(argv[0]);
    return app::Runner(std::move(*options)).Run();
}
