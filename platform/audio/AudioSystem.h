#pragma once
// The audio module: owns the mixer and the output device, and once a frame (after LateUpdate)
// sets every playing source's gains from the listener (roll-off, pan, master volume), stops the
// voices of sources that went away, and pumps the device. Keeps a short history of what was played
// so tests and bots can check sounds ("Click" one-shot at volume 1 from GameManager).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AudioDevice.h"
#include "AudioSource.h"
#include "Mixer.h"
#include "platform/engine/Engine.h"

namespace audio {

struct PlayRecord {
    std::string clip;
    std::string source;  // object path of the source
    float volume = 1;    // source volume x one-shot scale, before roll-off and master volume
    bool oneShot = false;
    long long frame = 0;
};

class AudioSystem : public engine::EngineModule {
public:
    AudioSystem(engine::Engine& e, std::unique_ptr<AudioDevice> device, int sampleRate = 44100);
    ~AudioSystem() override;

    Mixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    // The null device, when that is the one in use.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }
    // Replaces the output (the SDL device opens on this system's mixer, so it is set after construction).
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // Used by AudioSource.
    std::uint64_t Start(AudioSource& s, const AudioClipRef& clip, bool loop, float volumeScale, bool oneShot);
    void Forget(const AudioSource& s);

    // The player's volume of a bus (0..1), on top of each source's own volume and the master
    // volume; the master mute and the "Sound" switch still silence everything.
    void SetBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const { return busVolumes_[static_cast<int>(bus) & 1]; }

    // The last plays, oldest first (at most kHistory).
    const std::deque<PlayRecord>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    static constexpr std::size_t kHistory = 256;

    // Left and right gain of a voice as last set (after roll-off, pan and master volume).
    struct Gains {
        float left = 0, right = 0;
    };
    Gains GainsOf(std::uint64_t voice) const;

    void EndFrame() override;

private:
    struct Tracked {
        std::weak_ptr<engine::Component> source;
        std::uint64_t owner;
        float volumeScale;  // one-shot scale
        std::uint64_t voice;
    };
    Gains Compute(const AudioSource& s, float scale) const;
    void Update();

    engine::Engine& engine_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Tracked> voices_;
    std::deque<PlayRecord> history_;
    std::vector<std::pair<std::uint64_t, Gains>> lastGains_;
    float busVolumes_[2] = {1, 1};
};

}  // namespace audio
