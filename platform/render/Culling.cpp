/*
 * Decides what can be left undrawn and how finely to draw the rest. Mesh vertices become a local
 * box, which is moved to world space and tested against six planes taken from a view-projection
 * matrix. Separately, an on-screen size in pixels, together with the previous choice, selects a
 * level of detail. Nothing is stored between calls, so the caller must keep the previous detail.
 */
#include "Culling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

using engine::Vec3;

Bounds Bounds::Of(const std::vector<float>& v, int stride) {
    // Too little data gives a box of zero size at the origin.
    if (v.size() < 3 || stride < 3) return {};
    float inf = std::numeric_limits<float>::infinity();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    // Testing i + 2 leaves out an incomplete vertex at the end. A NaN coordinate is skipped, since
    // std::min and std::max keep their first argument when the comparison fails.
    for (std::size_t i = 0; i + 2 < v.size(); i += static_cast<std::size_t>(stride)) {
        lo = {std::min(lo.x, v[i]), std::min(lo.y, v[i + 1]), std::min(lo.z, v[i + 2])};
        hi = {std::max(hi.x, v[i]), std::max(hi.y, v[i + 1]), std::max(hi.z, v[i + 2])};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Bounds::Transformed(const engine::Mat4& model) const {
    const float* m = model.m;  // column-major
    Vec3 c{m[0] * centre.x + m[4] * centre.y + m[8] * centre.z + m[12],
           m[1] * centre.x + m[5] * centre.y + m[9] * centre.z + m[13],
           m[2] * centre.x + m[6] * centre.y + m[10] * centre.z + m[14]};
    // Each world half size is the sum of the local ones along the absolute matrix row.
    Vec3 e{std::fabs(m[0]) * extents.x + std::fabs(m[4]) * extents.y + std::fabs(m[8]) * extents.z,
           std::fabs(m[1]) * extents.x + std::fabs(m[5]) * extents.y + std::fabs(m[9]) * extents.z,
           std::fabs(m[2]) * extents.x + std::fabs(m[6]) * extents.y + std::fabs(m[10]) * extents.z};
    // The matrix must be affine, as its bottom row is ignored. The box can be looser than the
    // mesh: a unit half-size cube turned 45° about z gets x and y extents of about 1.41.
    return {c, e};
}

float Bounds::DistanceTo(Vec3 p) const {
    Vec3 d{std::max(std::fabs(p.x - centre.x) - extents.x, 0.0f), std::max(std::fabs(p.y - centre.y) - extents.y, 0.0f),
           std::max(std::fabs(p.z - centre.z) - extents.z, 0.0f)};
    return d.magnitude();
}

Frustum::Frustum(const engine::Mat4& vp) {
    const float* m = vp.m;
    auto row = [m](int r, float out[4]) {
        for (int c = 0; c < 4; ++c) out[c] = m[c * 4 + r];
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    for (int c = 0; c < 4; ++c) {
        // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are the left and right
        // planes; y and z follow alike. The planes are not normalised, which is enough for a sign
        // test but gives no distances in metres.
        planes_[0][c] = r3[c] + r0[c];
        planes_[1][c] = r3[c] - r0[c];
        planes_[2][c] = r3[c] + r1[c];
        planes_[3][c] = r3[c] - r1[c];
        planes_[4][c] = r3[c] + r2[c];
        planes_[5][c] = r3[c] - r2[c];
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        float d = p[0] * b.centre.x + p[1] * b.centre.y + p[2] * b.centre.z + p[3];
        // The box's reach along the plane's normal, so d + r belongs to its most inward corner.
        // For plane (1,0,0,0), centre x = -3 and extent 2 give -3 + 2 = -1: wholly outside.
        float r = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

float ProjectedPixels(float size, float distance, float tanHalfFov, float viewPixels) {
    // Written as negated comparisons so that NaN is caught too. Size 2 at distance 10 with tangent
    // 0.5 in a 1000 pixel view gives 2 / 5 * 500 = 200.
    if (!(size > 0) || !(viewPixels > 0) || !(tanHalfFov > 0)) return 0;
    if (!(distance > 1e-3f)) return std::numeric_limits<float>::infinity();
    return size / (distance * tanHalfFov) * (viewPixels * 0.5f);
}

Detail ChooseDetail(float pixels, Detail previous, bool mayHide, const DetailThresholds& t) {
    // Comparisons with NaN fail, which would otherwise drop a Full thing to Coarse.
    if (std::isnan(pixels)) return previous;
    // The Hidden case below does not look at mayHide, so a thing that may no longer hide has to
    // leave that state first.
    if (!mayHide && previous == Detail::Hidden) previous = Detail::Coarse;
    // Each step needs the far side of its band: a Full thing turns Coarse only below coarseBelow,
    // a Coarse one Full only above fullAbove, and likewise for leaving out and showing again.
    switch (previous) {
        case Detail::Full:
            if (pixels >= t.coarseBelow) return Detail::Full;
            // A large drop skips Coarse: with the default thresholds, Full at 1 pixel goes
            // straight to Hidden, while 40 pixels leaves both Full and Coarse as they were.
            return mayHide && pixels < t.hiddenBelow ? Detail::Hidden : Detail::Coarse;
        case Detail::Coarse:
            if (pixels > t.fullAbove) return Detail::Full;
            return mayHide && pixels < t.hiddenBelow ? Detail::Hidden : Detail::Coarse;
        case Detail::Hidden:
            if (pixels > t.fullAbove) return Detail::Full;
            return pixels > t.shownAbove ? Detail::Coarse : Detail::Hidden;
    }
    return previous;
}

}  // namespace render
