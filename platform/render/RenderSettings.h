#pragma once
// Scene-wide look: sky, ambient light and fog, read from the scene file's
//   "settings": { "render": { "skyColor": [r,g,b], "horizonColor": [r,g,b], "ambient": [r,g,b],
//                             "fogColor": [r,g,b], "fogStart": 40, "fogEnd": 300, "fog": true } }
// Missing keys keep their defaults; a key of the wrong kind is logged and keeps its default.
#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace render {

struct RenderSettings {
    engine::Color skyColor{0.36f, 0.56f, 0.82f, 1};      // straight up
    engine::Color horizonColor{0.74f, 0.82f, 0.88f, 1};  // at the horizon and below
    engine::Color ambient{0.42f, 0.45f, 0.50f, 1};
    bool fog = true;
    engine::Color fogColor{0.74f, 0.82f, 0.88f, 1};
    float fogStart = 110;
    float fogEnd = 430;

    // From the engine's scene settings (the whole "settings" object, or null).
    static RenderSettings FromScene(const nlohmann::json& sceneSettings);
};

}  // namespace render
