// navbake: builds the navigation mesh of each named scene exactly as a game load would (same
// component types, same modules) and writes it next to the scene file, keyed by the hash of its
// geometry and settings.
//
//   navbake [--assets DIR] [--check] [SceneName ...]      default: MainScene
//
// --check leaves the bakes alone: it loads each scene as the game does, says whether its bake was
// read, and times the load (median of five). Exit status 0 when every scene was baked (or, with
// --check, every bake fits).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavWorld.h"

int main(int argc, char** argv) {
    std::string assets = LONGSHOT_ASSETS_DIR;
    std::vector<std::string> scenes;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: navbake [--assets DIR] [--check] [SceneName ...]\n");
            return 2;
        } else {
            scenes.push_back(a);
        }
    }
    if (scenes.empty()) scenes.push_back("MainScene");

    engine::Engine::Options o;
    o.assetsDir = assets;
    engine::Engine e(std::move(o));
    e.assetsDir = assets;
    app::RegisterGameTypes();
    app::InstallModules(e, app::GameConfig{"", true});
    app::RegisterScenes(e);
    nav::NavWorld* world = e.GetModule<nav::NavWorld>();
    if (!world) {
        std::fprintf(stderr, "navbake: the game has no navigation module\n");
        return 1;
    }
    int failed = 0;
    for (const std::string& name : scenes) {
        if (!e.scenes.IsRegistered(name)) {
            std::fprintf(stderr, "navbake: no scene named '%s'\n", name.c_str());
            ++failed;
            continue;
        }
        std::string path = world->BakePath(name);
        if (check) {
            std::vector<double> times;
            bool fits = true;
            for (int run = 0; run < 5; ++run) {
                // From an empty scene, as a load from the loading screen starts: the old scene's
                // clean-up is not part of the figure.
                e.scenes.Register("Empty", [](engine::Engine&) {});
                e.scenes.LoadScene("Empty");
                e.Frame(0);
                auto t0 = std::chrono::steady_clock::now();
                e.scenes.LoadScene(name);
                e.Frame(0);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                fits = fits && world->loadedFromBake();
            }
            std::sort(times.begin(), times.end());
            std::printf(
                "navbake: %s: bake %s; load (scene file, objects, physics, navigation) "
                "median %.1f ms of 5 (%.1f to %.1f)\n",
                name.c_str(), fits ? "read" : "NOT read (stale or missing)", times[2], times[0], times[4]);
            if (!fits) ++failed;
            continue;
        }
        // Remove the old bake first, so the load below builds from the geometry.
        std::remove(path.c_str());
        auto t0 = std::chrono::steady_clock::now();
        e.scenes.LoadScene(name);
        e.Frame(0);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::string error;
        if (!world->hasMesh() || !world->SaveBake(path, error)) {
            std::fprintf(stderr, "navbake: %s: %s\n", name.c_str(),
                         error.empty() ? "no mesh was built" : error.c_str());
            ++failed;
            continue;
        }
        std::printf("navbake: %s -> %s (key %s, %d polygons, load and build %.0f ms)\n", name.c_str(), path.c_str(),
                    world->meshKey().c_str(), world->polygonCount(), ms);
    }
    return failed == 0 ? 0 : 1;
}
