#pragma once
// Named animation states of a UI object, each a set of simple tweens of its position (Transform
// local x, y: the anchored position), scale (Transform local scale) or alpha (its UIGroup, or the
// colour of its Graphic when it has no group). Time is unscaled by default, so panels animate while
// the game is paused.
//
//   Play(state)          starts the state from its beginning (tweens with a "from" jump to it);
//   CrossFade(state, t)  starts the state and blends from the pose at the call into it over t seconds;
//   SetTrigger(name)     takes the first transition with that trigger from the current state (or from
//                        any state) at the next update; unused triggers stay set until taken or reset.
//
// Scene file:
//   { "type": "UIAnimator", "fields": {
//       "defaultState": "",
//       "states": [
//         { "name": "openTargetPanel",
//           "tweens": [ { "property": "position", "to": [0, -40], "duration": 0.4, "ease": "easeOut" } ] },
//         { "name": "Open", "tweens": [ { "property": "scale", "from": [0, 0], "to": [1, 1], "duration": 0.25 },
//                                        { "property": "alpha", "from": 0, "to": 1, "duration": 0.25 } ] },
//         { "name": "Pulse", "wrap": "PingPong",
//           "tweens": [ { "property": "scale", "to": [1.1, 1.1], "duration": 0.5 } ] } ],
//       "transitions": [ { "trigger": "Hide", "from": "", "to": "Close", "fade": 0.1 } ] } }
// A tween without "from" starts from the value the property has when its state begins.
// "ease" is one of "linear", "easeIn", "easeOut", "easeInOut" (the default).
#include <string>
#include <vector>

#include "EnumCodec.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

enum class TweenProperty { Position, Scale, Alpha };
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };
enum class WrapMode { Once, Loop, PingPong };

struct UITween {
    TweenProperty property = TweenProperty::Position;
    bool hasFrom = false;
    engine::Vec3 from;  // alpha uses x
    engine::Vec3 to;
    float duration = 0.25f;
    float delay = 0;
    Ease ease = Ease::EaseInOut;
    float end() const { return delay + duration; }
};

struct UIAnimState {
    std::string name;
    std::vector<UITween> tweens;
    WrapMode wrap = WrapMode::Once;
    // State played when this one ends (Once only); "" stays on the last pose.
    std::string next;
    // Seconds until every tween is done.
    float length() const;
    static void Describe(engine::Describer<UIAnimState>& d);
};

struct UIAnimTransition {
    std::string trigger;
    std::string from;  // "" = from any state
    std::string to;
    float fade = 0.1f;
    static void Describe(engine::Describer<UIAnimTransition>& d);
};

float ApplyEase(Ease e, float t);

class UIAnimator : public engine::Component {
    LS_COMPONENT(UIAnimator)
public:
    std::vector<UIAnimState> states;
    std::vector<UIAnimTransition> transitions;
    // Played (without a fade) each time the object becomes active; "" plays nothing.
    std::string defaultState;
    bool useUnscaledTime = true;

    // False (and an error in the log) when there is no such state.
    bool Play(const std::string& state);
    bool CrossFade(const std::string& state, float fadeSeconds);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool HasState(const std::string& state) const;

    // "" before anything played.
    const std::string& currentState() const { return current_; }
    // Seconds since the current state began.
    float stateTime() const { return stateTime_; }
    // Fraction of the current state's length played (1 when done; loops count up past 1).
    float normalizedTime() const;
    // A cross-fade is still blending.
    bool isInTransition() const { return fadeLength_ > 0 && fadeTime_ < fadeLength_; }
    // The current state still changes the pose (a looping state always does).
    bool isPlaying() const;

    // Advances by `dt` seconds and applies the pose (Update calls it with the frame time).
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;
    static void Describe(engine::Describer<UIAnimator>& d);

private:
    const UIAnimState* Find(const std::string& name) const;
    bool Begin(const std::string& state, float fade);
    engine::Vec3 Read(TweenProperty p) const;
    void Write(TweenProperty p, engine::Vec3 v);
    void ApplyPose();
    void TakeTransitions();

    std::string current_;
    float stateTime_ = 0;
    float fadeTime_ = 0, fadeLength_ = 0;
    bool finished_ = true;
    // Value of each property when the current state began (from-less tweens start there, fades blend from it).
    engine::Vec3 entry_[3];
    std::vector<std::string> triggers_;
    bool warnedAlpha_ = false;
};

}  // namespace ui

LS_ENUM_CODEC(ui::TweenProperty, {"position", "scale", "alpha"});
LS_ENUM_CODEC(ui::Ease, {"linear", "easeIn", "easeOut", "easeInOut"});
LS_ENUM_CODEC(ui::WrapMode, {"Once", "Loop", "PingPong"});

template <>
struct engine::Codec<ui::UITween> {
    static json Save(const ui::UITween& t);
    static void Load(ui::UITween& t, const json& j, LoadContext& ctx);
    static void Remap(ui::UITween&, const RefRemap&) {}
};
