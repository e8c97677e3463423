#pragma once
// Where mixed sound goes. The null device (headless runs and tests) moves the voices on at the
// frame's pace without mixing them (nobody hears it), or, when measuring, renders the mix on the
// game thread and keeps figures about it; the SDL device plays it on the sound card from SDL's
// audio thread.
#include <memory>
#include <string>

#include "Mixer.h"

namespace audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Called once a frame on the game thread with the frame's real seconds.
    virtual void Pump(Mixer& mixer, float unscaledDt) = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    void Pump(Mixer& mixer, float unscaledDt) override;

    // Off by default: the voices advance and end on time, but no sample is made and the peaks stay 0.
    void SetMeasuring(bool on) { measuring_ = on; }
    bool measuring() const { return measuring_; }
    // Frames the voices have been moved on by (mixed or not).
    long long framesRendered() const { return framesRendered_; }
    // Peak level of the last frame's mix and of the whole run (measuring only).
    float lastPeak() const { return lastPeak_; }
    float runPeak() const { return runPeak_; }

private:
    std::vector<float> buffer_;
    double carry_ = 0;
    bool measuring_ = false;
    long long framesRendered_ = 0;
    float lastPeak_ = 0, runPeak_ = 0;
};

// The sound card through SDL2; nullptr (with the reason in `error`) when no device can be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, std::string& error);

}  // namespace audio
