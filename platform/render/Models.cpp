#include "Models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace render {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kRound = engine::Mathf::PI;  // half a turn

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// A ring of a loft: an ellipse at height y around (cx, cz), rx across x and rz across z.
struct Ring {
    float y, rx, rz, cx = 0, cz = 0;
};

// Where a shape goes: scaled, then turned, then moved.
struct Place {
    Vec3 t{};
    Quat r = Quat::identity();
    Vec3 s{1, 1, 1};
};

// Appends shapes to a mesh, each with smooth normals of its own (worked out from its faces) and the
// current colour on all its vertices.
class Builder {
public:
    explicit Builder(MeshData& m, ModelDetail detail = ModelDetail::Full)
        : m_(m), coarse_(detail == ModelDetail::Coarse) {}
    Rgba color;

    // Rings bottom to top; a ring of zero radii closes the shape to a point.
    void Loft(const std::vector<Ring>& rings, int slices, const Place& pl = {}) {
        slices = Fewer(slices, 4);
        std::vector<Vec3> p;
        std::vector<std::uint32_t> idx;
        const int cols = slices + 1;
        for (const Ring& g : rings)
            for (int s = 0; s <= slices; ++s) {
                float a = 2 * kRound * static_cast<float>(s) / static_cast<float>(slices);
                p.push_back({g.cx + g.rx * std::cos(a), g.y, g.cz + g.rz * std::sin(a)});
            }
        for (int i = 0; i + 1 < static_cast<int>(rings.size()); ++i)
            for (int s = 0; s < slices; ++s) {
                auto at = [cols](int ring, int col) { return static_cast<std::uint32_t>(ring * cols + col); };
                std::uint32_t a = at(i, s), b = at(i + 1, s), c = at(i + 1, s + 1), d = at(i, s + 1);
                idx.insert(idx.end(), {a, b, c, a, c, d});
            }
        Emit(p, idx, pl);
    }

    void Ellipsoid(Vec3 c, Vec3 r, int slices = 12, int stacks = 8, const Place& pl = {}) {
        if (Tiny(std::max({r.x, r.y, r.z}) * MaxScale(pl))) return;
        stacks = Fewer(stacks, 3);
        std::vector<Ring> rings;
        for (int i = 0; i <= stacks; ++i) {
            float phi = -kRound / 2 + kRound * static_cast<float>(i) / static_cast<float>(stacks);
            float k = std::cos(phi);
            if (i == 0 || i == stacks) k = 0;
            rings.push_back({c.y + r.y * std::sin(phi), r.x * k, r.z * k, c.x, c.z});
        }
        Loft(rings, slices, pl);
    }

    // A rounded limb from a to b, radius ra at a and rb at b.
    void Limb(Vec3 a, Vec3 b, float ra, float rb, int slices = 10) {
        Vec3 d = b - a;
        float len = d.magnitude();
        if (len < 1e-5f || Tiny(std::max(ra, rb))) return;
        std::vector<Ring> rings;
        const int kCap = coarse_ ? 1 : 3;
        for (int i = 0; i <= kCap; ++i) {
            float phi = -kRound / 2 + (kRound / 2) * static_cast<float>(i) / kCap;
            float k = i == 0 ? 0 : std::cos(phi);
            rings.push_back({ra * std::sin(phi), ra * k, ra * k});
        }
        for (int i = 0; i <= kCap; ++i) {
            float phi = (kRound / 2) * static_cast<float>(i) / kCap;
            float k = i == kCap ? 0 : std::cos(phi);
            rings.push_back({len + rb * std::sin(phi), rb * k, rb * k});
        }
        Place pl;
        pl.t = a;
        pl.r = Quat::FromToRotation(Vec3::up(), d / len);
        Loft(rings, slices, pl);
    }

