#pragma once
// Ambient occlusion baked per corner of each shape that stays put: where a wall meets the ground or
// another wall, under eaves and the overhang of a roof, at the foot of a tree, less of the sky's
// light gets in. The shader blends the eight corner values across the shape (lit.vert.glsl).
//
// Worked out once a shape has held still for a moment (the town as its scene is built, a crate
// once it has come to rest), from the boxes of the shapes around it and, for the lower corners, the
// ground under them; a shape that moves is drawn open (1 everywhere) until it settles again.
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Culling.h"
#include "platform/engine/Math.h"

namespace render {

using CornerLight = std::array<float, 8>;  // index: x + 2 y + 4 z, each 0 (-0.5) or 1 (+0.5)

// The corners of `model`'s unit box, lit by what stands around them: `others` (world boxes, the
// shape's own left out by the caller), and `groundBelow(p)`, the distance from p down to the
// ground (or more than a metre when there is none).
CornerLight CornerOcclusion(const engine::Mat4& model, const std::vector<const Bounds*>& others,
                            const std::function<float(engine::Vec3)>& groundBelow);

class OcclusionBake {
public:
    // Frames a shape must keep its matrix before its corners are worked out.
    static constexpr int kSettleFrames = 20;
    struct Shape {
        const void* source;
        const engine::Mat4* model;
        const Bounds* bounds;  // world box
        bool target;           // a primitive whose corners the shader can read
        bool occluder;         // counts against its neighbours (not terrain-sized meshes)
    };
    // Once a frame with every drawn shape; returns per shape its corners (open until settled).
    const std::vector<CornerLight>& Update(const std::vector<Shape>& shapes,
                                           const std::function<float(engine::Vec3)>& groundBelow);
    int bakedLastFrame() const { return bakedLastFrame_; }

private:
    struct Entry {
        engine::Mat4 model;
        int still = 0;
        bool baked = false;
        CornerLight light{};
        long long seen = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    std::vector<CornerLight> out_;
    long long frame_ = 0;
    int bakedLastFrame_ = 0;
};

}  // namespace render
