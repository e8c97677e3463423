#pragma once
// Base of every behaviour. Hooks are optional; the engine calls them in this order:
//   as an object becomes active in the scene (objects depth-first, components in listed order):
//     Awake (once), then OnEnable, component by component;
//   Start once before the component's first Update (every pending Start runs before the frame's Updates);
//   each frame: physics step and its trigger/collision callbacks, Update, due routines, LateUpdate;
//   at the end of the frame: destroys (OnDisable, OnDestroy) and scene switches.
// Disabling a component stops its Update but not its routines; deactivating its object ends them.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "Ref.h"
#include "Routine.h"

namespace physics {
class Collider;
class Collision;
}  // namespace physics

namespace engine {

class GameObject;
class Transform;
class Engine;
class Time;
class Input;
class Random;
class SavedState;
class SceneManager;
struct TypeInfo;
struct TypeBucket;
class ComponentIndex;

// Declares the type name the scene files, the console and the log use for a component class.
#define LS_COMPONENT(T)                          \
public:                                          \
    static constexpr const char* kTypeName = #T; \
                                                 \
private:

class Component : public std::enable_shared_from_this<Component> {
public:
    Component();
    Component(const Component& other);  // copies the behaviour's own fields, none of the engine's state
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnTriggerExit(physics::Collider&) {}
    virtual void OnCollisionEnter(physics::Collision&) {}
    // A character whose colliders sit on its body parts says so here: the physics world then tells
    // the components of its object about those parts' trigger contacts, once per character and
    // zone (the first part in enters, the last part out leaves).
    virtual bool GathersPartContacts() const { return false; }

    GameObject& gameObject() const;
    Transform& transform() const;
    const std::string& name() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;
    // Path of the object it is on ("?" when detached).
    std::string ObjectPath() const;
    // "Object/Path Type", as errors name a component.
    std::string Describe() const;

    // `enabled = false` stops Update (OnDisable runs if the object is active).
    class EnabledFlag {
    public:
        explicit EnabledFlag(Component* c) : c_(c) {}
        EnabledFlag& operator=(bool v);
        EnabledFlag& operator=(const EnabledFlag& o) {
            if (this != &o) *this = static_cast<bool>(o);  // copies the other component's state
            return *this;
        }
        operator bool() const;

    private:
        Component* c_;
    };
    EnabledFlag enabled{this};
    void SetEnabled(bool value);
    bool isEnabled() const { return enabled_; }
    // Enabled and on an object that is active in the scene.
    bool isActiveAndEnabled() const;

    // Routines. StartRoutine runs the routine up to its first wait at once. Starting one on an
    // inactive object is refused with an error, as in the scene editor's engine.
    RoutineHandle StartRoutine(Routine routine, std::string name = "routine");
    // Starts the reflected operation of that name that returns a routine (no arguments).
    RoutineHandle StartRoutine(const std::string& operation);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    // Calls the reflected operation after `seconds` of game time.
    void Invoke(const std::string& operation, float seconds);
    void CancelInvoke();

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> ref() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    // Engine services for behaviours.
    static Engine& engine();
    static Time& time();
    static Input& input();
    static Random& random();
    static SavedState& prefs();
    static SceneManager& scenes();

private:
    friend class Engine;
    friend class GameObject;
    friend struct TypeInfo;
    friend class RoutineScheduler;
    friend class ComponentIndex;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;     // destroy requested
    bool startQueued_ = false;
    TypeBucket* bucket_ = nullptr;  // the engine's index of components by class
    std::size_t bucketSlot_ = 0;
};

}  // namespace engine