    // A box with flat faces (planks, iron, crates).
    void Box(Vec3 c, Vec3 size, Quat rot = Quat::identity()) {
        if (Tiny(std::max({size.x, size.y, size.z}) * 0.5f)) return;
        const Vec3 h = size * 0.5f;
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int f = 0; f < 6; ++f) {
            const int ax = f / 2;
            const float sg = (f % 2) ? -1.0f : 1.0f;
            Vec3 n = axes[ax] * sg;
            Vec3 u = axes[(ax + 1) % 3], v = axes[(ax + 2) % 3];
            Vec3 hu = Vec3::Scale(u, h), hv = Vec3::Scale(v, h), hn = Vec3::Scale(n, h);
            Vec3 q[4] = {hn - hu - hv, hn + hu - hv, hn + hu + hv, hn - hu + hv};
            auto base = static_cast<std::uint32_t>(m_.vertexCount());
            Vec3 wn = rot * n;
            for (Vec3 corner : q) Push(c + rot * corner, wn);
            bool outward = Vec3::Dot(Vec3::Cross(q[1] - q[0], q[2] - q[0]), n) >= 0;
            if (outward)
                m_.indices.insert(m_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                m_.indices.insert(m_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }

    // Faces given directly (positions and triangles wound outward), smooth normals.
    void Faces(const std::vector<Vec3>& p, const std::vector<std::uint32_t>& idx) { Emit(p, idx, {}); }

    bool coarse() const { return coarse_; }

private:
    // The coarse build (a thing seen a few dozen pixels tall) halves the facets around and along
    // each shape, never below `least`, and leaves out what is smaller than a few centimetres
    // (eyes, lips, fingers, straps): under a pixel at the distances it is drawn from.
    int Fewer(int n, int least) const { return coarse_ ? std::min(n, std::max(least, n / 2)) : n; }
    bool Tiny(float halfSize) const { return coarse_ && halfSize < 0.025f; }
    static float MaxScale(const Place& pl) {
        return std::max({std::fabs(pl.s.x), std::fabs(pl.s.y), std::fabs(pl.s.z)});
    }

    void Push(Vec3 p, Vec3 n) {
        m_.Add(p, n);
        m_.colors.insert(m_.colors.end(), {color.r, color.g, color.b, color.a});
    }

    void Emit(const std::vector<Vec3>& p, const std::vector<std::uint32_t>& idx, const Place& pl) {
        // Normals from the faces around each point, shared by every copy of the point (a loft's seam,
        // a pole), so the shape shades round everywhere.
        std::vector<Vec3> placed(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) placed[i] = pl.t + pl.r * Vec3::Scale(p[i], pl.s);
        std::map<std::array<long, 3>, std::size_t> slot;
        std::vector<std::size_t> same(p.size());
        std::vector<Vec3> acc;
        for (std::size_t i = 0; i < p.size(); ++i) {
            auto q = [](float v) { return std::lround(v * 1e4f); };  // a tenth of a millimetre
            std::array<long, 3> key{q(placed[i].x), q(placed[i].y), q(placed[i].z)};
            auto [it, fresh] = slot.emplace(key, acc.size());
            if (fresh) acc.push_back({});
            same[i] = it->second;
        }
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vec3 a = placed[idx[t]], b = placed[idx[t + 1]], c = placed[idx[t + 2]];
            Vec3 n = Vec3::Cross(b - a, c - a);  // area weighted
            for (int k = 0; k < 3; ++k) acc[same[idx[t + k]]] += n;
        }
        auto base = static_cast<std::uint32_t>(m_.vertexCount());
        for (std::size_t i = 0; i < p.size(); ++i) {
            Vec3 n = acc[same[i]];
            Push(placed[i], n.sqrMagnitude() > 1e-20f ? n.normalized() : Vec3::up());
        }
        for (std::uint32_t i : idx) m_.indices.push_back(base + i);
    }

    MeshData& m_;
    bool coarse_ = false;
};

Rgba Col(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

// ---------------------------------------------------------------- people
// A figure's parts hang from the joints of the figure's objects: the head around its centre, the
// torso around its middle (0.6 m tall), arms and legs down -y from shoulder, elbow, hip and knee.

void Head(Builder& b) {
    b.Ellipsoid({0, 0.015f, -0.005f}, {0.102f, 0.122f, 0.117f}, 12, 8);  // cranium
    b.Ellipsoid({0, -0.045f, 0.022f}, {0.083f, 0.088f, 0.09f}, 10, 6);   // jaw and cheeks
    b.Ellipsoid({0, -0.012f, 0.112f}, {0.016f, 0.03f, 0.024f}, 6, 4);    // nose
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.1f, 0, -0.005f}, {0.018f, 0.034f, 0.024f}, 6, 4);  // ears
    b.color = Col(0.12f, 0.1f, 0.1f);
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.037f, 0.022f, 0.099f}, {0.017f, 0.012f, 0.011f}, 6, 4);
    b.color = Col(0.72f, 0.45f, 0.45f);
    b.Ellipsoid({0, -0.07f, 0.104f}, {0.026f, 0.008f, 0.009f}, 6, 3);  // lips
}

void Brows(Builder& b) {
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.038f, 0.05f, 0.1f}, {0.025f, 0.007f, 0.011f}, 6, 3);
}

// The hair over the cranium: the face shows below its front, the ears at its sides.
void HairCap(Builder& b) { b.Ellipsoid({0, 0.038f, -0.02f}, {0.11f, 0.118f, 0.124f}, 12, 8); }

// The torso of a figure 0.44 m across the shoulders; the builds widen or narrow it by its size.
void Torso(Builder& b) {
    b.Loft({{-0.315f, 0, 0},
            {-0.31f, 0.13f, 0.08f},
            {-0.28f, 0.165f, 0.105f},
            {-0.18f, 0.16f, 0.1f},
            {-0.04f, 0.172f, 0.112f, 0, 0.004f},
            {0.1f, 0.19f, 0.122f, 0, 0.012f},
            {0.2f, 0.198f, 0.115f, 0, 0.006f},
            {0.26f, 0.185f, 0.1f},
            {0.3f, 0.12f, 0.07f},
            {0.318f, 0.055f, 0.045f},
            {0.32f, 0, 0}},
           16);
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.19f, 0.24f, 0}, {0.085f, 0.055f, 0.07f}, 10, 6);  // shoulders
}

void Vest(Builder& b) {
    b.Loft({{-0.2f, 0, 0},
            {-0.195f, 0.17f, 0.115f},
            {-0.04f, 0.185f, 0.127f, 0, 0.004f},
            {0.1f, 0.203f, 0.136f, 0, 0.012f},
            {0.2f, 0.19f, 0.125f, 0, 0.006f},
            {0.245f, 0.15f, 0.1f},
            {0.25f, 0, 0}},
           14);
    b.color = Col(0.8f, 0.8f, 0.75f);
    for (float sx : {-0.09f, 0.0f, 0.09f}) b.Box({sx, -0.02f, 0.128f}, {0.07f, 0.08f, 0.03f});  // pouches
}

