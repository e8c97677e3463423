/*
 * Shared helpers that act on the object passed in or on the saved "Sound" and "TotalScore" values.
 * Missing pieces raise a script error, except an empty clip, which PlayClick ignores.
 */
#include "frontend/MenuUi.h"

#include <limits>

namespace frontend {

void Show(const ObjectRef& o, bool visible) {
    if (!o) throw engine::ScriptError("an object to show or hide is not set");
    o->SetActive(visible);
}

// Switches the button's whole object, not just the button component.
void Show(const ButtonRef& b, bool visible) {
    if (!b) throw engine::ScriptError("a button to show or hide is not set");
    b->gameObject().SetActive(visible);
}

audio::AudioSource& SourceOn(engine::GameObject& o) {
    auto s = o.GetComponent<audio::AudioSource>();
    if (!s) throw engine::ScriptError("'" + o.Path() + "' has no audio source");
    return *s;
}

void ApplySoundSetting(engine::GameObject& o) {
    auto& source = SourceOn(o);
    const int sound = engine::Component::prefs().GetInt("Sound");
    if (sound == 1)
        source.enabled = true;
    else if (sound == 0)
        source.enabled = false;
}

void PlayClick(audio::AudioSource& source, const ClipRef& clip) {
    if (!clip) return;
    // The default of 1 means that clicks are heard when no setting has been saved.
    if (engine::Component::prefs().GetInt("Sound", 1) == 0) return;
    // A source switched off by the sound setting stays silent without a warning on every click.
    if (!source.isActiveAndEnabled()) return;
    source.PlayOneShot(clip, 1);
}

void SetFirstText(engine::GameObject& root, const std::string& value) {
    auto t = root.GetComponentInChildren<ui::Text>(true);
    if (!t) throw engine::ScriptError("'" + root.Path() + "' holds no text");
    t->text = value;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    // hi - lo is 4294967295, the widest gap between two 32-bit values, so limiting `b` to it
    // cannot change the saturated result.
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // b itself may be near the 64-bit ends; clamp it first so the sum cannot overflow.
    if (b > hi - lo) b = hi - lo;
    if (b < lo - hi) b = lo - hi;
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    // For example, 2147483600 plus 100 gives 2147483647.
    return static_cast<std::int32_t>(s < lo ? lo : (s > hi ? hi : s));
}

void AddCoins(std::int64_t amount) {
    auto& prefs = engine::Component::prefs();
    // A negative amount takes coins away and may leave the total below zero.
    prefs.SetInt("TotalScore", SaturatingAdd(prefs.GetInt("TotalScore"), amount));
}

bool BackKeyGate::Held() {
    auto& in = engine::Component::input();
    // The gate stays armed after the first press, so later holds count as well.
    if (in.GetKeyDown(engine::Key::Escape)) armed_ = true;
    return armed_ && in.GetKey(engine::Key::Escape);
}

// The match is exact and case-sensitive, and "Loading" itself is not accepted.
bool IsLoadableScene(const std::string& name) {
    return name == "MainScene" || name == "CrazyLevelScene" || name == "MainMenu" || name == "InAppPurchase";
}

}  // namespace frontend
