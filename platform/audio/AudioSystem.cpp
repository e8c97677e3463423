/*
 * Keeps the mixer's voices in step with the sources that started them. Start works out the gains,
 * asks the mixer for a voice and tracks it through a weak reference, so tracking does not keep a
 * source alive. EndFrame refreshes every tracked voice from its source's current fields and then
 * pumps the device, so a change made during the frame is in the mixer before that frame's pump.
 */
#include "AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioListener.h"
#include "AudioSource.h"

namespace audio {

AudioSystem::AudioSystem(engine::Engine& e, std::unique_ptr<AudioDevice> device, int sampleRate)
    : engine_(e), mixer_(sampleRate), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (device) device_ = std::move(device);
}

void AudioSystem::SetBusVolume(Bus bus, float volume) {
    // A NaN or infinite volume falls back to full, 1.5 becomes 1, and the mask keeps the index
    // inside the two-element array.
    busVolumes_[static_cast<int>(bus) & 1] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

AudioSystem::Gains AudioSystem::Compute(const AudioSource& s, float scale) const {
    const AudioListener* l = AudioListener::Active(engine_);
    float master = AudioListener::volume() * busVolume(s.bus);
    if (!l) {
        float g = s.mute ? 0.0f : s.volume * scale * master;  // nobody to hear from: heard flat
        return {g, g};
    }
    const engine::Transform& lt = l->transform();
    float g = s.GainFor(lt.position()) * scale * master;
    // Linear balance: centre keeps both channels at full gain, a source hard right silences the left.
    engine::Vec3 dir = (s.transform().position() - lt.position()).normalized();
    // With full blend and the source hard right x is 1, giving gains (0, g); at blend 0.5 x is
    // 0.5, giving (g/2, g).
    float x = engine::Vec3::Dot(dir, lt.right()) * s.spatialBlend;
    return {g * std::min(1.0f, 1.0f - x), g * std::min(1.0f, 1.0f + x)};
}

std::uint64_t AudioSystem::Start(AudioSource& s, const AudioClipRef& clip, bool loop, float volumeScale, bool oneShot) {
    Gains g = Compute(s, volumeScale);
    float pitch = std::clamp(s.pitch, 0.0f, 3.0f);
    std::uint64_t voice = mixer_.Start(clip, s.id(), loop, pitch, g.left, g.right);
    // Voice 0 means nothing was started, so it is neither tracked nor put in the history.
    if (!voice) return 0;
    voices_.push_back(Tracked{s.weak_from_this(), s.id(), volumeScale, voice});
    lastGains_.emplace_back(voice, g);
    history_.push_back(
        PlayRecord{clip->name(), s.ObjectPath(), s.volume * volumeScale, oneShot, engine_.time.frameCount()});
    while (history_.size() > kHistory) history_.pop_front();
    return voice;
}

void AudioSystem::Forget(const AudioSource& s) {
    mixer_.StopOwner(s.id());
    std::erase_if(voices_, [&s](const Tracked& t) { return t.owner == s.id(); });
}

AudioSystem::Gains AudioSystem::GainsOf(std::uint64_t voice) const {
    for (auto& [v, g] : lastGains_)
        if (v == voice) return g;
    return {};
}

void AudioSystem::Update() {
    mixer_.SetAllPaused(AudioListener::paused());
    lastGains_.clear();
    std::erase_if(voices_, [this](const Tracked& t) {
        if (!mixer_.Active(t.voice)) return true;
        auto c = t.source.lock();
        if (!c) {
            mixer_.Stop(t.voice);  // its source went away
            return true;
        }
        const auto& s = static_cast<const AudioSource&>(*c);
        Gains g = Compute(s, t.volumeScale);
        mixer_.SetParams(t.voice, std::clamp(s.pitch, 0.0f, 3.0f), g.left, g.right);
        // Only the main clip follows the source's loop field; one-shots keep the flag they were
        // started with.
        if (t.voice == s.mainVoice()) mixer_.SetLoop(t.voice, s.loop);
        lastGains_.emplace_back(t.voice, g);
        return false;
    });
}

void AudioSystem::EndFrame() {
    Update();
    device_->Pump(mixer_, engine_.time.unscaledDeltaTime());
}

}  // namespace audio
