#pragma once
// How a clip is synthesised: layers of tones or noise summed, each with its own start, length,
// frequency sweep and gain, shaped by an attack-decay-sustain-release envelope.
//
// JSON (one recipe; a recipe file is { "clips": [ RECIPE, ... ] }):
//   { "name": "ButtonClick", "duration": 0.08, "gain": 0.8,
//     "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.0, "release": 0.02 },
//     "layers": [ { "wave": "sine", "frequency": 1200, "frequencyEnd": 600, "gain": 0.7 },
//                 { "wave": "noise", "gain": 0.3, "start": 0, "length": 0.02 } ] }
// Waves: "sine", "square", "triangle", "saw", "noise". A layer's length 0 means to the clip's end.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AudioClip.h"

namespace audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct ClipLayer {
    Wave wave = Wave::Sine;
    float frequency = 440;   // Hz at the layer's start
    float frequencyEnd = 0;  // Hz at its end; 0 = no sweep
    float gain = 1;
    float start = 0;   // seconds into the clip
    float length = 0;  // seconds; 0 = to the end
};

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds down to the sustain level
    float sustain = 1.0f;   // level held until the release
    float release = 0.05f;  // seconds of fade at the end
    // Level at time t of a clip `duration` seconds long.
    float LevelAt(float t, float duration) const;
};

struct ClipRecipe {
    std::string name;
    float duration = 0.2f;  // seconds
    float gain = 1;
    Envelope envelope;
    std::vector<ClipLayer> layers;
    unsigned seed = 1;  // noise seed: the same recipe always gives the same clip
};

// Reads a recipe; nullopt with the reason in `error` when the JSON does not describe one.
std::optional<ClipRecipe> ParseRecipe(const nlohmann::json& j, std::string& error);
// Synthesises the clip (samples clipped to [-1, 1]).
AudioClip Synthesize(const ClipRecipe& recipe, int sampleRate = 44100);

}  // namespace audio
