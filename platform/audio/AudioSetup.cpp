/*
 * Brings sound up in a fixed order: component types, then the built-in clips, then the recipe
 * files, so a file's clip takes the place of a built-in of the same name. Install does all this
 * before it looks for an existing AudioSystem, so a repeated call reads the recipes again but
 * keeps the module and its device.
 */
#include "AudioSetup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "AudioListener.h"
#include "AudioSource.h"
#include "AudioSystem.h"
#include "ClipLibrary.h"
#include "platform/engine/Log.h"

namespace audio {

void Register() { engine::RegisterComponents<AudioSource, AudioListener>(); }

void LoadSoundRecipes(const std::string& assetsDir) {
    if (assetsDir.empty()) return;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(assetsDir) / "sounds";
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // a fixed order: a later file's clip of the same name wins
    for (const auto& f : files) ClipLibrary::LoadRecipeFile(f.string());
}

AudioSystem& Install(engine::Engine& e, bool headless) {
    Register();
    ClipLibrary::RegisterBuiltins();
    LoadSoundRecipes(e.assetsDir);
    if (auto* m = e.GetModule<AudioSystem>()) return *m;
    // The system starts on the null device because the SDL one needs sys.mixer(), which exists
    // only once the module does.
    auto& sys = e.AddModule<AudioSystem>(e, std::make_unique<NullAudioDevice>());
    if (!headless) {
        std::string error;
        if (auto dev = OpenSdlAudioDevice(sys.mixer(), error))
            sys.SetDevice(std::move(dev));
        else
            engine::LogWarning("no sound device (" + error + "): sound is mixed silently");
    }
    return sys;
}

}  // namespace audio
