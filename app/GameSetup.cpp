#include "GameSetup.h"

#include "platform/engine/Engine.h"

namespace app {

void RegisterGameTypes() {}

void InstallModules(engine::Engine& engine, const GameConfig& config) {
    (void)engine;
    (void)config;
}

void RegisterScenes(engine::Engine& engine) {
    for (const char* name : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading", "MainScene"})
        engine.scenes.RegisterFile(name, engine.assetsDir + "/scenes/" + name + ".json");
}

}  // namespace app