void Coat(Builder& b) {
    b.Loft({{-0.8f, 0, 0},
            {-0.79f, 0.21f, 0.14f},
            {-0.55f, 0.2f, 0.135f},
            {-0.3f, 0.185f, 0.125f},
            {-0.04f, 0.185f, 0.124f, 0, 0.006f},
            {0.1f, 0.2f, 0.132f, 0, 0.012f},
            {0.2f, 0.21f, 0.126f, 0, 0.006f},
            {0.265f, 0.2f, 0.11f},
            {0.305f, 0.13f, 0.08f},
            {0.33f, 0.075f, 0.06f, 0, 0.01f},
            {0.335f, 0, 0}},
           16);
    b.color = Col(0.5f, 0.5f, 0.5f);
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.055f, 0.2f, 0.13f}, {0.05f, 0.1f, 0.015f}, 8, 6);  // lapels
}

void Jacket(Builder& b) {
    b.Loft({{-0.42f, 0, 0},
            {-0.41f, 0.2f, 0.13f},
            {-0.25f, 0.185f, 0.122f},
            {-0.04f, 0.18f, 0.12f, 0, 0.006f},
            {0.1f, 0.197f, 0.13f, 0, 0.012f},
            {0.2f, 0.205f, 0.124f, 0, 0.006f},
            {0.265f, 0.19f, 0.108f},
            {0.3f, 0.125f, 0.075f},
            {0.32f, 0.07f, 0.055f, 0, 0.008f},
            {0.325f, 0, 0}},
           16);
}

void Hips(Builder& b) {
    // Around the hips' own object, 0.4 m over the hip joints' line at 0.45 (the legs' frame).
    b.Loft({{0.3f, 0, 0},
            {0.31f, 0.12f, 0.08f},
            {0.36f, 0.168f, 0.102f},
            {0.46f, 0.17f, 0.105f},
            {0.52f, 0.162f, 0.1f},
            {0.53f, 0, 0}},
           14);
    b.color = Col(0.3f, 0.24f, 0.2f);
    b.Loft({{0.49f, 0, 0}, {0.492f, 0.172f, 0.108f}, {0.528f, 0.168f, 0.105f}, {0.53f, 0, 0}}, 14);  // belt
    b.color = Col(0.9f, 0.8f, 0.5f);
    b.Box({0, 0.51f, 0.108f}, {0.04f, 0.03f, 0.01f});
}

// One limb for every arm, leg and neck, so a crowd draws them all at once: 1 m from its joint down
// -y, 1 m across at the joint and three quarters of that at the far end, its rounded ends a little
// flatter than their width. The figure sizes it per part (width, length, width).
void Limb(Builder& b) {
    std::vector<Ring> rings;
    const int kCap = b.coarse() ? 1 : 3;
    constexpr float kEnd = 0.12f;
    for (int i = 0; i <= kCap; ++i) {
        float phi = (kRound / 2) * static_cast<float>(i) / kCap;  // the far end, from its tip up
        float k = i == 0 ? 0 : std::sin(phi);
        rings.push_back({-1 - kEnd * std::cos(phi), 0.375f * k, 0.375f * k});
    }
    for (int i = kCap; i >= 0; --i) {
        float phi = (kRound / 2) * static_cast<float>(i) / kCap;  // the joint's end, up to its tip
        float k = i == 0 ? 0 : std::sin(phi);
        rings.push_back({kEnd * std::cos(phi), 0.5f * k, 0.5f * k});
    }
    b.Loft(rings, 8);
}
void Shoe(Builder& b) {
    b.Ellipsoid({0, -0.425f, 0.035f}, {0.052f, 0.032f, 0.115f}, 10, 6);
    b.color = Col(0.5f, 0.5f, 0.5f);
    b.Box({0, -0.448f, 0.035f}, {0.1f, 0.012f, 0.22f});  // sole
}
// A hand hanging from the wrist, the palm towards the body and the thumb forward (+z): a palm
// wider at the knuckles than at the wrist, four fingers of two joints each bent a little towards
// the palm's front, and a thumb of two. The coarse build keeps only the palm (the fingers are under
// a pixel where it is drawn).
void Hand(Builder& b) {
    b.Loft({{-0.104f, 0, 0},
            {-0.1f, 0.012f, 0.036f},
            {-0.088f, 0.017f, 0.045f},
            {-0.05f, 0.019f, 0.037f, 0, 0.002f},
            {-0.012f, 0.016f, 0.03f, 0, 0.002f},
            {-0.005f, 0, 0, 0, 0.002f}},
           8);
    // Fingers from the index (beside the thumb) to the little one: where each leaves the palm, its
    // two lengths and its width.
    struct Finger {
        float z, first, second, r;
    };
    constexpr Finger kFingers[] = {
        {0.027f, 0.036f, 0.029f, 0.0098f},
        {0.009f, 0.039f, 0.031f, 0.01f},
        {-0.01f, 0.037f, 0.03f, 0.0096f},
        {-0.027f, 0.029f, 0.025f, 0.0086f},
    };
    for (const Finger& f : kFingers) {
        const Vec3 knuckle{0, -0.094f, f.z};
        const Vec3 joint = knuckle + Vec3{0, -f.first, 0.006f};
        const Vec3 tip = joint + Vec3{0, -f.second * 0.96f, 0.012f};
        b.Limb(knuckle, joint, f.r, f.r * 0.92f, 6);
        b.Limb(joint, tip, f.r * 0.92f, f.r * 0.8f, 6);
    }
    const Vec3 base{0, -0.028f, 0.033f}, thumbJoint{0.004f, -0.058f, 0.055f}, thumbTip{0.002f, -0.088f, 0.062f};
    b.Limb(base, thumbJoint, 0.013f, 0.0115f, 6);
    b.Limb(thumbJoint, thumbTip, 0.0115f, 0.0095f, 6);
}

