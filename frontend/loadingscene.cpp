#include "frontend/loadingscene.h"

#include "rules/SavedKeys.h"

namespace frontend {

void loadingscene::Start() { StartRoutine(LoadLevel(), "LoadLevel"); }

engine::Routine loadingscene::LoadLevel() {
    ApplySoundSetting(gameObject());
    levelName = rules::keys::Scene.Get(prefs());
    // "Scene" comes from the saved state, which a player can edit: only the game's own scenes load,
    // never this screen itself (it would loop) and never anything that could name a file.
    if (!IsLoadableScene(levelName)) {
        engine::LogError("Loading: \"Scene\" holds '" + levelName +
                         "', which is not a scene to load; loading MainMenu");
        levelName = "MainMenu";
    }
    load_ = scenes().LoadSceneAsync(levelName);
    if (!load_) {
        engine::LogError("Loading: '" + levelName + "' could not be loaded; loading MainMenu");
        scenes().LoadScene("MainMenu");
        co_return;
    }
    co_await engine::Wait(1);
    // A plain frame loop: a lambda held in the coroutine frame breaks unity builds.
    while (!load_->isDone) co_await engine::NextFrame();
    engine::Log("Loading complete");
    Show(loadObj, false);
}

void loadingscene::Update() {
    if (loadingBarFiller) loadingBarFiller->transform().Rotate(engine::Vec3{0, 0, -100.0f * time().deltaTime()});
}

void loadingscene::Describe(engine::Describer<loadingscene>& d) {
    d.field("loadObj", &loadingscene::loadObj);
    d.field("levelName", &loadingscene::levelName);
    d.field("loadingBarFiller", &loadingscene::loadingBarFiller);
}

}  // namespace frontend
