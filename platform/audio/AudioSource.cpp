/*
 * Turns calls on a scene object into voices of the AudioSystem's mixer. The source keeps only the
 * number of its main voice; one-shots are reached through the id that groups all its voices. The
 * module is looked up on each call through the current engine, so a source holds no pointer to it.
 * RollOff and GainFor are pure calculations that the AudioSystem uses to set levels.
 */
#include "AudioSource.h"

#include <algorithm>
#include <atomic>

#include "AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace audio {

// Counts from 1 and is atomic, so sources made on different threads still get different ids. A
// copied source draws its own.
std::uint64_t AudioSource::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

AudioSource::AudioSource(const AudioSource& o)
    : engine::Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      mute(o.mute) {}

AudioSystem* AudioSource::System() const {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->GetModule<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        engine::LogWarning("Can not play a disabled audio source ('" + ObjectPath() + "')");
        return;
    }
    AudioSystem* sys = System();
    if (!sys || !clip) return;
    // Only the previous main voice is cut, so one-shots already sounding play on.
    if (mainVoice_) sys->mixer().Stop(mainVoice_);
    mainVoice_ = sys->Start(*this, clip, loop, 1.0f, false);
    paused_ = false;
}

void AudioSource::Stop() {
    if (AudioSystem* sys = System()) sys->mixer().StopOwner(id_);
    mainVoice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (AudioSystem* sys = System(); sys && mainVoice_) sys->mixer().SetPaused(mainVoice_, true);
    // Stays false when no main clip was ever started. One-shots are not paused.
    paused_ = mainVoice_ != 0;
}

void AudioSource::UnPause() {
    if (AudioSystem* sys = System(); sys && mainVoice_) sys->mixer().SetPaused(mainVoice_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        engine::LogWarning("Can not play a disabled audio source ('" + ObjectPath() + "')");
        return;
    }
    if (!oneShot) {
        engine::LogWarning("PlayOneShot on '" + ObjectPath() + "' without a clip");
        return;
    }
    if (AudioSystem* sys = System()) sys->Start(*this, oneShot, false, std::max(volumeScale, 0.0f), true);
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = System();
    // mainVoice_ keeps its number after the clip runs out, so the mixer has to be asked whether
    // the voice is still active.
    return sys && mainVoice_ && !paused_ && sys->mixer().Active(mainVoice_);
}

float AudioSource::time() const {
    AudioSystem* sys = System();
    return sys && mainVoice_ ? sys->mixer().Position(mainVoice_) : 0.0f;
}

// With minDistance 1 and maxDistance 500, a distance of 250.5 gives 1 - 249.5 / 499 = 0.5.
float AudioSource::RollOff(float distance) const {
    float lo = std::max(minDistance, 0.0f);
    if (!(distance > lo)) return 1.0f;
    // Without a range to fade over, the level drops straight to silence; this also keeps the
    // division below from having a zero divisor.
    if (maxDistance <= lo) return 0.0f;
    return engine::Mathf::Clamp01(1.0f - (distance - lo) / (maxDistance - lo));
}

float AudioSource::GainFor(engine::Vec3 listener) const {
    if (mute) return 0.0f;
    float d = engine::Vec3::Distance(transform().position(), listener);
    // The blend mixes flat and attenuated levels: roll-off 0.4 at blend 0.5 gives 0.7 of the
    // volume.
    return volume * engine::Mathf::Lerp(1.0f, RollOff(d), spatialBlend);
}

void AudioSource::PlayClipAtPoint(const AudioClipRef& c, engine::Vec3 position, float vol) {
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return;
    if (!c) {
        engine::LogWarning("PlayClipAtPoint without a clip");
        return;
    }
    engine::GameObject& o = e->CreateObject("One shot audio");
    o.transform().SetPosition(position);
    auto s = o.AddComponent<AudioSource>();
    // Set after AddComponent, so an OnEnable run during it finds no clip and starts nothing; Play
    // is therefore called explicitly below.
    s->clip = c;
    s->spatialBlend = 1.0f;
    s->volume = vol;
    if (s->isActiveAndEnabled()) s->Play();
    // Destroying the source stops its voices, so the object is kept slightly longer than the clip.
    e->Destroy(o, c->length() + 0.05f);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Stop has silenced the voices; this also drops the system's tracking entries for them.
    if (AudioSystem* sys = System()) sys->Forget(*this);
}

void AudioSource::Describe(engine::Describer<AudioSource>& d) {
    d.field("clip", &AudioSource::clip);
    d.field("volume", &AudioSource::volume);
    d.field("pitch", &AudioSource::pitch);
    d.field("loop", &AudioSource::loop);
    d.field("playOnAwake", &AudioSource::playOnAwake);
    d.field("spatialBlend", &AudioSource::spatialBlend);
    d.field("minDistance", &AudioSource::minDistance);
    d.field("maxDistance", &AudioSource::maxDistance);
    d.field("mute", &AudioSource::mute);
    d.field("bus", &AudioSource::bus);
    d.op("Play", &AudioSource::PlayOp);
    d.op("Stop", &AudioSource::Stop);
    d.op("Pause", &AudioSource::Pause);
    d.op("UnPause", &AudioSource::UnPause);
}

}  // namespace audio
