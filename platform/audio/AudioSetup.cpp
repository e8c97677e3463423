#include "AudioSetup.h"

#include "AudioListener.h"
#include "AudioSource.h"
#include "AudioSystem.h"
#include "ClipLibrary.h"
#include "platform/engine/Log.h"

namespace audio {

void RegisterAudioComponents() { engine::RegisterComponents<AudioSource, AudioListener>(); }

AudioSystem& InstallAudio(engine::Engine& e, bool headless) {
    RegisterAudioComponents();
    ClipLibrary::RegisterBuiltins();
    if (auto* m = e.GetModule<AudioSystem>()) return *m;
    auto& sys = e.AddModule<AudioSystem>(e, std::make_unique<NullAudioDevice>());
    if (!headless) {
        std::string error;
        if (auto dev = OpenSdlAudioDevice(sys.mixer(), error)) sys.SetDevice(std::move(dev));
        else engine::LogWarning("no sound device (" + error + "): sound is mixed silently");
    }
    return sys;
}

}  // namespace audio
