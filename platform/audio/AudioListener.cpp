#include "AudioListener.h"

#include <atomic>
#include <cmath>

#include "platform/engine/Engine.h"

namespace audio {

namespace {
std::atomic<float> gVolume{1.0f};
std::atomic<bool> gPaused{false};
}  // namespace

float AudioListener::volume() { return gVolume.load(); }
void AudioListener::SetVolume(float v) { gVolume.store(std::isnan(v) ? 0.0f : engine::Mathf::Clamp01(v)); }
bool AudioListener::paused() { return gPaused.load(); }
void AudioListener::SetPaused(bool p) { gPaused.store(p); }

AudioListener* AudioListener::Active(const engine::Engine& e) {
    for (auto& l : e.FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void AudioListener::Describe(engine::Describer<AudioListener>&) {}

}  // namespace audio
