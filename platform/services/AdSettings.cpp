/*
 * Builds the ad settings in layers: built-in defaults, then the JSON file in the data folder, then
 * environment variables, so the later source wins for each value. One table ties a variable name
 * and a JSON key to a settings member, and both sources share the same range checks. A rejected
 * value is logged and leaves the one from the earlier layer in place.
 */
#include "platform/services/AdSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"

namespace services {

namespace {

// Stream formatting keeps limits short in messages: 60 prints as "60", where std::to_string would
// give "60.000000".
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool ReadNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        // The whole text must be used, so "0.5s" fails, and so do "inf" and "nan", which stod
        // accepts. Text that is no number or is out of range throws and ends in the catch; `out`
        // changes only on success.
        if (used != text.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Checks a number against its range and stores it; logs and keeps the old value otherwise.
void SetNumber(double& field, double v, double lo, double hi, const std::string& name, const std::string& source) {
    if (std::isfinite(v) && v >= lo && v <= hi)
        field = v;
    else
        engine::LogError("Ad settings (" + source + "): " + name + " must be a number from " + Number(lo) + " to " +
                         Number(hi));
}

void SetSeed(std::uint64_t& field, double v, const std::string& source) {
    // The upper limit lies below 2^53, so each whole number in the range is exact as a double and
    // the cast loses nothing.
    if (std::isfinite(v) && v >= 0 && v <= 9.0e15 && v == std::floor(v))
        field = static_cast<std::uint64_t>(v);
    else
        engine::LogError("Ad settings (" + source + "): seed must be a whole number from 0");
}

// Each row sets exactly one of `text`, `number` or `seed`. The seed has a flag of its own because
// it is an integer member, which a pointer to a double member cannot reach.
struct Entry {
    const char* env;
    const char* key;
    std::string AdSettings::*text = nullptr;
    double AdSettings::*number = nullptr;
    double lo = 0, hi = 0;
    bool seed = false;
};

const Entry kEntries[] = {
    {"LONGSHOT_AD_APP_ID", "applicationId", &AdSettings::applicationId},
    {"LONGSHOT_AD_BANNER_ID", "banner", &AdSettings::bannerId},
    {"LONGSHOT_AD_RECTANGLE_ID", "rectangle", &AdSettings::rectangleId},
    {"LONGSHOT_AD_INTERSTITIAL_ID", "interstitial", &AdSettings::interstitialId},
    {"LONGSHOT_AD_REWARDED_ID", "rewardedVideo", &AdSettings::rewardedVideoId},
    {"LONGSHOT_AD_FILL_RATE", "fillRate", nullptr, &AdSettings::fillRate, 0, 1},
    {"LONGSHOT_AD_LATENCY", "latency", nullptr, &AdSettings::latency, 0, 60},
    {"LONGSHOT_AD_VIDEO_SECONDS", "videoSeconds", nullptr, &AdSettings::videoSeconds, 0, 120},
    {"LONGSHOT_AD_SEED", "seed", nullptr, nullptr, 0, 0, true},
};

// A row that is not the seed must have `number` set, since it is dereferenced unchecked.
void ApplyNumber(AdSettings& s, const Entry& e, double v, const std::string& source) {
    if (e.seed)
        SetSeed(s.seed, v, source);
    else
        SetNumber(s.*e.number, v, e.lo, e.hi, e.key, source);
}

}  // namespace

bool AdSettings::ApplyJson(AdSettings& into, const std::string& text, const std::string& source) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::LogError("Ad settings (" + source + "): not a JSON object; ignored");
        return false;
    }
    for (const Entry& e : kEntries) {
        // Driven by the table, so unknown keys in the file are ignored without a message.
        auto it = j.find(e.key);
        if (it == j.end()) continue;
        if (e.text) {
            if (it->is_string())
                into.*e.text = it->get<std::string>();
            else
                engine::LogError("Ad settings (" + source + "): " + e.key + " must be a string");
        } else if (it->is_number()) {
            ApplyNumber(into, e, it->get<double>(), source);
        } else {
            engine::LogError("Ad settings (" + source + "): " + e.key + " must be a number");
        }
    }
    // True means the text was an object, even if some of its values were rejected.
    return true;
}

AdSettings AdSettings::Load(const std::string& dataDir) {
    AdSettings s;
    if (!dataDir.empty()) {
        std::string path = dataDir + "/ads.json";
        std::ifstream in(path);
        // A missing file is not an error and logs nothing.
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            ApplyJson(s, text.str(), path);
        }
    }
    for (const Entry& e : kEntries) {
        const char* v = std::getenv(e.env);
        if (!v) continue;
        if (e.text) {
            // A variable that is set but empty still replaces the text, clearing an id from the
            // file; an empty number is rejected instead.
            s.*e.text = v;
            continue;
        }
        double number = 0;
        // With fillRate 0.5 in the file and 2 in the variable, the range check fails and 0.5
        // stays.
        if (ReadNumber(v, number))
            ApplyNumber(s, e, number, e.env);
        else
            engine::LogError(std::string("Ad settings (") + e.env + "): not a number");
    }
    return s;
}

}  // namespace services