void Fedora(Builder& b) {
    b.color = Col(0.07f, 0.07f, 0.08f);
    b.Loft({{0.09f, 0.1f, 0.11f, 0, 0.01f},
            {0.09f, 0.17f, 0.19f, 0, 0.01f},
            {0.1f, 0.2f, 0.22f, 0, 0.01f},
            {0.106f, 0.19f, 0.21f, 0, 0.01f},
            {0.1f, 0.11f, 0.122f, 0, -0.008f},
            {0.19f, 0.104f, 0.114f, 0, -0.008f},
            {0.215f, 0.07f, 0.08f, 0, -0.008f},
            {0.222f, 0, 0, 0, -0.008f}},
           16);
    b.color = Col(0.55f, 0.1f, 0.1f);
    b.Loft({{0.104f, 0, 0, 0, -0.008f},
            {0.105f, 0.114f, 0.126f, 0, -0.008f},
            {0.135f, 0.112f, 0.124f, 0, -0.008f},
            {0.136f, 0, 0, 0, -0.008f}},
           16);
}

void FlatCap(Builder& b) {
    b.Ellipsoid({0, 0.072f, -0.01f}, {0.118f, 0.06f, 0.128f}, 14, 7);
    b.Ellipsoid({0, 0.075f, 0.1f}, {0.085f, 0.012f, 0.07f}, 10, 4);  // peak
}

void Beret(Builder& b) { b.Ellipsoid({0.02f, 0.1f, -0.01f}, {0.125f, 0.04f, 0.13f}, 14, 6); }

void Helmet(Builder& b) {
    std::vector<Ring> rings;
    for (int i = 0; i <= 6; ++i) {
        float phi = (kRound / 2) * static_cast<float>(i) / 6;
        float k = i == 6 ? 0 : std::cos(phi);
        rings.push_back({0.03f + 0.125f * std::sin(phi), 0.128f * k, 0.138f * k, 0, -0.01f});
    }
    rings.insert(rings.begin(), {0.025f, 0.138f, 0.148f, 0, -0.01f});
    b.Loft(rings, 14);
}

void SunHat(Builder& b) {
    b.Loft({{0.07f, 0.1f, 0.11f, 0, -0.005f},
            {0.07f, 0.2f, 0.21f, 0, -0.005f},
            {0.08f, 0.23f, 0.24f, 0, -0.005f},
            {0.085f, 0.13f, 0.14f, 0, -0.005f},
            {0.17f, 0.11f, 0.12f, 0, -0.005f},
            {0.18f, 0, 0, 0, -0.005f}},
           16);
}

void Bandana(Builder& b) {
    b.Ellipsoid({0, 0.05f, -0.012f}, {0.112f, 0.1f, 0.126f}, 14, 8);
    b.Ellipsoid({0, 0.0f, -0.13f}, {0.03f, 0.025f, 0.025f}, 6, 4);  // knot
}

void Rifle(Builder& b) {
    // In the right hand: the grip in the palm, the barrel along the forearm past the fingers.
    b.color = Col(0.38f, 0.25f, 0.14f);
    b.Box({0, 0.1f, 0.07f}, {0.04f, 0.2f, 0.07f});  // stock
    b.color = Col(0.12f, 0.12f, 0.13f);
    b.Box({0, -0.1f, 0.07f}, {0.045f, 0.22f, 0.06f});                    // receiver
    b.Box({0, -0.12f, 0.12f}, {0.03f, 0.07f, 0.06f});                    // magazine
    b.Box({0, -0.06f, 0.03f}, {0.03f, 0.05f, 0.03f});                    // grip
    b.Limb({0, -0.2f, 0.075f}, {0, -0.55f, 0.075f}, 0.013f, 0.011f, 6);  // barrel
    b.color = Col(0.38f, 0.25f, 0.14f);
    b.Box({0, -0.29f, 0.07f}, {0.04f, 0.14f, 0.05f});  // fore-end
}

void Pistol(Builder& b) {
    b.color = Col(0.1f, 0.1f, 0.11f);
    b.Box({0, -0.07f, 0.03f}, {0.03f, 0.06f, 0.035f});  // grip
    b.Box({0, -0.13f, 0.05f}, {0.03f, 0.16f, 0.035f});  // slide
}

