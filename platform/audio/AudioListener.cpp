#include "AudioListener.h"

#include <algorithm>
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

namespace {
// Every enabled listener with the engine it enabled under (tests run several engines).
struct Listed {
    AudioListener* listener;
    const engine::Engine* engine;
};
std::vector<Listed>& Enabled() {
    static std::vector<Listed> list;
    return list;
}
void Unlist(const AudioListener* a) {
    std::erase_if(Enabled(), [a](const Listed& l) { return l.listener == a; });
}
}  // namespace

void AudioListener::OnEnable() {
    Unlist(this);
    Enabled().push_back({this, engine::Engine::TryCurrent()});
}
void AudioListener::OnDisable() { Unlist(this); }
AudioListener::~AudioListener() { Unlist(this); }

AudioListener* AudioListener::Active(const engine::Engine& e) {
    // One enabled listener (the usual case) answers at once; several are taken in scene order.
    AudioListener* only = nullptr;
    int count = 0;
    for (const Listed& l : Enabled())
        if (l.engine == &e && l.listener->isActiveAndEnabled()) only = l.listener, ++count;
    if (count <= 1) return only;
    for (auto& l : e.FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void AudioListener::Describe(engine::Describer<AudioListener>&) {}

}  // namespace audio
