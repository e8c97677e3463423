#pragma once
// What the effects ask the scene pass to draw: camera-facing particle sprites, streaks (tracers,
// sparks, falling drops) and quads lying on a surface (bullet marks), all unlit and blended after
// the see-through pass. Each carries a shape the effects shader draws in code (no textures), so
// nothing shows as a flat square. Components that have something to show implement FxSource; the
// GL renderer collects them for every camera it draws (the null renderer never asks, so nothing is
// built headless).
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// The sprite's shape, drawn by the effects shader over the quad's own coordinates.
enum class FxShape : unsigned char {
    Flat,     // the whole quad, one colour (debug lines)
    Puff,     // a soft, lumpy round cloud: dust, smoke, mist
    Spark,    // a hot line with a bright core, soft at the sides
    Chip,     // a small hard-edged shard: stone, plaster, wood, glass
    Droplet,  // a round drop with a lit rim: blood, water
    Glint,    // a four-pointed star: a glass or metal catch-light
    Hole,     // a bullet mark: a dark core in a ragged, softer ring
    Wake,     // a soft line, even along its length: the air behind a bullet
};

// "Puff", "Spark", ... as scenes write them; false (and `out` untouched) for an unknown name.
inline bool FxShapeFromName(std::string_view name, FxShape& out) {
    constexpr std::string_view kNames[] = {"Flat", "Puff", "Spark", "Chip", "Droplet", "Glint", "Hole", "Wake"};
    for (unsigned i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        if (kNames[i] == name) {
            out = static_cast<FxShape>(i);
            return true;
        }
    return false;
}

struct FxBatch {
    struct Billboard {
        engine::Vec3 position;
        float size = 0.1f;  // edge length, metres
        engine::Color color;
        FxShape shape = FxShape::Puff;
        bool additive = false;  // adds light (sparks, glints) instead of covering what is behind
        float angle = 0;        // radians about the view axis
    };
    struct Streak {
        engine::Vec3 from, to;
        float width = 0.02f;
        engine::Color color;
        FxShape shape = FxShape::Flat;
        bool additive = false;
    };
    struct Quad {
        engine::Vec3 center;
        engine::Vec3 right, up;  // half extents in world space
        engine::Color color;
        FxShape shape = FxShape::Hole;
    };
    // A short flash that lights what is near it (a muzzle's); the last source to set one wins.
    struct Light {
        engine::Vec3 position;
        engine::Vec3 color;  // linear light at its strongest
        float range = 0;     // metres it reaches; 0: none
    };
    std::vector<Billboard> billboards;
    std::vector<Streak> streaks;
    std::vector<Quad> quads;
    Light light;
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
