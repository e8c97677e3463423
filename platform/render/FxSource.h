#pragma once
// What the effects ask the scene pass to draw: camera-facing particle quads, streaks (tracers) and
// quads lying on a surface (bullet marks), all unlit and blended after the see-through pass.
// Components that have something to show implement FxSource; the GL renderer collects them for
// every camera it draws (the null renderer never asks, so nothing is built headless).
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct FxBatch {
    struct Billboard {
        engine::Vec3 position;
        float size = 0.1f;  // edge length, metres
        engine::Color color;
    };
    struct Streak {
        engine::Vec3 from, to;
        float width = 0.02f;
        engine::Color color;
    };
    struct Quad {
        engine::Vec3 center;
        engine::Vec3 right, up;  // half extents in world space
        engine::Color color;
    };
    std::vector<Billboard> billboards;
    std::vector<Streak> streaks;
    std::vector<Quad> quads;
    int layer = 0;  // of the source being collected (cameras skip layers they do not draw)
    bool empty() const { return billboards.empty() && streaks.empty() && quads.empty(); }
};

class FxSource {
public:
    virtual ~FxSource() = default;
    // Appends what it shows this frame; called only for enabled components on active objects.
    virtual void CollectFx(FxBatch& batch) const = 0;
};

}  // namespace render
