#include "frontend/MenuUi.h"

#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "rules/SavedKeys.h"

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
    const int sound = rules::keys::Sound.Get(engine::Component::prefs());
    if (sound == 1)
        source.enabled = true;
    else if (sound == 0)
        source.enabled = false;
}

void PlayClick(audio::AudioSource& source, const ClipRef& clip) {
    if (!clip) return;
    if (rules::keys::Sound.Stored(engine::Component::prefs()) == 0) return;
    // A source switched off by the sound setting stays silent without a warning on every click.
    if (!source.isActiveAndEnabled()) return;
    source.PlayOneShot(clip, 1);
}

void SetFirstText(engine::GameObject& root, const std::string& value) {
    auto t = root.GetComponentInChildren<ui::Text>(true);
    if (!t) throw engine::ScriptError("'" + root.Path() + "' holds no text");
    t->SetPlain(value);
}

rules::Wallet Wallet() { return rules::Wallet(engine::Component::prefs(), services::Analytics::Event); }

bool BackKeyGate::Held() {
    auto& in = engine::Component::input();
    // Under a full-screen ad the back key is the ad's alone: a press that began there never
    // reaches the screen behind it, not even once the ad has closed.
    if (auto* ads = services::AdService::Instance(); ads && ads->fullScreenAdShowing()) {
        armed_ = false;
        return false;
    }
    if (in.GetKeyDown(engine::Key::Escape)) armed_ = true;
    return armed_ && in.GetKey(engine::Key::Escape);
}

// The match is exact and case-sensitive, and "Loading" itself is not accepted.
bool IsLoadableScene(const std::string& name) {
    return name == "MainScene" || name == "CrazyLevelScene" || name == "MainMenu" || name == "InAppPurchase";
}

}  // namespace frontend
