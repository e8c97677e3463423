#pragma once
// The small set of widget, sound, coin and key calls the front-end screens share, in one place.
// Each call names what it touches when a piece is missing (a script error, logged by the engine).
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rules/Wallet.h"

namespace frontend {

using ImageRef = engine::Ref<ui::Image>;
using TextRef = engine::Ref<ui::Text>;
using ButtonRef = engine::Ref<ui::Button>;
using ObjectRef = engine::Ref<engine::GameObject>;
using ClipRef = audio::AudioClipRef;

// Shows or hides an object (script error when the reference is empty).
void Show(const ObjectRef& o, bool visible);
void Show(const ButtonRef& b, bool visible);
// The audio source on `o`, or a script error.
audio::AudioSource& SourceOn(engine::GameObject& o);
// The "Sound" convention: 1 enables the object's audio source, 0 disables it, others leave it.
void ApplySoundSetting(engine::GameObject& o);
// Plays `clip` once at volume 1 on `source`, unless "Sound" is 0 or the source is switched off.
void PlayClick(audio::AudioSource& source, const ClipRef& clip);
// Sets the first text among the object and its children (inactive ones included).
void SetFirstText(engine::GameObject& root, const std::string& value);

// The player's coins, each change reported to the analytics with its reason.
rules::Wallet Wallet();

// The back key as the menus read it: held down, but only once it has gone down since the screen
// started, so one press that loaded this screen does not carry on into it. While a full-screen ad
// shows it is never held, and a press begun under the ad stays the ad's after it closes.
class BackKeyGate {
public:
    // Call once a frame; true while the back key counts as held.
    bool Held();

private:
    bool armed_ = false;
};

// One of the scenes the loading screen may load.
bool IsLoadableScene(const std::string& name);

}  // namespace frontend
