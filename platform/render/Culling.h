#pragma once
// What a camera or the sun's shadow map can skip before anything is sent to the GPU: boxes around
// each drawn mesh, tested against the planes of a view-projection and against the fog's end.
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// An axis-aligned box by its centre and half sizes.
struct Bounds {
    engine::Vec3 centre{};
    engine::Vec3 extents{};
    static Bounds Of(const std::vector<float>& xyzStride, int stride);  // every stride-th float triple
    // The world box holding this local box moved by `model` (rotation and scale included).
    Bounds Transformed(const engine::Mat4& model) const;
    // Distance from `p` to the nearest point of the box (0 inside).
    float DistanceTo(engine::Vec3 p) const;
};

// The six planes of a view-projection (OpenGL clip space, depth -1 to 1), pointing inward.
class Frustum {
public:
    explicit Frustum(const engine::Mat4& viewProj);
    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& b) const;

private:
    float planes_[6][4];
};

}  // namespace render
