#pragma once
// Drives a 3D object's animation state from parameters, in game time.
//
// Parameters are named integers, booleans, floats and triggers. States are named; each has a
// length in seconds and loops or holds its last pose. Every Update the transitions are tried in
// order and the first that holds moves to its state:
//   { "to": "walk", "int": "AnimState", "equals": 1 }     an integer equals a value
//   { "to": "dead", "bool": "Dead" }                      a boolean is set
//   { "to": "attack", "trigger": "Attack" }               a trigger is set (consumed; restarts the state)
// A condition transition never cuts a state that holds its pose (loop false) before it ends,
// and nothing leaves a `final` state but Play. Play(name) enters a state at once; an unknown name
// is refused with a warning and returns false. Disabling the component freezes the pose: the
// state and its time stay where they are. The pose itself is applied by a poser (HumanoidPoser).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"

namespace anim {

struct AnimStateDef {
    std::string name;
    float length = 1;  // seconds for normalised time 0..1
    bool loop = true;
    bool final = false;
    static void Describe(engine::Describer<AnimStateDef>& d) {
        d.field("name", &AnimStateDef::name);
        d.field("length", &AnimStateDef::length);
        d.field("loop", &AnimStateDef::loop);
        d.field("final", &AnimStateDef::final);
    }
};

struct AnimTransition {
    std::string to;
    std::string intParam;  // "int"
    int equals = 0;
    std::string boolParam;  // "bool"
    std::string trigger;
    static void Describe(engine::Describer<AnimTransition>& d) {
        d.field("to", &AnimTransition::to);
        d.field("int", &AnimTransition::intParam);
        d.field("equals", &AnimTransition::equals);
        d.field("bool", &AnimTransition::boolParam);
        d.field("trigger", &AnimTransition::trigger);
    }
};

class Animator : public engine::Component {
    LS_COMPONENT(Animator)
public:
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> transitions;
    std::string entryState;  // first state when enabled the first time; the first listed when empty
    float speed = 1;

    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

    // Enters the state now (from its start). False, with a warning, when there is no such state.
    bool Play(const std::string& state);
    bool HasState(const std::string& state) const { return Find(state) != nullptr; }
    const std::string& currentState() const { return current_; }
    // 0..1 through the state (grows past 1 on a looping state's later rounds: the fraction is the pose).
    float normalizedTime() const { return normalizedTime_; }
    // Seconds since the state was entered.
    float stateTime() const { return stateTime_; }

    // Advances by `dt` seconds of game time (Update does this with the frame time).
    void Step(float dt);

    void OnEnable() override;
    void Update() override;
    static void Describe(engine::Describer<Animator>& d);

private:
    const AnimStateDef* Find(const std::string& name) const;
    void Enter(const AnimStateDef& s);
    std::unordered_map<std::string, int> ints_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_set<std::string> triggers_;
    std::string current_;
    float normalizedTime_ = 0;
    float stateTime_ = 0;
    // Wrapper ops for bindings and the console.
    bool PlayOp(const std::string& state) { return Play(state); }
    void SetIntegerOp(const std::string& n, int v) { SetInteger(n, v); }
    void SetBoolOp(const std::string& n, bool v) { SetBool(n, v); }
    void SetTriggerOp(const std::string& n) { SetTrigger(n); }
};

}  // namespace anim