void Shades(Builder& b) {
    b.color = Col(0.05f, 0.05f, 0.06f);
    for (float sx : {-1.0f, 1.0f}) b.Ellipsoid({sx * 0.038f, 0.022f, 0.108f}, {0.03f, 0.018f, 0.01f}, 8, 4);
    b.Box({0, 0.028f, 0.112f}, {0.03f, 0.006f, 0.006f});
    for (float sx : {-1.0f, 1.0f}) b.Box({sx * 0.075f, 0.028f, 0.055f}, {0.006f, 0.006f, 0.1f});  // arms
}

void Pack(Builder& b) {
    b.Ellipsoid({0, 0.02f, -0.17f}, {0.14f, 0.19f, 0.075f}, 12, 8);
    b.color = Col(0.8f, 0.8f, 0.8f);
    b.Ellipsoid({0, -0.1f, -0.235f}, {0.1f, 0.06f, 0.035f}, 10, 6);  // pocket
}

void Bag(Builder& b) {
    b.Ellipsoid({0.205f, -0.2f, 0.0f}, {0.045f, 0.09f, 0.12f}, 10, 6);
    b.Limb({0.2f, -0.12f, 0.05f}, {-0.12f, 0.27f, 0.12f}, 0.012f, 0.012f, 5);  // strap across the chest
}

void Beard(Builder& b) {
    b.Ellipsoid({0, -0.075f, 0.045f}, {0.083f, 0.058f, 0.075f}, 12, 7);
    b.color = Col(0.72f, 0.45f, 0.45f);
    b.Ellipsoid({0, -0.066f, 0.116f}, {0.022f, 0.007f, 0.008f}, 8, 4);  // lips, through it
}

// ---------------------------------------------------------------- the town's props

// A crown of leaves from blobs: each (centre, radii, shade); the lower ones darker, less open to the sky.
void Crown(Builder& b, const std::vector<std::pair<Vec3, Vec3>>& blobs, Rgba leaf, float top) {
    for (const auto& [c, r] : blobs) {
        float up = std::clamp(c.y / top, 0.0f, 1.0f);
        float shade = 0.85f + 0.3f * up;
        b.color = Col(leaf.r * shade, leaf.g * shade, leaf.b * shade, 0.7f + 0.3f * up);
        b.Ellipsoid(c, r, 8, 6);
    }
}

void Trunk(Builder& b, float height, float r0, float r1) {
    b.color = Col(0.4f, 0.29f, 0.2f, 0.85f);
    b.Limb({0, -0.1f, 0}, {0, height, 0}, r0, r1, 8);
}

void BroadTree(Builder& b) {
    Trunk(b, 2.9f, 0.24f, 0.13f);
    b.Limb({0, 2.2f, 0}, {0.8f, 3.2f, 0.3f}, 0.1f, 0.06f, 6);
    b.Limb({0, 2.4f, 0}, {-0.7f, 3.3f, -0.4f}, 0.09f, 0.05f, 6);
    Crown(b,
          {{{0, 3.9f, 0}, {1.8f, 1.4f, 1.8f}},
           {{1.0f, 3.4f, 0.5f}, {1.2f, 1.0f, 1.2f}},
           {{-0.9f, 3.5f, -0.6f}, {1.3f, 1.05f, 1.2f}},
           {{0.2f, 4.9f, -0.2f}, {1.25f, 1.0f, 1.2f}},
           {{-0.5f, 3.3f, 1.0f}, {1.0f, 0.9f, 1.0f}},
           {{0.6f, 4.4f, -1.0f}, {1.0f, 0.85f, 0.9f}}},
          Col(0.27f, 0.47f, 0.19f), 6);
}

