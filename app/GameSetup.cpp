/*
 * Prepares an engine for the game before its first scene. RegisterGameTypes makes the component
 * types known, InstallModules attaches the platform modules to one engine, and RegisterScenes ties
 * scene names to their JSON files. The module order matters, and the config decides how audio
 * starts and which renderer is used.
 */
#include "GameSetup.h"

#include "ads/AdsSetup.h"
#include "combat/CombatSetup.h"
#include "enemies/EnemiesSetup.h"
#include "frontend/FrontendSetup.h"
#include "mission/MissionSetup.h"
#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/fx/FxSetup.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/nav/NavSetup.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/render/RenderSetup.h"
#include "platform/services/Analytics.h"
#include "platform/touch/TouchSetup.h"
#include "platform/ui/UiSetup.h"

namespace app {

void RegisterGameTypes() {
    ui::Register();
    audio::Register();
    render::Register();
    physics::Register();
    nav::Register();
    touch::Register();
    kit::Register();
    fx::Register();
    mission::Register();
    enemies::Register();
    combat::Register();
    frontend::Register();
    ads::Register();
}

// Exactly one renderer is installed. An offscreen GL run is headless too, so offscreenGl is tested
// before headless; the other way round it would get the null renderer and draw nothing for its
// screenshot.
void InstallModules(engine::Engine& engine, const GameConfig& config) {
    services::Analytics::SetDataDir(config.dataDir);
    services::Analytics::SetEcho(services::Analytics::PrintToStdout);
    physics::Install(engine);
    nav::Install(engine);  // after physics: agents move after the physics steps
    ui::Install(engine);
    audio::Install(engine, config.headless);
    kit::InstallPlayerSettings(engine);  // after audio: the volumes go to its buses
    // The window and its GL context exist by now when the run is not headless.
    if (config.offscreenGl)
        render::InstallOffscreenGlRenderer(engine);
    else if (config.headless)
        render::InstallNullRenderer(engine);
    else
        render::InstallGlRenderer(engine);
}

void RegisterScenes(engine::Engine& engine) {
    // Each name is both the key for LoadScene and the file's stem: "Loading" is read from
    // assetsDir/scenes/Loading.json, so the two must be renamed together.
    for (const char* name : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading", "MainScene"})
        engine.scenes.RegisterFile(name, engine.assetsDir + "/scenes/" + name + ".json");
}

}  // namespace app
