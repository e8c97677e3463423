/*
 * Gives behaviours their view of the engine: identity, the enabled state, routines and delayed
 * calls. The component keeps only its own flags and a raw owner pointer, and hands the work to the
 * current Engine and its routine scheduler. It must sit on an object before its name, transform or
 * routines can be used.
 */
#include "Component.h"

#include "ComponentIndex.h"
#include "Engine.h"

namespace engine {

Component::Component() = default;
// The flag wrapper is bound to this copy, not to the source. Owner, index slot and lifecycle flags
// keep their defaults, so a copy wakes and starts afresh.
Component::Component(const Component& other) : std::enable_shared_from_this<Component>(other), enabled(this) {
    enabled_ = other.enabled_;
    type_ = other.type_;
}
// The index holds raw pointers, so a component must leave its bucket before its memory goes.
Component::~Component() { ComponentIndex::Remove(*this); }

Component::EnabledFlag& Component::EnabledFlag::operator=(bool v) {
    c_->SetEnabled(v);
    return *this;
}
Component::EnabledFlag::operator bool() const { return c_->enabled_; }

GameObject& Component::gameObject() const {
    if (!owner_) throw ScriptError("component is not on an object");
    return *owner_;
}
Transform& Component::transform() const { return gameObject().transform(); }
const std::string& Component::name() const { return gameObject().name; }
const std::string& Component::typeName() const { return type_->name; }
std::string Component::ObjectPath() const { return owner_ ? owner_->Path() : std::string("?"); }
std::string Component::Describe() const {
    return (owner_ ? owner_->Path() : std::string("<detached>")) + " " + (type_ ? type_->name : "Component");
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the engine is told, because Engine::Enable reads this field to decide whether
    // OnEnable may run.
    enabled_ = value;
    if (owner_) engine().OnComponentEnabledChanged(*this, value);
}
bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!routine.valid()) return {};
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        LogError("Routine '" + name + "' couldn't be started because " + Describe() + " is inactive");
        return {};
    }
    return RoutineHandle(engine().routines.Start(std::move(routine), *this, std::move(name)));
}
RoutineHandle Component::StartRoutine(const std::string& operation) {
    const OpInfo* op = type().Op(operation);
    if (!op || !op->returnsRoutine) throw ScriptError("no routine '" + operation + "' on " + typeName());
    OpResult r = op->call(type().cast(this), {});
    return StartRoutine(std::move(r.routine), operation);
}
void Component::StopRoutine(const RoutineHandle& handle) {
    // The handle refers weakly to the routine's state, so stopping one whose state is gone does
    // nothing.
    if (auto s = handle.state().lock()) engine().routines.Stop(s);
}
void Component::StopRoutine(const std::string& name) { engine().routines.StopNamed(*this, name); }
void Component::StopAllRoutines() { engine().routines.StopAllOf(*this); }

namespace {
// The operation name is taken by value because the coroutine outlives the caller's string while it
// waits.
Routine InvokeLater(Component* self, std::string operation, float seconds) {
    co_await Wait(seconds);
    InvokeOperation(*self, operation, {});
}
}  // namespace
void Component::Invoke(const std::string& operation, float seconds) {
    // The prefix sets delayed calls apart from other routines, so CancelInvoke can end them all
    // and leave the rest running.
    StartRoutine(InvokeLater(this, operation, seconds), "Invoke:" + operation);
}
void Component::CancelInvoke() {
    // Every pending Invoke of this component (a trailing '*' matches a name prefix).
    engine().routines.StopNamed(*this, "Invoke:*");
}

Engine& Component::engine() { return Engine::Current(); }
Time& Component::time() { return Engine::Current().time; }
Input& Component::input() { return Engine::Current().input; }
Random& Component::random() { return Engine::Current().random; }
SavedState& Component::prefs() { return Engine::Current().prefs; }
SceneManager& Component::scenes() { return Engine::Current().scenes; }

}  // namespace engine
