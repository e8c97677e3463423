/*
 * Holds a clip's samples and converts clip references to and from names in saved data. Only the
 * name is stored; loading looks it up in the ClipLibrary.
 */
#include "AudioClip.h"

#include <cmath>

#include "ClipLibrary.h"

namespace audio {

// A rate of 0 or less becomes 44100, so length never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), samples_(std::move(samples)) {}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace audio

engine::json engine::Codec<audio::AudioClipRef>::Save(const audio::AudioClipRef& c) {
    return c ? json(c->name()) : json(nullptr);
}

void engine::Codec<audio::AudioClipRef>::Load(audio::AudioClipRef& c, const json& j, LoadContext&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        c.reset();
        return;
    }
    if (!j.is_string()) return FieldTypeError("a clip name", j);
    auto found = audio::ClipLibrary::Find(j.get<std::string>());
    // Thrown before the assignment, so an unknown name leaves the field's previous clip in place.
    if (!found) throw FieldError("unknown audio clip '" + j.get<std::string>() + "'");
    c = std::move(found);
}
