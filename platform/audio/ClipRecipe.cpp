/*
 * Turns a JSON recipe into a checked ClipRecipe, and a ClipRecipe into samples. ParseRecipe is
 * strict: the first unknown field, wrong type or out-of-range value ends it with a message in
 * error and no recipe, while omitted optional fields keep the struct defaults. Synthesize sums the
 * layers into one buffer, then shapes the sum with a single envelope, applies the recipe's gain
 * and limits it to [-1, 1].
 */
#include "ClipRecipe.h"

#include <cmath>
#include <cstdint>

namespace audio {

// Rises to 1 over attack, falls to sustain over decay, then holds; the release fades whatever
// level that gives. With attack 0.01, decay 0.2, sustain 0.6, release 0.3 and duration 0.9, t =
// 0.11 gives 1 - 0.4 * 0.5 = 0.8, and t = 0.75 gives 0.6 * 0.5 = 0.3.
float Envelope::LevelAt(float t, float duration) const {
    if (t < 0 || t > duration) return 0;
    float level;
    if (attack > 0 && t < attack)
        level = t / attack;
    else if (decay > 0 && t < attack + decay)
        level = 1 - (1 - sustain) * ((t - attack) / decay);
    else
        level = sustain;
    // A factor rather than a stage of its own, so a clip too short for its attack and decay still
    // fades to zero.
    if (release > 0 && t > duration - release) level *= std::max(0.0f, (duration - t) / release);
    return level;
}

namespace {

using nlohmann::json;

// A missing key counts as success and leaves the default in `into`; a bad value leaves it
// untouched too and fills error.
bool ReadNumber(const json& j, const char* key, float lo, float hi, float& into, std::string& error) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    // The type is tested first because get<float> throws on a non-number. The negated range test
    // also refuses NaN, for which both comparisons are false.
    if (!v.is_number() || !(v.get<float>() >= lo && v.get<float>() <= hi)) {
        error = std::string("\"") + key + "\" must be a number in [" + std::to_string(lo) + ", " + std::to_string(hi) +
                "], got " + v.dump();
        return false;
    }
    into = v.get<float>();
    return true;
}

// Refusing unknown keys makes a misspelt field an error instead of a silent default.
bool OnlyKeys(const json& j, std::initializer_list<const char*> keys, const char* what, std::string& error) {
    for (auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* key : keys) known = known || k == key;
        if (!known) {
            error = std::string(what) + " has no field '" + k + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ClipRecipe> ParseRecipe(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a recipe must be an object";
        return std::nullopt;
    }
    if (!OnlyKeys(j, {"name", "duration", "gain", "envelope", "layers", "seed"}, "recipe", error)) return std::nullopt;
    ClipRecipe r;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = "a recipe needs a \"name\"";
        return std::nullopt;
    }
    r.name = j["name"].get<std::string>();
    if (!ReadNumber(j, "duration", 0.001f, 10, r.duration, error) || !ReadNumber(j, "gain", 0, 4, r.gain, error))
        return std::nullopt;
    if (j.contains("seed")) {
        // Refuses -1 and also 1.5 or 1.0, which JSON parsing stores as floating point.
        if (!j["seed"].is_number_unsigned()) {
            error = "\"seed\" must be a non-negative integer";
            return std::nullopt;
        }
        r.seed = j["seed"].get<unsigned>();
    }
    if (j.contains("envelope")) {
        const json& e = j["envelope"];
        if (!e.is_object()) {
            error = "\"envelope\" must be an object";
            return std::nullopt;
        }
        if (!OnlyKeys(e, {"attack", "decay", "sustain", "release"}, "envelope", error) ||
            !ReadNumber(e, "attack", 0, 10, r.envelope.attack, error) ||
            !ReadNumber(e, "decay", 0, 10, r.envelope.decay, error) ||
            !ReadNumber(e, "sustain", 0, 1, r.envelope.sustain, error) ||
            !ReadNumber(e, "release", 0, 10, r.envelope.release, error))
            return std::nullopt;
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty() || j["layers"].size() > 16) {
        error = "a recipe needs \"layers\": an array of 1 to 16 layers";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < j["layers"].size(); ++i) {
        const json& l = j["layers"][i];
        std::string where = "layer " + std::to_string(i) + ": ";
        if (!l.is_object()) {
            error = where + "must be an object";
            return std::nullopt;
        }
        ClipLayer layer;
        if (!OnlyKeys(l, {"wave", "frequency", "frequencyEnd", "gain", "start", "length"}, "layer", error)) {
            // The index counts from 0, so a bad field in the second layer reads "layer 1: layer
            // has no field ...".
            error = where + error;
            return std::nullopt;
        }
        if (l.contains("wave")) {
            static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                  {"square", Wave::Square},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"saw", Wave::Saw},
                                                                  {"noise", Wave::Noise}};
            bool found = false;
            for (auto& [n, w] : kWaves)
                if (l["wave"].is_string() && l["wave"].get<std::string>() == n) {
                    layer.wave = w;
                    found = true;
                }
            // A wave that is not a string matches nothing in the loop and ends up here as well.
            if (!found) {
                error = where + "unknown wave " + l["wave"].dump() + " (sine, square, triangle, saw or noise)";
                return std::nullopt;
            }
        }
        if (!ReadNumber(l, "frequency", 0, 20000, layer.frequency, error) ||
            !ReadNumber(l, "frequencyEnd", 0, 20000, layer.frequencyEnd, error) ||
            !ReadNumber(l, "gain", 0, 4, layer.gain, error) || !ReadNumber(l, "start", 0, 10, layer.start, error) ||
            !ReadNumber(l, "length", 0, 10, layer.length, error)) {
            error = where + error;
            return std::nullopt;
        }
        r.layers.push_back(layer);
    }
    return r;
}

