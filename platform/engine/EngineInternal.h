#pragma once
// The engine's own entry points, for the runner, the scene loader, tools and tests. Behaviours never
// include this: they ask SceneManager::LoadScene, which loads at the end of the frame. Each call is
// refused with a logged error when made from inside a frame's pass or a scene build.
#include <functional>
#include <memory>
#include <string>

#include "Engine.h"

namespace engine {

struct EngineInternal {
    // Loads a registered scene at once. False when refused, unknown or unreadable.
    static bool LoadNow(Engine& e, const std::string& scene) { return e.scenes.LoadNow(scene); }
    // Removes every object and routine.
    static bool Clear(Engine& e) { return e.Clear(); }
    // Unloads the scene (not the survivors) and builds the next with `build`.
    static bool SwitchScene(Engine& e, const std::string& name, const std::function<void()>& build) {
        return e.SwitchScene(name, build);
    }
    static void BeginBuild(Engine& e) { e.BeginBuild(); }
    static void EndBuild(Engine& e) { e.EndBuild(); }
    static std::shared_ptr<GameObject> Own(const Engine& e, GameObject* o) { return e.Own(o); }
};

}  // namespace engine
