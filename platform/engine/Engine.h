#pragma once
// The engine: owns every scene object, runs the frame, and holds the services behaviours use.
//
// One frame, in order:
//   1. time and input advance;
//   2. every pending Start runs (in the order the components were enabled);
//   3. fixed physics steps (modules), then their trigger and collision callbacks;
//   4. Update on every enabled component of every active object, in scene order
//      (objects depth-first from the roots, components in their listed order);
//   5. routines whose wait is over resume;
//   6. LateUpdate in the same order; modules draw;
//   7. end of frame: timed and requested destroys, the requested scene load, saved-state commit.
// Tree edits made during a pass (new objects, reparenting, activation) take effect for the next pass.
// A scene switch or a clear asked from inside a pass (Start, physics, Update, a routine step,
// LateUpdate, drawing, or a scene build) is refused with an error: behaviours ask LoadScene, which
// loads at the end of the frame. The engine's own entry points (the immediate load, clearing,
// building) live in EngineInternal.h for the runner, the scene loader and tests.
//
// A scene switch: modules' BeforeSceneUnload; the old scene destroyed; the new one built; modules'
// OnSceneBuilt (the objects exist with their active flags, none has woken: the navigation mesh is
// built here); then every active object wakes (Awake, OnEnable, Start queued); modules' OnSceneLoaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Component.h"
#include "ComponentIndex.h"
#include "GameObject.h"
#include "Input.h"
#include "Log.h"
#include "Random.h"
#include "Reflection.h"
#include "Routine.h"
#include "SavedState.h"
#include "SceneManager.h"
#include "Time.h"
#include "Transform.h"

namespace engine {

// A platform service that lives with the engine (physics, navigation, renderer, audio).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void FixedStep(float /*dt*/) {}
    // After the physics steps of a frame: deliver contact callbacks here.
    virtual void AfterPhysics() {}
    virtual void BeforeSceneUnload() {}
    // The new scene's objects exist and know whether they are active; none has woken yet.
    virtual void OnSceneBuilt() {}
    // After the new scene's objects have woken.
    virtual void OnSceneLoaded() {}
    // After LateUpdate (drawing).
    virtual void EndFrame() {}
};

class Engine {
public:
    struct Options {
        std::unique_ptr<SaveBackend> save;  // memory when none
        std::uint64_t seed = 1;
        std::string assetsDir;  // where scene files and prefabs are read
    };
    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine behaviours run under (the last one constructed and still alive).
    static Engine& Current();
    static Engine* TryCurrent();

    Time time;
    Input input;
    Random random;
    SavedState prefs;
    SceneManager scenes{*this};
    RoutineScheduler routines;
    std::string assetsDir;
    int screenWidth = 1280, screenHeight = 720;
    bool quitRequested = false;

