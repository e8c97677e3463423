/*
 * Turns the scene file's "render" object into a RenderSettings, and gives a second function that
 * lays a named time of day over such settings. Reading starts from the struct's defaults, and the
 * small readers overwrite a field only after its whole value has passed their checks, so a bad
 * value is logged and costs no more than itself. Checks that span several fields, such as the
 * fog's range, come after those fields are read. FromScene only stores the time's name; the
 * colours change when AtTimeOfDay is called.
 */
#include "RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace render {

namespace {

// Returns nothing, so the void readers can write "return BadKey(...)" to log and leave with their
// output untouched.
void BadKey(const std::string& key, const char* want, const nlohmann::json& got) {
    engine::LogError("Scene render settings: \"" + key + "\" should be " + want + ", got " + got.dump() +
                     "; keeping the default");
}

// All the numbers are checked before out is written, so a colour is never half replaced. Three
// numbers give an opaque colour: [0.2, 0.4, 0.6] is read with alpha 1.
void ReadColor(const nlohmann::json& s, const char* key, engine::Color& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    const auto& j = *it;
    bool ok = j.is_array() && (j.size() == 3 || j.size() == 4);
    for (std::size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number() && std::isfinite(j[i].get<double>());
    if (!ok) return BadKey(key, "[r, g, b] or [r, g, b, a] numbers", j);
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

void ReadFloat(const nlohmann::json& s, const char* key, float& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return BadKey(key, "a number", *it);
    out = it->get<float>();
}

// A missing key is fine and leaves out empty. False means the key is there but of the wrong kind,
// and the caller then drops the whole rule rather than match by what is left of it.
bool ReadStrings(const nlohmann::json& rule, const char* key, std::vector<std::string>& out, const std::string& where) {
    auto it = rule.find(key);
    if (it == rule.end()) return true;
    bool ok = it->is_array();
    for (std::size_t i = 0; ok && i < it->size(); ++i) ok = (*it)[i].is_string();
    if (!ok) {
        BadKey(where + "." + key, "an array of strings", *it);
        return false;
    }
    for (auto& v : *it) out.push_back(v.get<std::string>());
    return true;
}

// Faults are contained: a bad rule is skipped and the others still load. The rules keep the file's
// order, which matters because the first match wins.
void ReadGreybox(const nlohmann::json& g, GreyboxPalette& out) {
    if (!g.is_object()) return BadKey("greybox", "an object", g);
    ReadColor(g, "largeStatic", out.largeStatic);
    ReadColor(g, "other", out.other);
    auto rules = g.find("rules");
    if (rules == g.end()) return;
    if (!rules->is_array()) return BadKey("greybox.rules", "an array of rules", *rules);
    for (std::size_t i = 0; i < rules->size(); ++i) {
        const auto& r = (*rules)[i];
        std::string where = "greybox.rules[" + std::to_string(i) + "]";
        if (!r.is_object() || !r.contains("color")) {
            BadKey(where, "an object with a \"color\"", r);
            continue;
        }
        GreyboxRule rule;
        // A marker for "not read": ReadColor leaves its output alone on a bad value, so finding
        // the marker afterwards means the colour was refused.
        engine::Color unset{-1, -1, -1, -1};
        rule.color = unset;
        ReadColor(r, "color", rule.color);
        if (rule.color == unset) continue;  // logged by ReadColor
        // Stops at the first bad list, so a rule with several is logged once.
        if (!ReadStrings(r, "tags", rule.tags, where) || !ReadStrings(r, "names", rule.names, where) ||
            !ReadStrings(r, "parentTags", rule.parentTags, where))
            continue;
        out.rules.push_back(std::move(rule));
    }
}

}  // namespace

// Anything but an object, null included, gives the defaults without a log, as does an object with
// no "render".
RenderSettings RenderSettings::FromScene(const nlohmann::json& sceneSettings) {
    RenderSettings r;
    if (!sceneSettings.is_object()) return r;
    auto it = sceneSettings.find("render");
    if (it == sceneSettings.end()) return r;
    if (!it->is_object()) {
        engine::LogError("Scene render settings: \"render\" should be an object, got " + it->dump() +
                         "; using the defaults");
        return r;
    }
    const auto& s = *it;
    ReadColor(s, "skyColor", r.skyColor);
    ReadColor(s, "horizonColor", r.horizonColor);
    ReadColor(s, "ambient", r.ambient);
    ReadColor(s, "fogColor", r.fogColor);
    // Fog fades into the horizon unless told otherwise, so distant ground meets the sky.
    if (!s.contains("fogColor") && s.contains("horizonColor")) r.fogColor = r.horizonColor;
    ReadFloat(s, "fogStart", r.fogStart);
    ReadFloat(s, "fogEnd", r.fogEnd);
    ReadFloat(s, "clouds", r.clouds);
    ReadFloat(s, "haze", r.haze);
    // Written as a negated range so that a NaN, which fails every comparison, would be caught too.
    if (!(r.haze >= 0 && r.haze <= 1)) {
        engine::LogError("Scene render settings: haze (" + std::to_string(r.haze) + ") must be from 0 to 1; using 0.3");
        r.haze = 0.3f;
    }
    if (auto t = s.find("timeOfDay"); t != s.end()) {
        if (t->is_string() && IsTimeOfDay(t->get<std::string>()))
            r.timeOfDay = t->get<std::string>();
        else
            BadKey("timeOfDay", "\"day\", \"evening\" or \"overcast\"", *t);
    }
    if (!(r.clouds >= 0 && r.clouds <= 1)) {
        engine::LogError("Scene render settings: clouds (" + std::to_string(r.clouds) +
                         ") must be from 0 to 1; using 0.8");
        r.clouds = 0.8f;
    }
    if (auto f = s.find("fog"); f != s.end()) {
        if (f->is_boolean())
            r.fog = f->get<bool>();
        else
            BadKey("fog", "true or false", *f);
    }
    if (auto g = s.find("greybox"); g != s.end()) ReadGreybox(*g, r.greybox);
    // Compared after both are read, since one key alone can break the order: a fogStart of 500
    // with the default fogEnd of 430 turns the fog off. Equal values count as well, as they leave
    // no distance to fade over.
    if (r.fogEnd <= r.fogStart) {
        engine::LogError("Scene render settings: fogEnd (" + std::to_string(r.fogEnd) + ") must be beyond fogStart (" +
                         std::to_string(r.fogStart) + "); fog is off");
        r.fog = false;
    }
    return r;
}

// A new name has to be added here, in AtTimeOfDay and in FromScene's message about timeOfDay.
bool IsTimeOfDay(const std::string& name) { return name == "day" || name == "evening" || name == "overcast"; }

// Works on a copy. "day" and unknown names change only the stored name. Pass the scene's own
// settings and not an earlier result, because some values are scaled from base and would drift
// with each pass.
RenderSettings AtTimeOfDay(const RenderSettings& base, const std::string& name) {
    RenderSettings r = base;
    r.timeOfDay = name;
    if (name == "evening") {
        // A low, warm sun; the sky deepens overhead and glows at the horizon; long shadows.
        r.skyColor = {0.26f, 0.38f, 0.62f, 1};
        r.horizonColor = {0.92f, 0.71f, 0.56f, 1};
        r.fogColor = {0.86f, 0.70f, 0.60f, 1};
        r.ambient = {0.40f, 0.37f, 0.46f, 1};
        r.cloudColor = {1.0f, 0.72f, 0.52f, 1};
        r.clouds = std::min(base.clouds, 0.6f);
        r.sunElevation = 11;
        r.sunColor = {1.0f, 0.66f, 0.42f, 1};
        r.sunIntensity = 1.2f;
        // Scaled from the scene's own haze and capped at 1: the default 0.3 becomes 0.42.
        r.haze = std::min(1.0f, base.haze * 1.4f);
        r.exposure = base.exposure * 1.1f;
    } else if (name == "overcast") {
        // A grey lid of cloud: soft light from everywhere, a weak sun, the distance closing in.
        r.skyColor = {0.58f, 0.62f, 0.67f, 1};
        r.horizonColor = {0.76f, 0.78f, 0.80f, 1};
        r.fogColor = r.horizonColor;
        r.ambient = {0.66f, 0.67f, 0.70f, 1};
        r.cloudColor = {0.72f, 0.74f, 0.77f, 1};
        r.clouds = 1;
        r.sunElevation = 55;
        r.sunColor = {0.92f, 0.94f, 0.98f, 1};
        r.sunIntensity = 0.3f;
        r.fogStart = base.fogStart * 0.55f;
        // The default 110 and 430 become 60.5 and 344. Start and end shrink by different factors,
        // so the end is held at least 1 beyond the start: 300 and 100 give 165 and 166.
        r.fogEnd = std::max(r.fogStart + 1, base.fogEnd * 0.8f);
        r.haze = std::min(1.0f, base.haze * 1.6f);
    }
    return r;
}

}  // namespace render
