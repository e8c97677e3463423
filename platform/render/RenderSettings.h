#pragma once
// Scene-wide look: sky, ambient light and fog, read from the scene file's
//   "settings": { "render": { "skyColor": [r,g,b], "horizonColor": [r,g,b], "ambient": [r,g,b],
//                             "fogColor": [r,g,b], "fogStart": 40, "fogEnd": 300, "fog": true,
//                             "clouds": 0.8, "haze": 0.3, "timeOfDay": "day" } }
// Missing keys keep their defaults; a key of the wrong kind is logged and keeps its default.
//
// Time of day: "day" is the scene's own colours; "evening" and "overcast" are whole looks of their
// own (sky, horizon, ambient, fog, clouds and the sun's height, colour and strength), so one scene
// can be shown at several times. A TimeOfDay component on an active object (a quest's zone) puts
// its look in place of the scene's.
//
// Greybox colours (colliders drawn without a mesh) are the scene's too:
//   "greybox": { "rules": [ { "tags": ["Flesh"], "names": ["Ground"], "parentTags": ["Enemy"],
//                             "color": [r,g,b] }, ... ],
//                "largeStatic": [r,g,b], "other": [r,g,b] }
// The first rule that matches wins: the object's tag is one of "tags", its name contains one of
// "names", or an ancestor's tag is one of "parentTags". Failing every rule, a solid box over 8 m
// with no rigidbody takes "largeStatic" and anything else "other".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct GreyboxRule {
    std::vector<std::string> tags;
    std::vector<std::string> names;  // parts of the object's name
    std::vector<std::string> parentTags;
    engine::Color color{0.62f, 0.62f, 0.64f, 1};
};

struct GreyboxPalette {
    std::vector<GreyboxRule> rules;
    engine::Color largeStatic{0.58f, 0.52f, 0.43f, 1};
    engine::Color other{0.62f, 0.62f, 0.64f, 1};
};

struct RenderSettings {
    engine::Color skyColor{0.36f, 0.56f, 0.82f, 1};      // straight up
    engine::Color horizonColor{0.74f, 0.82f, 0.88f, 1};  // at the horizon and below
    engine::Color ambient{0.42f, 0.45f, 0.50f, 1};
    float clouds = 0.8f;  // how much of the sky the clouds cover at most, 0 .. 1 (0: clear)
    bool fog = true;
    engine::Color fogColor{0.74f, 0.82f, 0.88f, 1};
    float fogStart = 110;
    float fogEnd = 430;
    // Haze that builds up from the eye, thicker low down: at most `haze` of the fog's colour,
    // half of it by `hazeDistance` metres, falling off by half every `hazeHeight` metres above y = 0.
    float haze = 0.3f;
    float hazeDistance = 350;
    float hazeHeight = 45;
    engine::Color cloudColor{1, 1, 1, 1};  // the clouds' lit side
    float exposure = 1.05f;                // light into the tone curve
    std::string timeOfDay = "day";
    // Set by a time of day: the sun's height over the horizon (degrees; its bearing stays the
    // scene's), colour and strength in place of the scene's sun. Negative height: the scene's.
    float sunElevation = -1;
    engine::Color sunColor{1, 1, 1, 1};
    float sunIntensity = -1;
    GreyboxPalette greybox;

    // From the engine's scene settings (the whole "settings" object, or null).
    static RenderSettings FromScene(const nlohmann::json& sceneSettings);
};

// "day", "evening", "overcast".
bool IsTimeOfDay(const std::string& name);
// `base` shown at the time named (an unknown name is logged by the caller and shows `base`).
RenderSettings AtTimeOfDay(const RenderSettings& base, const std::string& name);

}  // namespace render