AudioClip Synthesize(const ClipRecipe& recipe, int sampleRate) {
    if (sampleRate <= 0) sampleRate = 44100;
    // Recipes built in code do not pass through ParseRecipe's range checks, so the length is
    // limited again. A 0.06 s clip at 44100 Hz gets 2646 samples.
    const float duration = std::clamp(recipe.duration, 0.001f, 10.0f);
    const auto n = static_cast<std::size_t>(std::lround(duration * static_cast<float>(sampleRate)));
    std::vector<float> out(n, 0.0f);
    const double dt = 1.0 / sampleRate;
    // Seeded from the recipe alone, so the same recipe gives the same noise each time. The state
    // runs on from layer to layer, so two noise layers in one clip do not repeat each other.
    std::uint32_t noise = recipe.seed * 2654435761u + 1u;
    for (const ClipLayer& l : recipe.layers) {
        const double start = l.start;
        // Length 0 means the rest of the clip; a layer that starts at or after the end then has
        // nothing left and is skipped.
        const double length = l.length > 0 ? l.length : duration - l.start;
        if (length <= 0) continue;
        double phase = 0;  // in cycles
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) * dt - start;
            if (t < 0 || t > length) continue;
            double u = t / length;
            // A linear sweep over the layer: 1800 to 900 passes 1350 halfway.
            double f = l.frequencyEnd > 0 ? l.frequency + (l.frequencyEnd - l.frequency) * u : l.frequency;
            // Phase is accumulated step by step, not computed as f * t, so the wave stays
            // continuous while f changes. Wrapping it into [0, 1) is what the shapes below rely
            // on.
            phase += f * dt;
            phase -= std::floor(phase);
            double v = 0;
            switch (l.wave) {
                case Wave::Sine:
                    v = std::sin(2 * 3.14159265358979323846 * phase);
                    break;
                case Wave::Square:
                    v = phase < 0.5 ? 1 : -1;
                    break;
                case Wave::Triangle:
                    // Runs from 1 at phase 0 through 0 at 0.25 to -1 at 0.5, and back up.
                    v = 4 * std::fabs(phase - 0.5) - 1;
                    break;
                case Wave::Saw:
                    v = 2 * phase - 1;
                    break;
                case Wave::Noise:
                    noise = noise * 1664525u + 1013904223u;
                    // The upper 24 bits divided by 2^23 lie in [0, 2), so the result lies in [-1,
                    // 1).
                    v = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                    break;
            }
            out[i] += static_cast<float>(v * l.gain);
        }
    }
    // The envelope ends on the last sample, so a released clip stops on silence rather than a click.
    const double last = n > 1 ? static_cast<double>(n - 1) * dt : duration;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) * dt;
        float level = recipe.envelope.LevelAt(static_cast<float>(t), static_cast<float>(last));
        // With a single sample `last` is the whole duration and the level at t = 0 can be above
        // zero, so the final sample is forced to silence.
        if (i + 1 == n && recipe.envelope.release > 0) level = 0;
        // Limited only here, after envelope and gain, so layers may add up beyond 1 on the way.
        out[i] = std::clamp(out[i] * level * recipe.gain, -1.0f, 1.0f);
    }
    return AudioClip(recipe.name, sampleRate, std::move(out));
}

}  // namespace audio
