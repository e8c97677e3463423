#pragma once
// The small set of widget, sound and analytics calls the mission screens make, in one place.
// Each call names what it touches when a piece is missing (a script error, logged by the engine).
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace mission {

using ImageRef = engine::Ref<ui::Image>;
using TextRef = engine::Ref<ui::Text>;
using CanvasRef = engine::Ref<ui::Canvas>;
using SliderRef = engine::Ref<ui::Slider>;
using AudioSourceRef = engine::Ref<audio::AudioSource>;
using ClipRef = audio::AudioClipRef;

// The object a widget sits on.
engine::GameObject& ObjectOf(const ImageRef& image);
engine::GameObject& ObjectOf(const TextRef& text);

void SetText(const TextRef& text, const std::string& value);
// Sets the first text among the object and its children (inactive ones included).
void SetFirstText(engine::GameObject& root, const std::string& value);
// The same for the quest's statement: in the player's language, following a change of it.
void SetFirstTextToStatement(engine::GameObject& root, const std::string& key, const std::string& english);
std::string FirstText(engine::GameObject& root);
void SetImageEnabled(const ImageRef& image, bool enabled);
// Fill of the image on `o` (clamped to 0..1 by the image).
void SetFillAmount(engine::GameObject& o, float amount);
// Enables or disables the canvas on `o`.
void SetCanvasEnabled(engine::GameObject& o, bool enabled);
// Cross-fades the animator on the image's object to `state`.
void CrossFade(const ImageRef& image, const std::string& state);
void PlayAnimState(engine::GameObject& o, const std::string& state);

void SetSliderValue(const SliderRef& slider, float value);
float SliderValue(const SliderRef& slider);
float SliderValueOn(engine::GameObject& o);
void SetSourceVolume(const AudioSourceRef& source, float volume);

// Plays `clip` once at volume 1 on the audio source of `o`. No clip plays nothing.
void PlayOnce(engine::GameObject& o, const ClipRef& clip);
// The "Sound" convention: 1 enables the object's audio source, 0 disables it, others leave it.
void ApplySoundSetting(engine::GameObject& o);

// One named analytics event.
void SendAnalyticsEvent(const std::string& name);

}  // namespace mission
