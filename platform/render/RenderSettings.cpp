#include "RenderSettings.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace render {

namespace {

void BadKey(const std::string& key, const char* want, const nlohmann::json& got) {
    engine::LogError("Scene render settings: \"" + key + "\" should be " + want + ", got " + got.dump() +
                     "; keeping the default");
}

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
        engine::Color unset{-1, -1, -1, -1};
        rule.color = unset;
        ReadColor(r, "color", rule.color);
        if (rule.color == unset) continue;  // logged by ReadColor
        if (!ReadStrings(r, "tags", rule.tags, where) || !ReadStrings(r, "names", rule.names, where) ||
            !ReadStrings(r, "parentTags", rule.parentTags, where))
            continue;
        out.rules.push_back(std::move(rule));
    }
}

}  // namespace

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
    if (r.fogEnd <= r.fogStart) {
        engine::LogError("Scene render settings: fogEnd (" + std::to_string(r.fogEnd) + ") must be beyond fogStart (" +
                         std::to_string(r.fogStart) + "); fog is off");
        r.fog = false;
    }
    return r;
}

}  // namespace render
