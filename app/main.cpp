// longshot: the game, windowed by default; --headless runs the same game without a window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runner.h"
#include "SceneFormat.h"
#include "Web.h"
#include "platform/engine/Version.h"

namespace {

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page keeps it in the browser's storage
#else
    if (char* p = SDL_GetPrefPath("Longshot", "Longshot")) {
        std::string s = p;
        SDL_free(p);
        return s;
    }
    return "data";
#endif
}

// The program's own folder (found through the system, not argv[0], which may be a bare name
// looked up on PATH).
std::filesystem::path ProgramDir(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p(base);
        SDL_free(base);
        // "/usr/bin/" names the folder itself: drop the empty last part before going up.
        return p.has_filename() ? p : p.parent_path();
    }
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
}

// Scene files, prefabs, sounds and fonts: where LONGSHOT_ASSETS says, next to the program, in
// share/longshot beside an installed bin/, or (a build in the source tree) the checkout's.
// Empty, with the places tried in `tried`, when none holds them.
std::string FindAssets(const char* argv0, std::string& tried) {
    if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env) {
        tried = std::string(env) + " (LONGSHOT_ASSETS)";
        return app::AssetsFolderProblem(env).empty() ? env : "";
    }
    auto exe = ProgramDir(argv0);
    std::vector<std::filesystem::path> places = {exe / "assets", exe.parent_path() / "share" / "longshot",
                                                 exe.parent_path() / "assets"};
#ifdef LONGSHOT_ASSETS_DIR
    places.emplace_back(LONGSHOT_ASSETS_DIR);
#endif
    for (auto& p : places) {
        if (!tried.empty()) tried += ", ";
        tried += p.lexically_normal().string();
        if (app::AssetsFolderProblem(p.string()).empty()) return p.lexically_normal().string();
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseArgs(args, error);
    if (!options) {
        std::fprintf(stderr, "longshot: %s\n\n%s", error.c_str(), app::UsageText());
        app::web::Exited(2);
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options->sceneFormat) {
        std::fputs(app::SceneFormatReference().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("longshot %s\n", engine::GameVersion().c_str());
        return 0;
    }
    if (options->dataDir.empty()) options->dataDir = DefaultDataDir();
#ifdef __EMSCRIPTEN__
    if (options->assetsDir.empty()) options->assetsDir = "/assets";  // packed with the page
#endif
    if (options->assetsDir.empty()) {
        std::string tried;
        options->assetsDir = FindAssets(argv[0], tried);
        if (options->assetsDir.empty()) {
            app::ReportFatal(*options,
                             "Cannot find the game's files (scenes, sounds, fonts). Looked in: " + tried +
                                 ". Reinstall the game, or set LONGSHOT_ASSETS to the folder that holds them.");
            app::web::Exited(3);
            return 3;
        }
    }
    // In the browser Run returns only when the game could not start (its loop runs from the page).
    int code = app::Runner(std::move(*options)).Run();
    app::web::Exited(code);
    return code;
}
