#include "ClipLibrary.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace audio {

std::mutex& ClipLibrary::Mutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, AudioClipRef>& ClipLibrary::Clips() {
    static std::unordered_map<std::string, AudioClipRef> clips;
    return clips;
}

void ClipLibrary::Register(AudioClipRef clip) {
    if (!clip) return;
    std::lock_guard lock(Mutex());
    Clips()[clip->name()] = std::move(clip);
}

AudioClipRef ClipLibrary::Register(const ClipRecipe& recipe) {
    auto clip = std::make_shared<const AudioClip>(Synthesize(recipe));
    Register(clip);
    return clip;
}

AudioClipRef ClipLibrary::Find(const std::string& name) {
    std::lock_guard lock(Mutex());
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> out;
    {
        std::lock_guard lock(Mutex());
        for (auto& [n, c] : Clips()) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ClipLibrary::Clear() {
    std::lock_guard lock(Mutex());
    Clips().clear();
}

namespace {

ClipLayer Tone(Wave w, float f, float fEnd, float gain, float start = 0, float length = 0) {
    return ClipLayer{w, f, fEnd, gain, start, length};
}
Envelope Env(float a, float d, float s, float r) { return Envelope{a, d, s, r}; }
ClipRecipe Recipe(const char* name, float duration, Envelope e, std::vector<ClipLayer> layers, float gain = 0.8f,
                  unsigned seed = 1) {
    return ClipRecipe{name, duration, gain, e, std::move(layers), seed};
}

std::vector<ClipRecipe> MakeBuiltins() {
    using enum Wave;
    return {
        Recipe("Click", 0.06f, Env(0.001f, 0.04f, 0, 0.01f), {Tone(Sine, 1800, 900, 0.7f), Tone(Noise, 0, 0, 0.2f, 0, 0.01f)}),
        Recipe("Success", 0.9f, Env(0.01f, 0.2f, 0.6f, 0.3f),
               {Tone(Triangle, 523, 0, 0.5f, 0, 0.25f), Tone(Triangle, 659, 0, 0.5f, 0.2f, 0.25f),
                Tone(Triangle, 784, 0, 0.6f, 0.4f, 0.5f)}),
        Recipe("Fail", 1.0f, Env(0.01f, 0.3f, 0.5f, 0.4f), {Tone(Saw, 330, 160, 0.4f), Tone(Square, 165, 80, 0.2f)}),
        Recipe("Coin", 0.3f, Env(0.002f, 0.1f, 0.4f, 0.1f), {Tone(Square, 988, 0, 0.3f, 0, 0.08f), Tone(Square, 1319, 0, 0.3f, 0.08f)}),
        Recipe("Reward", 0.7f, Env(0.005f, 0.2f, 0.5f, 0.2f),
               {Tone(Sine, 784, 1568, 0.5f), Tone(Triangle, 1175, 0, 0.3f, 0.3f)}),
        Recipe("Notify", 0.35f, Env(0.005f, 0.1f, 0.5f, 0.15f), {Tone(Sine, 880, 0, 0.5f, 0, 0.15f), Tone(Sine, 1320, 0, 0.5f, 0.15f)}),
        Recipe("Shot", 0.35f, Env(0.001f, 0.08f, 0.3f, 0.2f), {Tone(Noise, 0, 0, 0.9f), Tone(Sine, 180, 50, 0.6f)}, 0.9f, 11),
        Recipe("RifleShot", 0.5f, Env(0.001f, 0.06f, 0.35f, 0.35f), {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 140, 40, 0.7f)}, 0.9f, 12),
        Recipe("ShotgunShot", 0.7f, Env(0.001f, 0.1f, 0.4f, 0.45f), {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 90, 30, 0.8f)}, 1.0f, 13),
        Recipe("SniperShot", 0.9f, Env(0.001f, 0.05f, 0.3f, 0.7f),
               {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 220, 35, 0.8f), Tone(Noise, 0, 0, 0.3f, 0.2f, 0.6f)}, 1.0f, 14),
        Recipe("Reload", 0.45f, Env(0.001f, 0.03f, 0.2f, 0.05f),
               {Tone(Square, 400, 300, 0.3f, 0, 0.05f), Tone(Noise, 0, 0, 0.4f, 0.2f, 0.04f), Tone(Square, 600, 500, 0.3f, 0.35f, 0.06f)}, 0.7f, 15),
        Recipe("Empty", 0.08f, Env(0.001f, 0.03f, 0, 0.02f), {Tone(Square, 1200, 800, 0.3f)}),
        Recipe("Footstep", 0.12f, Env(0.002f, 0.05f, 0.1f, 0.05f), {Tone(Noise, 0, 0, 0.5f), Tone(Sine, 90, 60, 0.4f)}, 0.6f, 16),
        Recipe("Impact", 0.2f, Env(0.001f, 0.05f, 0.2f, 0.1f), {Tone(Noise, 0, 0, 0.7f), Tone(Sine, 120, 60, 0.4f)}, 0.8f, 17),
        Recipe("ImpactMetal", 0.4f, Env(0.001f, 0.05f, 0.4f, 0.3f),
               {Tone(Sine, 2400, 2300, 0.4f), Tone(Sine, 3700, 0, 0.2f), Tone(Noise, 0, 0, 0.3f, 0, 0.03f)}, 0.7f, 18),
        Recipe("ImpactWood", 0.2f, Env(0.001f, 0.06f, 0.2f, 0.1f), {Tone(Triangle, 300, 200, 0.5f), Tone(Noise, 0, 0, 0.4f, 0, 0.05f)}, 0.8f, 19),
        Recipe("ImpactGlass", 0.5f, Env(0.001f, 0.1f, 0.3f, 0.35f),
               {Tone(Noise, 0, 0, 0.5f), Tone(Sine, 4200, 3800, 0.3f), Tone(Sine, 5600, 0, 0.2f, 0.05f)}, 0.7f, 20),
        Recipe("ImpactWater", 0.4f, Env(0.005f, 0.15f, 0.3f, 0.2f), {Tone(Noise, 0, 0, 0.6f), Tone(Sine, 600, 200, 0.3f)}, 0.6f, 21),
        Recipe("Explosion", 1.5f, Env(0.002f, 0.3f, 0.4f, 1.0f), {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 70, 25, 0.9f)}, 1.0f, 22),
        Recipe("Hurt", 0.3f, Env(0.005f, 0.1f, 0.4f, 0.15f), {Tone(Saw, 260, 180, 0.5f), Tone(Noise, 0, 0, 0.2f)}, 0.7f, 23),
        Recipe("Death", 0.8f, Env(0.01f, 0.2f, 0.5f, 0.4f), {Tone(Saw, 220, 90, 0.5f), Tone(Sine, 110, 50, 0.4f)}, 0.7f, 24),
        Recipe("Alert", 0.4f, Env(0.005f, 0.1f, 0.6f, 0.1f), {Tone(Square, 660, 0, 0.3f, 0, 0.18f), Tone(Square, 880, 0, 0.3f, 0.2f)}),
        Recipe("Taunt", 0.5f, Env(0.02f, 0.1f, 0.6f, 0.2f), {Tone(Saw, 180, 240, 0.4f), Tone(Saw, 183, 245, 0.3f)}, 0.6f),
        Recipe("Shutter", 0.15f, Env(0.001f, 0.02f, 0.3f, 0.05f),
               {Tone(Noise, 0, 0, 0.6f, 0, 0.03f), Tone(Noise, 0, 0, 0.5f, 0.08f, 0.04f)}, 0.7f, 25),
    };
}

}  // namespace

const std::vector<ClipRecipe>& ClipLibrary::BuiltinRecipes() {
    static const std::vector<ClipRecipe> recipes = MakeBuiltins();
    return recipes;
}

void ClipLibrary::RegisterBuiltins() {
    for (const auto& r : BuiltinRecipes())
        if (!Has(r.name)) Register(r);
}

int ClipLibrary::LoadRecipeFile(const std::string& path) {
    std::string error;
    auto j = engine::ReadJsonFile(path, error);
    if (!j) {
        engine::LogError("sound recipes " + path + ": " + error);
        return 0;
    }
    if (!j->is_object() || !j->contains("clips") || !(*j)["clips"].is_array()) {
        engine::LogError("sound recipes " + path + ": expected { \"clips\": [ ... ] }");
        return 0;
    }
    int loaded = 0;
    const auto& clips = (*j)["clips"];
    for (std::size_t i = 0; i < clips.size(); ++i) {
        auto recipe = ParseRecipe(clips[i], error);
        if (!recipe) {
            engine::LogError("sound recipes " + path + ": clip " + std::to_string(i) + ": " + error);
            continue;
        }
        Register(*recipe);
        ++loaded;
    }
    return loaded;
}

}  // namespace audio