void Pine(Builder& b) {
    Trunk(b, 2.4f, 0.2f, 0.11f);
    Rgba g{0.15f, 0.33f, 0.18f, 1};
    const float tiers[3][3] = {{1.3f, 4.0f, 1.9f}, {3.0f, 5.8f, 1.45f}, {4.6f, 7.6f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        float shade = 0.85f + 0.12f * static_cast<float>(i);
        b.color = Col(g.r * shade, g.g * shade, g.b * shade, 0.75f + 0.1f * static_cast<float>(i));
        float y0 = tiers[i][0], y1 = tiers[i][1], r = tiers[i][2];
        b.Loft({{y0 - 0.05f, 0, 0}, {y0, r * 0.75f, r * 0.75f}, {y0 + 0.25f, r, r}, {y1, 0, 0}}, 10);
    }
}

void Poplar(Builder& b) {
    Trunk(b, 2.0f, 0.18f, 0.1f);
    Crown(b,
          {{{0, 4.8f, 0}, {1.15f, 3.4f, 1.15f}},
           {{0.15f, 6.6f, 0.1f}, {0.8f, 2.2f, 0.8f}},
           {{-0.3f, 3.6f, 0.3f}, {0.9f, 1.6f, 0.9f}}},
          Col(0.3f, 0.5f, 0.2f), 9);
}

void OliveTree(Builder& b) {
    b.color = Col(0.45f, 0.38f, 0.3f, 0.85f);
    b.Limb({0, -0.1f, 0}, {0.3f, 1.4f, 0.1f}, 0.2f, 0.14f, 8);
    b.Limb({0.3f, 1.4f, 0.1f}, {-0.2f, 2.3f, -0.1f}, 0.14f, 0.09f, 8);
    b.Limb({0.3f, 1.4f, 0.1f}, {1.0f, 2.2f, 0.4f}, 0.1f, 0.07f, 6);
    Crown(b,
          {{{-0.2f, 2.8f, -0.1f}, {1.4f, 0.8f, 1.3f}},
           {{1.0f, 2.6f, 0.4f}, {1.0f, 0.65f, 1.0f}},
           {{0.3f, 3.3f, 0.2f}, {1.0f, 0.6f, 0.9f}},
           {{-0.8f, 2.4f, 0.7f}, {0.8f, 0.55f, 0.8f}}},
          Col(0.42f, 0.5f, 0.32f), 4);
}

void Bush(Builder& b) {
    Crown(b,
          {{{0, 0.45f, 0}, {0.75f, 0.55f, 0.7f}},
           {{0.45f, 0.35f, 0.25f}, {0.5f, 0.4f, 0.5f}},
           {{-0.4f, 0.4f, -0.2f}, {0.55f, 0.45f, 0.5f}},
           {{0.1f, 0.75f, -0.15f}, {0.45f, 0.35f, 0.45f}}},
          Col(0.25f, 0.42f, 0.18f), 1.1f);
}

void LongBush(Builder& b) {
    Crown(b,
          {{{-0.9f, 0.45f, 0}, {0.7f, 0.5f, 0.55f}},
           {{0, 0.5f, 0.05f}, {0.8f, 0.55f, 0.6f}},
           {{0.9f, 0.42f, -0.05f}, {0.7f, 0.48f, 0.55f}},
           {{0.3f, 0.8f, 0}, {0.5f, 0.35f, 0.4f}}},
          Col(0.3f, 0.45f, 0.2f), 1.2f);
}

void GrassTufts(Builder& b) {
    // A patch 3.2 m across: tufts of a few blades, leaning every way, dark at the root.
    std::uint32_t seed = 7;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int t = 0; t < 16; ++t) {
        float x = (rnd() - 0.5f) * 3.2f, z = (rnd() - 0.5f) * 3.2f;
        float shade = 0.8f + 0.4f * rnd();
        for (int k = 0; k < 4; ++k) {
            float a = rnd() * 2 * kRound, lean = 0.05f + 0.12f * rnd(), h = 0.18f + 0.2f * rnd();
            b.color = Col(0.36f * shade, 0.55f * shade, 0.2f * shade, 0.8f);
            Vec3 root{x + 0.03f * std::cos(a), 0, z + 0.03f * std::sin(a)};
            Vec3 tip = root + Vec3{lean * std::cos(a), h, lean * std::sin(a)};
            b.Loft({{0, 0.014f, 0.005f}, {h, 0, 0}}, 3,
                   Place{root, Quat::FromToRotation(Vec3::up(), (tip - root).normalized()), {1, 1, 1}});
        }
    }
}

void LampPost(Builder& b) {
    b.color = Col(0.14f, 0.2f, 0.17f);
    b.Limb({0, 0, 0}, {0, 0.6f, 0}, 0.12f, 0.08f, 10);
    b.Limb({0, 0.5f, 0}, {0, 4.0f, 0}, 0.06f, 0.045f, 8);
    b.Limb({0, 3.9f, 0}, {0.65f, 4.1f, 0}, 0.03f, 0.03f, 6);
    b.Ellipsoid({0.68f, 4.07f, 0}, {0.16f, 0.09f, 0.16f}, 10, 5);
    b.color = Col(1.0f, 0.93f, 0.72f);
    b.Ellipsoid({0.68f, 3.97f, 0}, {0.11f, 0.08f, 0.11f}, 10, 5);
}

void Bench(Builder& b) {
    b.color = Col(0.56f, 0.38f, 0.22f);
    for (float z : {-0.16f, 0.0f, 0.16f}) b.Box({0, 0.46f, z}, {1.9f, 0.04f, 0.13f});
    Quat tilt = Quat::Euler(-12, 0, 0);
    for (float y : {0.66f, 0.82f}) b.Box({0, y, -0.27f - (y - 0.66f) * 0.2f}, {1.9f, 0.1f, 0.035f}, tilt);
    b.color = Col(0.15f, 0.15f, 0.16f);
    for (float x : {-0.8f, 0.8f}) {
        b.Box({x, 0.22f, 0}, {0.06f, 0.44f, 0.46f});
        b.Box({x, 0.66f, -0.26f}, {0.05f, 0.46f, 0.05f}, tilt);
    }
}

void Stall(Builder& b, Rgba stripe) {
    // 3 m by 2 m on the ground: a counter with its goods, four posts and a striped awning.
    b.color = Col(0.55f, 0.38f, 0.22f);
    b.Box({0, 0.45f, 0}, {3.0f, 0.9f, 1.8f});
    b.color = Col(0.45f, 0.3f, 0.18f);
    for (float x : {-1.45f, 1.45f})
        for (float z : {-0.85f, 0.85f}) b.Box({x, 1.55f, z}, {0.08f, 1.3f, 0.08f});
    const Rgba goods[4] = {Col(0.85f, 0.2f, 0.12f), Col(0.95f, 0.6f, 0.1f), Col(0.5f, 0.7f, 0.2f),
                           Col(0.9f, 0.85f, 0.3f)};
    for (int i = 0; i < 4; ++i) {
        float x = -1.05f + 0.7f * static_cast<float>(i);
        b.color = Col(0.62f, 0.46f, 0.28f);
        b.Box({x, 0.98f, 0.3f}, {0.6f, 0.16f, 0.5f});  // a crate on the counter
        b.color = goods[i];
        b.Ellipsoid({x, 1.08f, 0.3f}, {0.26f, 0.08f, 0.2f}, 6, 3);  // heaped with fruit
    }
    const int kStripes = 7;
    for (int i = 0; i < kStripes; ++i) {
        b.color = i % 2 ? Col(0.95f, 0.93f, 0.86f) : stripe;
        float x = -1.7f + 3.4f * (static_cast<float>(i) + 0.5f) / kStripes;
        b.Box({x, 2.3f, 0.05f}, {3.4f / kStripes + 0.002f, 0.05f, 2.6f}, Quat::Euler(9, 0, 0));
        b.Box({x, 2.0f, 1.33f}, {3.4f / kStripes + 0.002f, 0.3f, 0.03f});  // the valance in front
    }
}

