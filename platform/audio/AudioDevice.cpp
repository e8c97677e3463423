/*
 * Moves a Mixer forward by one of two routes. The null device converts each frame's real time into
 * a count of audio frames on the game thread, while the SDL device ignores Pump and lets SDL's
 * callback pull samples. The callback keeps a plain pointer to the mixer, so the mixer must
 * outlive the device.
 */
#include "AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

void NullAudioDevice::Pump(Mixer& mixer, float unscaledDt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(unscaledDt > 0)) return;
    // Render exactly the frames that real time asks for, carrying the fraction to the next frame.
    carry_ += static_cast<double>(unscaledDt) * mixer.sampleRate();
    auto frames = static_cast<std::size_t>(std::floor(carry_));
    carry_ -= static_cast<double>(frames);
    // The carry has already given up the full count, so frames above one second's worth are
    // dropped.
    frames = std::min<std::size_t>(frames, static_cast<std::size_t>(mixer.sampleRate()));  // a stall is not replayed
    framesRendered_ += static_cast<long long>(frames);
    if (!measuring_) {
        mixer.Advance(frames);
        return;
    }
    buffer_.assign(frames * 2, 0.0f);
    lastPeak_ = mixer.Render(buffer_.data(), frames);
    runPeak_ = std::max(runPeak_, lastPeak_);
}

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~SdlAudioDevice() override {
        // Closing ends the callbacks before the subsystem goes; the quit pairs with the init in
        // OpenSdlAudioDevice.
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "sdl"; }
    void Pump(Mixer&, float) override {}  // the audio thread pulls

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* mixer = static_cast<Mixer*>(user);
        // SDL2 does not initialise this buffer, so it is set to silence first.
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        // Two floats make a frame: 8192 bytes hold 1024.
        std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
        auto* out = reinterpret_cast<float*>(stream);
        mixer->Render(out, frames);
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

private:
    SDL_AudioDeviceID id_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so SDL converts if needed and the callback can rely on
    // stereo floats.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id);
}

}  // namespace audio
