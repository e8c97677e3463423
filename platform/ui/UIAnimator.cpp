/*
 * Plays named states, made of tweens, on an object's position, scale and alpha, and reads and
 * writes those tweens as JSON. Begin notes the values the object has at that moment and restarts
 * the clocks. Advance, run by Update, first takes a triggered transition, then moves time on and
 * lets ApplyPose write the blended pose. Since Begin reads the live values, a fade sets out from
 * wherever the last state left the object.
 */
#include "UIAnimator.h"

#include <algorithm>
#include <cmath>

#include "Graphic.h"
#include "UIGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ui {

using engine::Vec3;

// The clamp lets ApplyPose pass a time beyond a tween's end: the result stays at 1 and the tween
// holds its `to`. EaseInOut at 0.25 gives 0.0625 * 2.5 = 0.156.
float ApplyEase(Ease e, float t) {
    t = engine::Mathf::Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

// A state lasts until its latest tween ends. Without tweens the length is 0, so callers test it
// before dividing.
float UIAnimState::length() const {
    float l = 0;
    for (auto& t : tweens) l = std::max(l, t.end());
    return l;
}

void UIAnimState::Describe(engine::Describer<UIAnimState>& d) {
    d.field("name", &UIAnimState::name);
    d.field("tweens", &UIAnimState::tweens);
    d.field("wrap", &UIAnimState::wrap);
    d.field("next", &UIAnimState::next);
}

void UIAnimTransition::Describe(engine::Describer<UIAnimTransition>& d) {
    d.field("trigger", &UIAnimTransition::trigger);
    d.field("from", &UIAnimTransition::from);
    d.field("to", &UIAnimTransition::to);
    d.field("fade", &UIAnimTransition::fade);
}

const UIAnimState* UIAnimator::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool UIAnimator::HasState(const std::string& state) const { return Find(state) != nullptr; }

bool UIAnimator::Play(const std::string& state) { return Begin(state, 0); }

bool UIAnimator::CrossFade(const std::string& state, float fadeSeconds) {
    // A NaN or infinite fade becomes 0; with an infinite one the weight in ApplyPose would never
    // leave 0.
    return Begin(state, std::isfinite(fadeSeconds) ? std::max(fadeSeconds, 0.0f) : 0.0f);
}

bool UIAnimator::Begin(const std::string& state, float fade) {
    // Checked before anything is changed, so an unknown name leaves the running state playing.
    if (!Find(state)) {
        engine::LogError("UIAnimator on '" + ObjectPath() + "': no state '" + state + "'");
        return false;
    }
    current_ = state;
    stateTime_ = 0;
    fadeTime_ = 0;
    fadeLength_ = fade;
    finished_ = false;
    // Must be read before ApplyPose writes: these values start both the fade and any tween without
    // a "from".
    for (int p = 0; p < 3; ++p) entry_[p] = Read(static_cast<TweenProperty>(p));
    ApplyPose();
    return true;
}

void UIAnimator::SetTrigger(const std::string& trigger) {
    // A trigger is held once however often it is set, and waits until a transition uses it or it
    // is reset.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.push_back(trigger);
}

void UIAnimator::ResetTrigger(const std::string& trigger) { std::erase(triggers_, trigger); }

float UIAnimator::normalizedTime() const {
    const UIAnimState* s = Find(current_);
    if (!s) return 0;
    float l = s->length();
    // stateTime_ is neither wrapped nor capped, so this passes 1: 3 s into a 2 s loop gives 1.5. A
    // state of no length counts as complete.
    return l > 0 ? stateTime_ / l : 1.0f;
}

bool UIAnimator::isPlaying() const {
    const UIAnimState* s = Find(current_);
    if (!s) return false;
    return s->wrap != WrapMode::Once || !finished_ || isInTransition();
}

Vec3 UIAnimator::Read(TweenProperty p) const {
    const engine::Transform& t = transform();
    switch (p) {
        case TweenProperty::Position:
            return t.localPosition;
        case TweenProperty::Scale:
            return t.localScale;
        case TweenProperty::Alpha:
            // A UIGroup comes before a Graphic here and in Write. The two must choose alike, or a
            // fade would start from an alpha other than the one it changes.
            if (auto g = GetComponent<UIGroup>()) return {g->alpha, 0, 0};
            if (auto g = GetComponent<Graphic>()) return {g->color.a, 0, 0};
            return {1, 0, 0};
    }
    return {};
}

void UIAnimator::Write(TweenProperty p, Vec3 v) {
    engine::Transform& t = transform();
    switch (p) {
        case TweenProperty::Position:
            // z keeps its value, as a position tween moves the object only in x and y.
            t.localPosition.x = v.x;
            t.localPosition.y = v.y;
            break;
        case TweenProperty::Scale:
            t.localScale = v;
            break;
        case TweenProperty::Alpha:
            if (auto g = GetComponent<UIGroup>())
                g->alpha = v.x;
            else if (auto gr = GetComponent<Graphic>())
                gr->color.a = engine::Mathf::Clamp01(v.x);
            else if (!warnedAlpha_) {
                // The pose is written at every update; the flag keeps this error from being logged
                // each time.
                warnedAlpha_ = true;
                engine::LogError("UIAnimator on '" + ObjectPath() + "': state '" + current_ +
                                 "' animates alpha but the object has no UIGroup or Graphic");
            }
            break;
    }
}

void UIAnimator::ApplyPose() {
    const UIAnimState* s = Find(current_);
    if (!s) return;
    float len = s->length();
    float t = stateTime_;
    switch (s->wrap) {
        case WrapMode::Once:
            t = std::min(t, len);
            break;
        case WrapMode::Loop:
            // A 2 s state at 5 s stands at 1 s. The test keeps a state of no length away from fmod
            // by zero, which gives NaN.
            t = len > 0 ? std::fmod(t, len) : 0;
            break;
        case WrapMode::PingPong:
            t = len > 0 ? engine::Mathf::PingPong(t, len) : 0;
            break;
    }
    // The fade has its own clock, apart from the state's: 0.1 s into a 0.4 s fade the weight is
    // 0.25. Without a fade the state shows in full at once.
    float w = fadeLength_ > 0 ? engine::Mathf::Clamp01(fadeTime_ / fadeLength_) : 1.0f;
    bool touched[3] = {false, false, false};
    Vec3 value[3] = {entry_[0], entry_[1], entry_[2]};
    // Tweens of one property chain in order: one without "from" starts where the one before leaves it.
    for (const UITween& tw : s->tweens) {
        int p = static_cast<int>(tw.property);
        // Keeps a value outside the enum from indexing past the three slots.
        if (p < 0 || p > 2) continue;
        touched[p] = true;
        if (t < tw.delay) {
            // During its delay a tween with a "from" already shows it; one without leaves what the
            // tweens before it set.
            if (tw.hasFrom) value[p] = tw.from;
            continue;
        }
        Vec3 from = tw.hasFrom ? tw.from : value[p];
        // With delay 0.5 and duration 1, a time of 1 s gives u = 0.5, which EaseOut turns into
        // 0.75. A tween of no duration jumps to its `to` once the delay is over.
        float u = tw.duration > 0 ? (t - tw.delay) / tw.duration : 1.0f;
        value[p] = Vec3::LerpUnclamped(from, tw.to, ApplyEase(tw.ease, u));
    }
    // Only properties named by a tween are written, so other code can move an object whose state
    // merely fades it.
    for (int p = 0; p < 3; ++p)
        if (touched[p]) Write(static_cast<TweenProperty>(p), Vec3::LerpUnclamped(entry_[p], value[p], w));
}

void UIAnimator::TakeTransitions() {
    // The trigger set earliest wins, and among its transitions the one listed first; an empty
    // `from` fits any state. Triggers that fit nothing now stay for a later state.
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        for (const auto& tr : transitions)
            if (tr.trigger == triggers_[i] && (tr.from.empty() || tr.from == current_)) {
                std::string to = tr.to;
                float fade = tr.fade;
                // Used up before the new state begins, so the trigger is gone even when the target
                // state does not exist.
                triggers_.erase(triggers_.begin() + static_cast<long>(i));
                CrossFade(to, fade);
                return;
            }
}

void UIAnimator::Advance(float dt) {
    // A negative or NaN step counts as 0, so the clocks never run back; transitions are still
    // taken.
    if (!(dt > 0)) dt = 0;
    TakeTransitions();
    const UIAnimState* s = Find(current_);
    if (!s) return;
    stateTime_ += dt;
    fadeTime_ += dt;
    ApplyPose();
    // A Once state ends only when its own time is up and no fade is running, so a long fade into a
    // short state is not cut off.
    if (s->wrap == WrapMode::Once && !finished_ && stateTime_ >= s->length() && !isInTransition()) {
        finished_ = true;
        // The next state starts at time 0; whatever dt overran is not carried over. A state that
        // names itself does not restart but rests at its end.
        if (!s->next.empty() && s->next != current_) Play(std::string(s->next));
    }
}

void UIAnimator::OnEnable() {
    // Each enabling starts the default state afresh, from the values the object was left with.
    if (!defaultState.empty()) Play(defaultState);
}

void UIAnimator::Update() { Advance(useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

void UIAnimator::Describe(engine::Describer<UIAnimator>& d) {
    d.field("states", &UIAnimator::states);
    d.field("transitions", &UIAnimator::transitions);
    d.field("defaultState", &UIAnimator::defaultState);
    d.field("useUnscaledTime", &UIAnimator::useUnscaledTime);
    d.op("Play", &UIAnimator::Play);
    d.op("CrossFade", &UIAnimator::CrossFade);
    d.op("SetTrigger", &UIAnimator::SetTrigger);
    d.op("ResetTrigger", &UIAnimator::ResetTrigger);
}

}  // namespace ui

namespace {

engine::Vec3 ReadTweenValue(ui::TweenProperty p, const engine::json& j) {
    if (p == ui::TweenProperty::Alpha) {
        if (j.is_number()) return {j.get<float>(), 0, 0};
        engine::FieldTypeError("a number (alpha)", j);
    }
    auto f = engine::ReadFloats(j, 2, 3, "[x, y] or [x, y, z]");
    // A scale given without z gets 1, so it does not flatten the object; a position gets 0, which
    // Write passes over.
    float z = f.size() == 3 ? f[2] : (p == ui::TweenProperty::Scale ? 1.0f : 0.0f);
    return {f[0], f[1], z};
}

// Position is saved without z because Write ignores it; scale keeps all three, as Write sets them
// all.
engine::json SaveTweenValue(ui::TweenProperty p, engine::Vec3 v) {
    if (p == ui::TweenProperty::Alpha) return v.x;
    if (p == ui::TweenProperty::Position) return engine::json::array({v.x, v.y});
    return engine::json::array({v.x, v.y, v.z});
}

}  // namespace

engine::json engine::Codec<ui::UITween>::Save(const ui::UITween& t) {
    json j = json::object();
    j["property"] = Codec<ui::TweenProperty>::Save(t.property);
    if (t.hasFrom) j["from"] = SaveTweenValue(t.property, t.from);
    j["to"] = SaveTweenValue(t.property, t.to);
    j["duration"] = t.duration;
    j["delay"] = t.delay;
    j["ease"] = Codec<ui::Ease>::Save(t.ease);
    return j;
}

void engine::Codec<ui::UITween>::Load(ui::UITween& t, const json& j, LoadContext& ctx) {
    if (!j.is_object()) return FieldTypeError("a tween {\"property\", \"to\", ...}", j);
    // Unknown fields are errors, so a misspelt "durration" is reported and not silently dropped.
    for (auto& [k, v] : j.items())
        if (k != "property" && k != "from" && k != "to" && k != "duration" && k != "delay" && k != "ease")
            throw FieldError("tween has no field '" + k + "'");
    if (!j.contains("property")) throw FieldError("tween needs a \"property\" (position, scale or alpha)");
    if (!j.contains("to")) throw FieldError("tween needs a \"to\" value");
    // Built aside and assigned at the end, so a throw midway leaves `t` as it was.
    ui::UITween out;
    // The property is loaded first because it decides whether "to" and "from" are read as a number
    // or an array.
    Codec<ui::TweenProperty>::Load(out.property, j["property"], ctx);
    out.to = ReadTweenValue(out.property, j["to"]);
    if (j.contains("from")) {
        out.hasFrom = true;
        out.from = ReadTweenValue(out.property, j["from"]);
    }
    auto seconds = [&j](const char* key, float& into) {
        if (!j.contains(key)) return;
        // The negated comparison turns away NaN along with negative numbers. An absent field has
        // already returned, leaving the tween's default.
        if (!j[key].is_number() || !(j[key].get<float>() >= 0))
            throw FieldError(std::string(key) + " must be a number of seconds >= 0, got " + j[key].dump());
        into = j[key].get<float>();
    };
    seconds("duration", out.duration);
    seconds("delay", out.delay);
    if (j.contains("ease")) Codec<ui::Ease>::Load(out.ease, j["ease"], ctx);
    t = out;
}