void Boat(Builder& b) {
    // 9 m along z (bow at +z), 3 m across, the deck at y 0; hull sections are half ellipses.
    constexpr int kStations = 14, kAround = 8;
    std::vector<Vec3> p;
    std::vector<std::uint32_t> idx;
    std::vector<Rgba> c;
    for (int i = 0; i <= kStations; ++i) {
        float u = static_cast<float>(i) / kStations;  // stern to bow
        float z = -4.5f + 9.0f * u;
        float beam = 1.5f * (u < 0.55f ? 0.9f + 0.1f * std::sin(u / 0.55f * kRound / 2)
                                       : std::sqrt(std::max(0.0f, 1 - std::pow((u - 0.55f) / 0.45f, 2.0f))));
        float depth = 1.0f * (u < 0.7f ? 1.0f : 1.0f - 0.6f * (u - 0.7f) / 0.3f);
        float sheer = 0.35f * u * u;
        for (int j = 0; j <= kAround; ++j) {
            float th = kRound * static_cast<float>(j) / kAround;  // port deck edge, keel, starboard deck edge
            p.push_back({-beam * std::cos(th), sheer - depth * std::sin(th), z});
        }
    }
    const int cols = kAround + 1;
    for (int i = 0; i < kStations; ++i)
        for (int j = 0; j < kAround; ++j) {
            auto at = [cols](int s, int k) { return static_cast<std::uint32_t>(s * cols + k); };
            std::uint32_t a = at(i, j), bb = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
            idx.insert(idx.end(), {a, cc, bb, a, d, cc});
        }
    b.color = Col(0.92f, 0.92f, 0.94f);
    b.Faces(p, idx);
    // Deck and transom, flat.
    b.color = Col(0.6f, 0.45f, 0.3f);
    std::vector<Vec3> deck;
    std::vector<std::uint32_t> di;
    for (int i = 0; i <= kStations; ++i) {
        deck.push_back(p[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols)]);
        deck.push_back(
            p[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(kAround)]);
    }
    for (int i = 0; i < kStations; ++i) {
        auto a = static_cast<std::uint32_t>(2 * i);
        di.insert(di.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    b.Faces(deck, di);
    std::vector<Vec3> tr(p.begin(), p.begin() + cols);
    std::vector<std::uint32_t> ti;
    for (int j = 1; j + 1 < cols; ++j)
        ti.insert(ti.end(), {0, static_cast<std::uint32_t>(j + 1), static_cast<std::uint32_t>(j)});
    b.color = Col(0.92f, 0.92f, 0.94f);
    b.Faces(tr, ti);
    // A coloured band under the deck edge, the cabin, the mast.
    b.color = Col(0.2f, 0.38f, 0.62f);
    b.Box({-1.38f, 0.02f, -0.5f}, {0.05f, 0.16f, 6.5f});
    b.Box({1.38f, 0.02f, -0.5f}, {0.05f, 0.16f, 6.5f});
    b.color = Col(0.9f, 0.9f, 0.88f);
    b.Box({0, 0.75f, -1.2f}, {1.9f, 1.5f, 2.6f});
    b.color = Col(0.25f, 0.35f, 0.45f);
    b.Box({0, 1.05f, 0.11f}, {1.6f, 0.5f, 0.02f});  // the cabin's front window
    b.color = Col(0.3f, 0.3f, 0.32f);
    b.Box({0, 1.55f, -1.2f}, {2.1f, 0.08f, 2.8f});  // its roof
    b.color = Col(0.55f, 0.4f, 0.28f);
    b.Limb({0, 1.5f, 1.2f}, {0, 5.0f, 1.2f}, 0.06f, 0.04f, 6);
}

void Gull(Builder& b) {
    b.color = Col(0.95f, 0.95f, 0.95f);
    b.Ellipsoid({0, 0, 0}, {0.1f, 0.09f, 0.26f}, 8, 6);
    b.Ellipsoid({0, 0.06f, 0.22f}, {0.06f, 0.06f, 0.07f}, 8, 5);
    b.color = Col(0.95f, 0.75f, 0.2f);
    b.Limb({0, 0.05f, 0.28f}, {0, 0.04f, 0.34f}, 0.015f, 0.006f, 5);
    for (float sx : {-1.0f, 1.0f}) {
        b.color = Col(0.72f, 0.74f, 0.78f);
        b.Ellipsoid({sx * 0.38f, 0.04f, 0.0f}, {0.34f, 0.018f, 0.11f}, 8, 4);
        b.color = Col(0.15f, 0.15f, 0.17f);
        b.Ellipsoid({sx * 0.7f, 0.045f, -0.02f}, {0.08f, 0.012f, 0.06f}, 6, 3);
    }
}

void FlagPole(Builder& b) {
    b.color = Col(0.7f, 0.7f, 0.72f);
    b.Limb({0, 0, 0}, {0, 9.0f, 0}, 0.07f, 0.045f, 8);
    b.color = Col(0.1f, 0.1f, 0.1f);
    b.Box({0.75f, 8.3f, 0}, {1.4f, 0.45f, 0.03f}, Quat::Euler(0, 0, -3));
    b.color = Col(0.7f, 0.12f, 0.1f);
    b.Box({0.75f, 7.85f, 0}, {1.4f, 0.45f, 0.03f}, Quat::Euler(0, 0, -3));
}

void Crane(Builder& b) {
    // A quay crane on four legs, 22 m to the top of its boom.
    b.color = Col(0.85f, 0.55f, 0.12f);
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.0f, 3.0f}) b.Box({x, 6, z}, {0.5f, 12, 0.5f});
    for (float z : {-3.0f, 3.0f}) b.Box({0, 11.8f, z}, {6.6f, 0.6f, 0.5f});
    for (float x : {-3.0f, 3.0f}) b.Box({x, 11.8f, 0}, {0.5f, 0.6f, 6.6f});
    for (float z : {-3.0f, 3.0f}) b.Box({0, 6, z}, {0.3f, 8.5f, 0.3f}, Quat::Euler(0, 0, 36));
    b.Box({0, 13.2f, 2.5f}, {1.2f, 2.2f, 22}, Quat::Euler(-12, 0, 0));  // the boom, over the water
    b.color = Col(0.3f, 0.3f, 0.32f);
    b.Box({0, 13.0f, -3.0f}, {3.0f, 2.2f, 3.0f});  // the cabin and engine house
    b.color = Col(0.2f, 0.2f, 0.22f);
    b.Box({0, 8.5f, 12.5f}, {0.06f, 8.0f, 0.06f});  // the hoist's cable
    b.Box({0, 4.4f, 12.5f}, {0.8f, 0.3f, 0.5f});
}

