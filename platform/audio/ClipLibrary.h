#pragma once
// The clips the game can play, by name. Filled at start-up: RegisterBuiltins() synthesises the
// built-in recipes, LoadRecipeFile() adds (or replaces) those of a recipe file. Scene files are
// read after, so their clip names resolve.
//
// Built-in clips: "Click", "Success", "Fail", "Coin", "Reward", "Notify", "Shot", "RifleShot",
// "ShotgunShot", "SniperShot", "Reload", "Empty", "Footstep", "Impact", "ImpactMetal", "ImpactWood",
// "ImpactGlass", "ImpactWater", "Explosion", "Hurt", "Death", "Alert", "Taunt", "Shutter".
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "AudioClip.h"
#include "ClipRecipe.h"

namespace audio {

class ClipLibrary {
public:
    static void Register(AudioClipRef clip);
    static AudioClipRef Register(const ClipRecipe& recipe);
    // nullptr when there is no clip of that name.
    static AudioClipRef Find(const std::string& name);
    static bool Has(const std::string& name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static void Clear();

    // Registers the built-in clips (once; later calls do nothing). They are synthesised on a worker
    // thread; Find() of one not made yet makes it at once.
    static void RegisterBuiltins();
    static const std::vector<ClipRecipe>& BuiltinRecipes();
    // Reads a recipe file; each bad recipe is logged with the file and skipped. Returns how many loaded.
    static int LoadRecipeFile(const std::string& path);

private:
    static std::mutex& Mutex();
    static std::unordered_map<std::string, AudioClipRef>& Clips();
};

}  // namespace audio
