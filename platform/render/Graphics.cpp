/*
 * Works out the renderer's options afresh at each call from three process-wide values: the level,
 * a backdrop flag and a render scale override. The level's table comes first, the backdrop's
 * limits second and the override last, so a later step wins. Each value is a separate atomic, so
 * they are not read as one snapshot.
 */
#include "Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace render {

namespace {
std::atomic<int> gLevel{static_cast<int>(DefaultGraphicsLevel())};
std::atomic<float> gScaleOverride{0};
std::atomic<bool> gBackdrop{false};
}  // namespace

// Cases write only what differs from the struct's defaults; Medium's shadows and waves, for
// instance, come from the header.
GraphicsOptions OptionsFor(GraphicsLevel level) {
    GraphicsOptions o;
    switch (level) {
        case GraphicsLevel::Low:
            o.renderScale = 0.5f;
            o.shadows = false;
            o.waves = false;
            o.fogDistance = 0.85f;
            break;
        case GraphicsLevel::Medium:
            o.renderScale = 0.75f;
            break;
        case GraphicsLevel::High:
            o.renderScale = 1;
            o.softShadows = true;
            o.fxaa = true;
            break;
    }
    return o;
}

const char* GraphicsLevelName(GraphicsLevel level) {
    switch (level) {
        case GraphicsLevel::Low:
            return "Low";
        case GraphicsLevel::High:
            return "High";
        default:
            return "Medium";
    }
}

std::optional<GraphicsLevel> GraphicsLevelFromName(const std::string& name) {
    for (GraphicsLevel l : {GraphicsLevel::Low, GraphicsLevel::Medium, GraphicsLevel::High})
        if (name == GraphicsLevelName(l)) return l;
    return std::nullopt;
}

GraphicsLevel DefaultGraphicsLevel() {
#ifdef __EMSCRIPTEN__
    return GraphicsLevel::Low;
#else
    return GraphicsLevel::Medium;
#endif
}

void SetGraphicsLevel(GraphicsLevel level) { gLevel = static_cast<int>(level); }

GraphicsLevel CurrentGraphicsLevel() { return static_cast<GraphicsLevel>(gLevel.load()); }

void SetRenderScaleOverride(float scale) {
    // NaN, infinity, zero and negatives become 0, meaning no override; 0.1 is raised to 0.25 and 3
    // lowered to 1.
    gScaleOverride = std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.25f, 1.0f) : 0.0f;
}

void SetBackdropLimit(bool on) { gBackdrop = on; }

GraphicsOptions CurrentGraphicsOptions() {
    GraphicsOptions o = OptionsFor(CurrentGraphicsLevel());
    if (gBackdrop) {
        o.renderScale = std::min(o.renderScale, kBackdropScale);
        o.shadows = o.softShadows = o.fxaa = false;
    }
    // Applied after the backdrop's cap, so an override of 1 draws at full size even behind a menu.
    if (float s = gScaleOverride.load(); s > 0) o.renderScale = s;
    return o;
}

}  // namespace render
