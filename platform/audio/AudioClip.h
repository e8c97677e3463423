#pragma once
// A named sound: mono float samples at a sample rate. Clips are made at start-up (synthesised from
// recipes, see ClipRecipe) and registered by name in the ClipLibrary; scene files name them by that
// string, and a field of type AudioClipRef reads such a name.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace audio {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frameCount() const { return samples_.size(); }
    // Seconds.
    float length() const;
    // Largest absolute sample.
    float peak() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace audio

// A clip field reads a clip name from the library ("" or null = none); an unknown name is a field error.
template <>
struct engine::Codec<audio::AudioClipRef> {
    static json Save(const audio::AudioClipRef& c);
    static void Load(audio::AudioClipRef& c, const json& j, LoadContext& ctx);
    static void Remap(audio::AudioClipRef&, const RefRemap&) {}
};
