#include "Occlusion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float kReach = 2.2f;  // metres: what stands further off casts no occlusion
constexpr float kGroundReach = 1.0f;
constexpr float kFloor = 0.4f;  // the darkest a corner gets
constexpr float kCell = 4;      // the neighbour grid's cell
constexpr float kLocal = 3;     // metres: shapes up to this size take their corners' darkness whole

Vec3 ClosestPoint(const Bounds& b, Vec3 p) {
    return {std::clamp(p.x, b.centre.x - b.extents.x, b.centre.x + b.extents.x),
            std::clamp(p.y, b.centre.y - b.extents.y, b.centre.y + b.extents.y),
            std::clamp(p.z, b.centre.z - b.extents.z, b.centre.z + b.extents.z)};
}

bool SameMatrixBits(const Mat4& a, const Mat4& b) { return engine::SameBits(a.m, b.m); }

}  // namespace

CornerLight CornerOcclusion(const Mat4& model, const std::vector<const Bounds*>& others,
                            const std::function<float(Vec3)>& groundBelow) {
    CornerLight light{};
    const Vec3 centre = model.MultiplyPoint(Vec3{0, 0, 0});
    // The corners' values blend across the whole shape, so a big one (a house, a street) takes only
    // a little of its corners' darkness: otherwise a whole wall would dim for the sake of its foot.
    const float span =
        std::max({model.MultiplyVector(Vec3{1, 0, 0}).magnitude(), model.MultiplyVector(Vec3{0, 1, 0}).magnitude(),
                  model.MultiplyVector(Vec3{0, 0, 1}).magnitude()});
    const float strength = std::clamp(kLocal / std::max(span, 1e-3f), 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        const Vec3 p = model.MultiplyPoint(local);
        Vec3 out = p - centre;
        out = out.sqrMagnitude() > 1e-8f ? out.normalized() : Vec3{0, 1, 0};
        float occ = 0;
        for (const Bounds* b : others) {
            const Vec3 v = ClosestPoint(*b, p) - p;
            const float d = v.magnitude();
            if (d >= kReach) continue;
            // Touching or close: the nearer, and the more it lies on the corner's open side, the darker.
            const float facing = d > 1e-3f ? std::clamp(0.6f + 0.6f * Vec3::Dot(v * (1 / d), out), 0.0f, 1.0f) : 1.0f;
            const float near = 1 - d / kReach;
            // Small things (window panes, signs) shade their neighbours less than walls do.
            const float size = std::min(1.0f, std::max({b->extents.x, b->extents.y, b->extents.z}) * 1.4f);
            occ += 0.28f * near * near * facing * size;
        }
        if (local.y < 0 && groundBelow) {
            // The lower corners, by the ground under them (a wall's foot, a tree's trunk).
            const float h = groundBelow(p + out * 0.05f + Vec3{0, 0.05f, 0});
            if (h < kGroundReach) occ += 0.35f * (1 - h / kGroundReach);
        }
        light[static_cast<std::size_t>(i)] = std::clamp(1 - occ * strength, kFloor, 1.0f);
    }
    return light;
}

const std::vector<CornerLight>& OcclusionBake::Update(const std::vector<Shape>& shapes,
                                                      const std::function<float(Vec3)>& groundBelow) {
    ++frame_;
    bakedLastFrame_ = 0;
    CornerLight open;
    open.fill(1);
    out_.assign(shapes.size(), open);
    std::vector<std::size_t> due;
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const Shape& s = shapes[k];
        if (!s.target) continue;
        Entry& e = entries_[s.source];
        e.seen = frame_;
        if (!SameMatrixBits(e.model, *s.model)) {
            e.model = *s.model;
            e.still = 0;
            e.baked = false;
            continue;
        }
        if (e.baked) {
            out_[k] = e.light;
        } else if (++e.still >= kSettleFrames) {
            due.push_back(k);
        }
    }
    if (!due.empty()) {
        // Occluders in a grid of cells by their boxes; very large ones are checked by every corner.
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid;
        std::vector<std::size_t> large;
        auto cellOf = [](float v) { return static_cast<std::int64_t>(std::floor(v / kCell)); };
        auto key = [](std::int64_t x, std::int64_t z) {
            return (static_cast<std::uint64_t>(x) << 32) ^ (static_cast<std::uint64_t>(z) & 0xffffffffULL);
        };
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            if (!shapes[k].occluder) continue;
            const Bounds& b = *shapes[k].bounds;
            if (b.extents.x > 8 * kCell || b.extents.z > 8 * kCell) {
                large.push_back(k);
                continue;
            }
            for (std::int64_t x = cellOf(b.centre.x - b.extents.x - kReach);
                 x <= cellOf(b.centre.x + b.extents.x + kReach); ++x)
                for (std::int64_t z = cellOf(b.centre.z - b.extents.z - kReach);
                     z <= cellOf(b.centre.z + b.extents.z + kReach); ++z)
                    grid[key(x, z)].push_back(k);
        }
        std::vector<const Bounds*> near;
        for (std::size_t k : due) {
            const Shape& s = shapes[k];
            near.clear();
            const Bounds& me = *s.bounds;
            auto consider = [&](std::size_t j) {
                if (j == k || shapes[j].source == s.source) return;
                const Bounds& b = *shapes[j].bounds;
                // Boxes that hold this one whole (a wall's window panes sit inside the wall): their
                // faces are far from most corners, and the pane is lit as the wall is.
                if (std::fabs(b.centre.x - me.centre.x) + me.extents.x <= b.extents.x + 1e-3f &&
                    std::fabs(b.centre.y - me.centre.y) + me.extents.y <= b.extents.y + 1e-3f &&
                    std::fabs(b.centre.z - me.centre.z) + me.extents.z <= b.extents.z + 1e-3f)
                    return;
                if (me.DistanceTo(b.centre) > kReach + b.extents.magnitude()) return;
                near.push_back(&b);
            };
            std::vector<std::size_t> seen;
            for (std::int64_t x = cellOf(me.centre.x - me.extents.x); x <= cellOf(me.centre.x + me.extents.x); ++x)
                for (std::int64_t z = cellOf(me.centre.z - me.extents.z); z <= cellOf(me.centre.z + me.extents.z); ++z)
                    if (auto it = grid.find(key(x, z)); it != grid.end())
                        for (std::size_t j : it->second) seen.push_back(j);
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            for (std::size_t j : seen) consider(j);
            for (std::size_t j : large) consider(j);
            Entry& e = entries_[s.source];
            e.light = CornerOcclusion(*s.model, near, groundBelow);
            e.baked = true;
            out_[k] = e.light;
            ++bakedLastFrame_;
        }
    }
    // Shapes no longer drawn are forgotten now and then.
    if (frame_ % 300 == 0)
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.seen + 300 < frame_ ? entries_.erase(it) : std::next(it);
    return out_;
}

}  // namespace render
