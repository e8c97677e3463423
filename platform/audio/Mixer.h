#pragma once
// Mixes voices (a clip being played, with a gain per channel and a pitch) into interleaved stereo
// float frames. Thread-safe: the game thread starts voices and sets their gains once a frame; the
// device (the SDL audio thread, or the null device on the game thread) renders.
#include <cstdint>
#include <mutex>
#include <vector>

#include "AudioClip.h"

namespace audio {

class Mixer {
public:
    explicit Mixer(int sampleRate = 44100) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    // Starts a voice; returns its id (never 0). `owner` groups the voices of one source.
    std::uint64_t Start(AudioClipRef clip, std::uint64_t owner, bool loop, float pitch, float gainL, float gainR);
    void Stop(std::uint64_t voice);
    void StopOwner(std::uint64_t owner);
    void SetPaused(std::uint64_t voice, bool paused);
    void SetPausedOwner(std::uint64_t owner, bool paused);
    // Gains are reached smoothly over the next rendered block (no clicks).
    void SetParams(std::uint64_t voice, float pitch, float gainL, float gainR);
    void SetLoop(std::uint64_t voice, bool loop);
    bool Active(std::uint64_t voice) const;
    // Seconds into the voice's clip; 0 for an unknown voice.
    float Position(std::uint64_t voice) const;
    std::vector<std::uint64_t> VoicesOf(std::uint64_t owner) const;
    std::size_t voiceCount() const;
    // Holds every voice in place (listener pause).
    void SetAllPaused(bool paused);

    // Adds `frames` stereo frames into `out` (2 x frames floats), which the caller clears; finished
    // voices are dropped. Returns the peak absolute value written.
    float Render(float* out, std::size_t frames);
    // Moves every voice on by `frames` as Render would, without making a sample: where nobody
    // listens (headless runs) voices still end on time and report their position.
    void Advance(std::size_t frames);

private:
    struct Voice {
        std::uint64_t id, owner;
        AudioClipRef clip;
        double position = 0;  // in clip frames
        float pitch = 1;
        float gainL = 0, gainR = 0;  // target
        float curL = 0, curR = 0;    // reached at the end of the last block
        bool loop = false, paused = false;
    };
    Voice* FindLocked(std::uint64_t voice);
    const Voice* FindLocked(std::uint64_t voice) const;

    int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace audio
