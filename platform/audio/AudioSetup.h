#pragma once
// Registers the audio component types and installs the audio module.
#include <string>

#include "platform/engine/Engine.h"

namespace audio {

class AudioSystem;

// AudioSource, AudioListener.
void Register();
// Loads every recipe file <assetsDir>/sounds/*.json (in name order) into the clip library; a folder
// that does not exist loads nothing.
void LoadSoundRecipes(const std::string& assetsDir);
// Registers the components and the built-in clips, loads the recipes of the engine's assets folder,
// and adds the AudioSystem: the null device when `headless` (or when no sound card can be opened,
// with a warning), the SDL mixer otherwise.
AudioSystem& Install(engine::Engine& e, bool headless);

}  // namespace audio
