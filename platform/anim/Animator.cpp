/*
 * Keeps named parameters and one current state, and moves between states by a list of transitions.
 * Update hands the frame time to Step, which takes at most one transition and then advances the
 * clock of whichever state is current, so a state just entered already receives this step's time.
 * Parameters never set read as 0 or false.
 */
#include "platform/anim/Animator.h"

namespace anim {

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

const AnimStateDef* Animator::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Enter(const AnimStateDef& s) {
    current_ = s.name;
    normalizedTime_ = 0;
    stateTime_ = 0;
}

bool Animator::Play(const std::string& state) {
    const AnimStateDef* s = Find(state);
    if (!s) {
        engine::LogWarning("Animator on '" + ObjectPath() + "' has no state '" + state + "'");
        return false;
    }
    Enter(*s);
    return true;
}

void Animator::OnEnable() {
    // A state entered earlier, even by Play before the first enable, is kept with its time.
    if (!current_.empty() || states.empty()) return;
    const AnimStateDef* s = entryState.empty() ? nullptr : Find(entryState);
    Enter(s ? *s : states.front());
}

void Animator::Step(float dt) {
    const AnimStateDef* cur = Find(current_);
    // Uses the time left by the previous step, so a held state can be left by a condition only on
    // the step after it reaches 1.
    bool holding = cur && !cur->loop && normalizedTime_ < 1;
    bool locked = cur && cur->final;
    for (const auto& t : transitions) {
        const AnimStateDef* to = Find(t.to);
        if (!to) continue;
        if (!t.trigger.empty()) {
            if (!IsTriggerSet(t.trigger)) continue;
            // Consumed even in a final state, so it cannot fire later once Play has left that
            // state. Triggers listed after a transition that is taken stay set for a later step.
            triggers_.erase(t.trigger);
            if (locked) continue;
            Enter(*to);
            break;
        }
        // Skipping the current state keeps a condition that stays true from restarting it on every
        // step.
        if (locked || holding || current_ == to->name) continue;
        // The integer test wins when both are named; with neither, the transition never holds.
        bool holds = !t.intParam.empty()    ? GetInteger(t.intParam) == t.equals
                     : !t.boolParam.empty() ? GetBool(t.boolParam)
                                            : false;
        if (holds) {
            Enter(*to);
            break;
        }
    }
    cur = Find(current_);
    if (!cur) return;
    stateTime_ += dt * speed;
    // The floor avoids dividing by a zero length. With length 2 and 3 seconds elapsed, a looping
    // state reads 1.5 and a holding one stays at 1.
    float len = cur->length > 1e-4f ? cur->length : 1e-4f;
    normalizedTime_ = stateTime_ / len;
    if (!cur->loop && normalizedTime_ > 1) normalizedTime_ = 1;
}

void Animator::Update() { Step(time().deltaTime()); }

void Animator::Describe(engine::Describer<Animator>& d) {
    d.field("states", &Animator::states);
    d.field("transitions", &Animator::transitions);
    d.field("entryState", &Animator::entryState);
    d.field("speed", &Animator::speed);
    d.field("current", &Animator::current_);
    d.field("normalizedTime", &Animator::normalizedTime_);
    d.op("Play", &Animator::PlayOp);
    d.op("SetInteger", &Animator::SetIntegerOp);
    d.op("SetBool", &Animator::SetBoolOp);
    d.op("SetTrigger", &Animator::SetTriggerOp);
}

}  // namespace anim
