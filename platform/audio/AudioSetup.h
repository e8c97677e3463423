#pragma once
// Registers the audio component types and installs the audio module.
#include "platform/engine/Engine.h"

namespace audio {

class AudioSystem;

// AudioSource, AudioListener.
void RegisterAudioComponents();
// Registers the components and the built-in clips, and adds the AudioSystem: the null device when
// `headless` (or when no sound card can be opened, with a warning), the SDL mixer otherwise.
AudioSystem& InstallAudio(engine::Engine& e, bool headless);

}  // namespace audio
