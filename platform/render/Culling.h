#pragma once
// What a camera or the sun's shadow map can skip before anything is sent to the GPU: boxes around
// each drawn mesh, tested against the planes of a view-projection and against the fog's end.
#include <cstdint>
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

// How much of a model to draw, by the size it shows at on screen.
enum class Detail : std::uint8_t { Full, Coarse, Hidden };

// Thresholds in pixels of the 3D view. Each boundary has a band, so a thing standing near one (or
// a person walking to and fro across it) does not flicker between two builds.
struct DetailThresholds {
    float coarseBelow = 36, fullAbove = 44;       // Full <-> Coarse
    float hiddenBelow = 1.5f, shownAbove = 2.5f;  // Coarse <-> Hidden, for what may be left out
};

// Pixels that `size` metres at `distance` metres cover in a view `viewPixels` tall with a vertical
// field of view whose half-angle tangent is `tanHalfFov`. A distance of 0 (the eye inside the thing)
// is as large as it gets.
float ProjectedPixels(float size, float distance, float tanHalfFov, float viewPixels);

// The detail for a thing now `pixels` tall that had `previous`. `mayHide`: a prop that can be left out
// when it is a speck (a person never is: a target must stay in view at any range).
Detail ChooseDetail(float pixels, Detail previous, bool mayHide, const DetailThresholds& t = {});

}  // namespace render
