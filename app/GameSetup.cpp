#include "GameSetup.h"

#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSetup.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiSetup.h"
#if HAVE_LS_PHYSICS
#include "platform/physics/PhysicsWorld.h"
#endif
#if HAVE_LS_NAV
#include "platform/nav/NavWorld.h"
#endif
#if HAVE_LS_KIT
#include "platform/kit/KitSetup.h"
#endif
#if HAVE_LS_TOUCH
#include "platform/touch/TouchControls.h"
#endif
#if HAVE_LS_MISSION
#include "mission/MissionTypes.h"
#endif

namespace app {

void RegisterGameTypes() {
    ui::RegisterUiComponents();
    audio::RegisterAudioComponents();
    render::RegisterRenderComponents();
#if HAVE_LS_PHYSICS
    physics::RegisterPhysicsComponents();
#endif
#if HAVE_LS_NAV
    nav::RegisterNavComponents();
#endif
#if HAVE_LS_TOUCH
    touch::RegisterTouchComponents();
#endif
#if HAVE_LS_KIT
    kit::RegisterKitComponents();
#endif
#if HAVE_LS_MISSION
    RegisterMissionComponents();
#endif
}

void InstallModules(engine::Engine& engine, const GameConfig& config) {
    services::Analytics::SetDataDir(config.dataDir);
    services::Analytics::SetEcho(services::Analytics::PrintToStdout);
#if HAVE_LS_PHYSICS
    physics::Install(engine);
#endif
#if HAVE_LS_NAV
    nav::Install(engine);  // after physics: agents move after the physics steps
#endif
    ui::InstallUi(engine);
    audio::InstallAudio(engine, config.headless);
    // The window and its GL context exist by now when the run is not headless.
    if (config.headless) render::InstallNullRenderer(engine);
    else render::InstallGlRenderer(engine);
}

void RegisterScenes(engine::Engine& engine) {
    for (const char* name : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading", "MainScene"})
        engine.scenes.RegisterFile(name, engine.assetsDir + "/scenes/" + name + ".json");
}

}  // namespace app
