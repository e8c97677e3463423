/*
 * Thin wrappers between the mission screens and the widgets, animators, audio and analytics. Calls
 * that take an object look its component up each time and throw a ScriptError with the object's
 * path when it is missing. Calls that take a widget or source Ref dereference it with no check
 * here, so the caller must have it assigned.
 */
#include "mission/MissionUi.h"

#include "platform/services/Analytics.h"
#include "platform/ui/UIAnimator.h"
#include "rules/SavedKeys.h"

namespace mission {

namespace {
// Returns a reference, so callers need no null check. `what` only words the error, as in "has no
// slider".
template <class T>
T& Need(const engine::GameObject& o, const char* what) {
    auto c = o.GetComponent<T>();
    if (!c) throw engine::ScriptError(std::string("'") + o.Path() + "' has no " + what);
    return *c;
}
}  // namespace

engine::GameObject& ObjectOf(const ImageRef& image) { return image->gameObject(); }
engine::GameObject& ObjectOf(const TextRef& text) { return text->gameObject(); }

void SetText(const TextRef& text, const std::string& value) { text->SetPlain(value); }

void SetFirstText(engine::GameObject& root, const std::string& value) {
    auto t = root.GetComponentInChildren<ui::Text>(true);
    if (!t) throw engine::ScriptError("'" + root.Path() + "' holds no text");
    t->SetPlain(value);
}

void SetFirstTextToStatement(engine::GameObject& root, const std::string& key, const std::string& english) {
    auto t = root.GetComponentInChildren<ui::Text>(true);
    if (!t) throw engine::ScriptError("'" + root.Path() + "' holds no text");
    // The key is empty until a quest has been set; the English then goes in as plain text, tied to
    // no key.
    if (key.empty())
        t->SetPlain(english);
    else
        t->SetKey(key, {}, english);
}

// Searches just as SetFirstText does, so both reach the same text while the hierarchy is
// unchanged. The result is a copy.
std::string FirstText(engine::GameObject& root) {
    auto t = root.GetComponentInChildren<ui::Text>(true);
    if (!t) throw engine::ScriptError("'" + root.Path() + "' holds no text");
    return t->text;
}

void SetImageEnabled(const ImageRef& image, bool enabled) { image->enabled = enabled; }

void SetFillAmount(engine::GameObject& o, float amount) { Need<ui::Image>(o, "image").fillAmount = amount; }

void SetCanvasEnabled(engine::GameObject& o, bool enabled) { Need<ui::Canvas>(o, "canvas").enabled = enabled; }

void CrossFade(const ImageRef& image, const std::string& state) {
    Need<ui::UIAnimator>(image->gameObject(), "animator").CrossFade(state, 0.25f);
}

void PlayAnimState(engine::GameObject& o, const std::string& state) { Need<ui::UIAnimator>(o, "animator").Play(state); }

void SetSliderValue(const SliderRef& slider, float value) { slider->SetValue(value); }
float SliderValue(const SliderRef& slider) { return slider->value(); }
float SliderValueOn(engine::GameObject& o) { return Need<ui::Slider>(o, "slider").value(); }
void SetSourceVolume(const AudioSourceRef& source, float volume) { source->volume = volume; }

void PlayOnce(engine::GameObject& o, const ClipRef& clip) {
    auto& source = Need<audio::AudioSource>(o, "audio source");
    // Tested after the source look-up, so an object without an audio source is an error even when
    // there is no clip.
    if (!clip) return;
    // A source switched off by the "Sound" setting stays silent without a warning each click.
    if (!source.isActiveAndEnabled()) return;
    source.PlayOneShot(clip, 1);
}

void ApplySoundSetting(engine::GameObject& o) {
    auto& source = Need<audio::AudioSource>(o, "audio source");
    const int sound = rules::keys::Sound.Get(engine::Component::prefs());
    // Two explicit tests rather than a conversion to bool, so a value such as 2 changes nothing. A
    // source disabled here also makes PlayOnce return early.
    if (sound == 1)
        source.enabled = true;
    else if (sound == 0)
        source.enabled = false;
}

void SendAnalyticsEvent(const std::string& name) { services::Analytics::Event(name); }

}  // namespace mission