    // ---- objects ----
    // A new root (or child) object, active, activated at once unless a scene is being built.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template object (prefab): never active, not in the scene, copied by Instantiate.
    GameObject& CreateTemplate(std::string name);
    // Turns a root object built by the scene loader into a template.
    void MakeTemplate(GameObject& root);
    // The scene file's "settings" (navigation parameters and the like); null when it has none.
    json sceneSettings;
    // Name of the scene being built, or the last one built (set as a scene switch begins, so
    // modules know it in OnSceneLoaded).
    std::string sceneName;
    // Deep copy of an object tree with its components; references inside the tree point at the copies.
    // The copy of a root is named "<name>(Clone)".
    Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);
    Ref<GameObject> Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Destroyed at the end of this frame, or after `delay` seconds of game time.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    // The root of `object` survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- lookups ----
    // Active object by name, or by a path of names from a root ("Canvas/HUD/Timer").
    GameObject* Find(std::string_view nameOrPath) const;
    // Any object (inactive ones too) by a path of names from a root.
    GameObject* FindPath(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first T in scene order (objects depth-first, then component order). These ask the
    // engine's index of components by class, not the scene: their cost follows the number of T
    // alive, not the size of the scene.
    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const;
    // Objects carrying a component of that registered type name (or base name), in scene order.
    std::vector<GameObject*> FindByComponentType(std::string_view typeName, bool includeInactive = true) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object in scene order (depth-first from the roots).
    std::vector<GameObject*> AllObjects() const;
    // Walks the objects in the same order as AllObjects without building a list. `f(object)`
    // answers Walk::Next, Walk::SkipChildren (leave out the object's subtree) or Walk::Stop.
    enum class Walk { Next, SkipChildren, Stop };
    template <class F>
    void VisitObjects(F&& f) const;

    // ---- the frame ----
    void Frame(float unscaledDt);
    // Runs a component hook with the engine's error handling: a script error ends the hook, is
    // logged with the object and component, and the frame goes on.
    template <class F>
    void Guard(const Component& c, const char* what, F&& f);

    // ---- modules ----
    template <class M, class... Args>
    M& AddModule(Args&&... args);
    template <class M>
    M* GetModule() const;

    // Engine side, used by objects and the scene loader.
    void OnActivated(GameObject& o);
    void OnDeactivated(GameObject& o);
    void OnComponentAdded(GameObject& o, Component& c);
    void OnComponentEnabledChanged(Component& c, bool enabled);
    // The tree's shape or order changed (parents, sibling order): the pass order and the scene
    // order of look-ups are worked out again.
    void MarkStructureDirty() {
        structureDirty_ = true;
        ++treeVersion_;
    }
    // Only active flags changed: the pass order is worked out again, the scene order stands.
    void MarkActiveChanged() { structureDirty_ = true; }
    bool building() const { return building_ > 0; }
    // The pass running now ("Update", "a routine step", ...), or nullptr between frames.
    const char* currentPass() const { return pass_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct EngineInternal;
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    // Unloads the scene (not the survivors) and builds the next with `build`. False when refused.
    bool SwitchScene(const std::string& name, const std::function<void()>& build);
    // Removes every object (shutdown and tests). False when refused.
    bool Clear();
    std::shared_ptr<GameObject> Own(GameObject* o) const;
    // True (and logged) when `what` is asked from inside a pass or a scene build.
    bool RefusedInPass(const char* what) const;
    // The wake-up sequence for one component of an active object: Awake once, then OnEnable and a
    // queued Start when it is enabled.
    void Wake(Component& c);
    void Enable(Component& c);
    // Calls `hook` on every started, enabled component of an active object, in scene order.
    void RunPass(const char* name, void (Component::*hook)(), const std::vector<Component*>& order);
    struct PassScope {
        Engine& e;
        const char* outer;
        PassScope(Engine& engine, const char* name) : e(engine), outer(engine.pass_) { e.pass_ = name; }
        ~PassScope() { e.pass_ = outer; }
    };
    const char* pass_ = nullptr;
    Ref<GameObject> InstantiateTree(const GameObject& original, Transform* parent, const Vec3* position,
                                    const Quat* rotation);
    void RunPendingStarts();
    void RebuildOrder();
    void FlushDestroys();
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void Deactivate(GameObject& o, bool stopRoutines);
    void AttachRoot(GameObject& o);
    void DetachFromParent(GameObject& o);
    GameObject& NewObject(std::string name);
    GameObject* FindIn(const std::vector<GameObject*>& list, std::string_view path, bool activeOnly) const;
    // Whether a type look-up sees `c`: on an object active in the scene, or with `includeInactive`
    // on any object of the scene (not a template's).
    bool SeenByLookup(const Component& c, bool includeInactive) const {
        const GameObject* o = c.owner_;
        if (!o) return false;
        if (o->activeInHierarchy_) return true;
        return includeInactive && InSceneTree(*o);
    }
    bool InSceneTree(const GameObject& o) const;
    // Scene order of two components (objects depth-first, then their order on the object).
    bool SceneBefore(const Component& a, const Component& b) const;
    void SortInSceneOrder(std::vector<Component*>& list) const;
    void NumberObjects() const;

    mutable ComponentIndex index_;

    std::unordered_map<const GameObject*, std::shared_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    // The pass lists: only components whose class has that hook (the rest would be visited for nothing).
    std::vector<Component*> updateOrder_;
    std::vector<Component*> lateOrder_;
    std::uint64_t treeVersion_ = 1;
    mutable std::uint64_t numberedVersion_ = 0;
    std::vector<std::weak_ptr<Component>> startQueue_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    struct TimedDestroy {
        std::weak_ptr<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unordered_map<std::type_index, EngineModule*> moduleByType_;
    double fixedAccumulator_ = 0;
    bool structureDirty_ = true;
    int building_ = 0;
    Engine* previous_ = nullptr;
};

std::string DescribeError(const Component& c, const char* what, const char* reason);

template <class F>
void Engine::Guard(const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(DescribeError(c, what, e.what()));
    }
}

template <class F>
void Engine::VisitObjects(F&& f) const {
    // An explicit stack: scenes are deep and wide, and this runs many times a frame.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const Walk w = f(o);
        if (w == Walk::Stop) return;
        if (w == Walk::SkipChildren) continue;
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}
template <class T>
Ref<T> Engine::FindObjectOfType(bool includeInactive) const {
    Component* best = nullptr;
    for (TypeBucket* b : index_.BucketsOf<T>())
        for (Component* c : b->items)
            if (SeenByLookup(*c, includeInactive) && (!best || SceneBefore(*c, *best))) best = c;
    if (!best) return {};
    return Ref<T>(std::shared_ptr<T>(best->shared_from_this(), ComponentIndex::As<T>(best)));
}
template <class T>
std::vector<Ref<T>> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<Component*> found;
    for (TypeBucket* b : index_.BucketsOf<T>())
        for (Component* c : b->items)
            if (SeenByLookup(*c, includeInactive)) found.push_back(c);
    SortInSceneOrder(found);
    std::vector<Ref<T>> out;
    out.reserve(found.size());
    for (Component* c : found) out.emplace_back(std::shared_ptr<T>(c->shared_from_this(), ComponentIndex::As<T>(c)));
    return out;
}
template <class M, class... Args>
M& Engine::AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    moduleByType_[std::type_index(typeid(M))] = m.get();
    modules_.push_back(std::move(m));
    return ref;
}
template <class M>
M* Engine::GetModule() const {
    auto it = moduleByType_.find(std::type_index(typeid(M)));
    return it == moduleByType_.end() ? nullptr : static_cast<M*>(it->second);
}

}  // namespace engine
