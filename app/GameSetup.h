#pragma once
// Everything the game needs before its first scene: component types, platform modules, scenes.
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct GameConfig {
    std::string dataDir;
    bool headless = true;
    // Headless, but drawing with OpenGL offscreen (a screenshot was asked for).
    bool offscreenGl = false;
};

// Registers every component type scene files may name.
void RegisterGameTypes();
// Adds the platform modules (physics, navigation, audio, UI input, renderer) to the engine.
void InstallModules(engine::Engine& engine, const GameConfig& config);
// The five scenes by name, each read from assets/scenes/<Name>.json.
void RegisterScenes(engine::Engine& engine);

}  // namespace app