struct Entry {
    std::string_view name;
    std::function<void(Builder&)> build;
};

const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> all = {
        {"person.head", Head},
        {"person.torso", Torso},
        {"person.hips", Hips},
        {"person.limb", Limb},
        {"person.shoe", Shoe},
        {"person.hand", Hand},
        {"person.vest", Vest},
        {"person.coat", Coat},
        {"person.jacket", Jacket},
        {"hair.short",
         [](Builder& b) {
             HairCap(b);
             Brows(b);
         }},
        {"hair.long",
         [](Builder& b) {
             HairCap(b);
             b.Ellipsoid({0, -0.06f, -0.075f}, {0.105f, 0.13f, 0.065f}, 12, 8);
             Brows(b);
         }},
        {"hair.bun",
         [](Builder& b) {
             HairCap(b);
             b.Ellipsoid({0, 0.11f, -0.1f}, {0.048f, 0.045f, 0.048f}, 8, 6);
             Brows(b);
         }},
        {"hair.bald",
         [](Builder& b) {
             b.Ellipsoid({0, -0.005f, -0.035f}, {0.108f, 0.055f, 0.1f}, 12, 6);
             Brows(b);
         }},
        {"hair.beard", Beard},
        {"hat.fedora", Fedora},
        {"hat.flatcap", FlatCap},
        {"hat.beret", Beret},
        {"hat.helmet", Helmet},
        {"hat.sun", SunHat},
        {"hat.bandana", Bandana},
        {"gear.rifle", Rifle},
        {"gear.pistol", Pistol},
        {"gear.shades", Shades},
        {"gear.pack", Pack},
        {"gear.bag", Bag},
        {"tree.broad", BroadTree},
        {"tree.pine", Pine},
        {"tree.poplar", Poplar},
        {"tree.olive", OliveTree},
        {"bush.round", Bush},
        {"bush.long", LongBush},
        {"grass.tufts", GrassTufts},
        {"lamp.post", LampPost},
        {"bench", Bench},
        {"stall.red", [](Builder& b) { Stall(b, Col(0.78f, 0.16f, 0.14f)); }},
        {"stall.blue", [](Builder& b) { Stall(b, Col(0.18f, 0.42f, 0.72f)); }},
        {"stall.yellow", [](Builder& b) { Stall(b, Col(0.92f, 0.7f, 0.15f)); }},
        {"boat.fishing", Boat},
        {"gull", Gull},
        {"flag.pole", FlagPole},
        {"crane.quay", Crane},
    };
    return all;
}

}  // namespace

std::uint64_t ModelKey(std::string_view name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

bool MakeModel(std::string_view name, MeshData& out, ModelDetail detail) {
    out = {};
    for (const Entry& e : Catalogue())
        if (e.name == name) {
            Builder b(out, detail);
            e.build(b);
            return true;
        }
    return false;
}

std::vector<std::string_view> ModelNames() {
    std::vector<std::string_view> names;
    for (const Entry& e : Catalogue()) names.push_back(e.name);
    return names;
}

}  // namespace render
