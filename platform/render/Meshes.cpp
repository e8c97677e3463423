/*
 * Builds the primitive shapes and checked user meshes as MeshData. Flat faces go through AddQuad,
 * and round shapes are a profile of rings that Revolve sweeps about the y axis, with AddDisc
 * closing the cylinder's ends. Each helper appends to the mesh and offsets its indices by the
 * vertices already there, so parts can be combined in one mesh. MakeFlatMesh takes data from
 * outside instead and validates all of it before building.
 */
#include "Meshes.h"

#include <cmath>

namespace render {

using engine::Vec3;

// Leaves `colors` untouched; whoever wants colours must append four floats for each vertex added
// here.
void MeshData::Add(Vec3 p, Vec3 n) { vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

namespace {

constexpr float kPi = engine::Mathf::PI;

// Appends a quad a b c d (in order around it) facing `n`; flips the winding to face outward.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners are added, so it is the index of the first of them.
    auto base = static_cast<std::uint32_t>(m.vertexCount());
    for (Vec3 p : {a, b, c, d}) m.Add(p, n);
    // Compares the winding of a, b, c with the wanted normal, so callers only need to give the
    // corners in order around the quad. For the box's +x face the cross product is (1, 0, 0), the
    // dot product is 1 and the order is kept.
    bool outward = Vec3::Dot(Vec3::Cross(b - a, c - a), n) >= 0;
    if (outward)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A surface of revolution around y from a profile of (radius, y, normal radial part, normal y).
struct ProfilePoint {
    float r, y, nr, ny;
};

// Needs at least one slice, and a profile running from bottom to top, or the triangles face
// inward. Each ring has slices + 1 vertices, the last repeating the first one's position to close
// the seam. Where the radius is zero the ring shrinks to a point and some triangles there have no
// area.
MeshData Revolve(const std::vector<ProfilePoint>& profile, int slices) {
    MeshData m;
    int rings = static_cast<int>(profile.size());
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s <= slices; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            float c = std::cos(a), sn = std::sin(a);
            const auto& p = profile[static_cast<std::size_t>(i)];
            m.Add({p.r * c, p.y, p.r * sn}, Vec3{p.nr * c, p.ny, p.nr * sn}.normalized());
        }
    // Index of a vertex by ring and column: with 16 slices a row holds 17, so ring 1, column 2 is
    // vertex 19.
    auto at = [slices](int ring, int s) { return static_cast<std::uint32_t>(ring * (slices + 1) + s); };
    for (int i = 0; i + 1 < rings; ++i)
        for (int s = 0; s < slices; ++s) {
            // Profile runs bottom to top; going round increases the angle from +x toward +z.
            std::uint32_t a = at(i, s), b = at(i + 1, s), c = at(i + 1, s + 1), d = at(i, s + 1);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

// Has its own centre and rim vertices with a straight up or down normal. Sharing the rim with the
// cylinder's side would blend the two normals and round off the edge. `up` also swaps the winding
// to match.
void AddDisc(MeshData& m, float y, float r, bool up, int slices) {
    auto centre = static_cast<std::uint32_t>(m.vertexCount());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.Add({0, y, 0}, n);
    for (int s = 0; s <= slices; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
        m.Add({r * std::cos(a), y, r * std::sin(a)}, n);
    }
    for (int s = 0; s < slices; ++s) {
        auto i = centre + 1 + static_cast<std::uint32_t>(s);
        if (up)
            m.indices.insert(m.indices.end(), {centre, i + 1, i});
        else
            m.indices.insert(m.indices.end(), {centre, i, i + 1});
    }
}

}  // namespace

MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

MeshData MakeSphere(int slices, int stacks) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        // Latitude from -90 to 90 degrees, so the profile runs bottom to top as Revolve needs. The
        // defaults give 11 rings of 17 vertices, 187 in all.
        float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, slices);
}

MeshData MakeCylinder(int slices) {
    MeshData m = Revolve({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, slices);
    AddDisc(m, 0.5f, 0.5f, true, slices);
    AddDisc(m, -0.5f, 0.5f, false, slices);
    return m;
}

MeshData MakeCapsule(float height, int slices, int capStacks) {
    // Heights under 1 are raised to 1. For height 2 this is 0.5: the caps are centred at y -0.5
    // and 0.5 and the tips reach -1 and 1.
    float half = std::max(height, 1.0f) * 0.5f - 0.5f;  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capStacks; ++i) {
        float phi = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks);
        profile.push_back({0.5f * std::cos(phi), -half + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // The upper cap begins with a full-width ring, as the lower one ended, and the band between
    // those two rings is the straight wall.
    for (int i = 0; i <= capStacks; ++i) {
        float phi = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks);
        profile.push_back({0.5f * std::cos(phi), half + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve(profile, slices);
}

MeshData MakePlane() {
    MeshData m;
    AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

bool MakeFlatMesh(const std::vector<Vec3>& positions, const std::vector<int>& indices, MeshData& out,
                  std::string& error) {
    // Cleared before the checks, so a failed call leaves an empty mesh and not an old one. `error`
    // is written only on failure. Empty input passes and gives an empty mesh.
    out = {};
    if (indices.size() % 3 != 0) {
        error = std::to_string(indices.size()) + " indices is not a whole number of triangles";
        return false;
    }
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= positions.size()) {
            error = "index " + std::to_string(i) + " is outside the " + std::to_string(positions.size()) + " vertices";
            return false;
        }
    // Looks at every position, including those no index uses.
    for (Vec3 p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error = "a vertex is not a finite number";
            return false;
        }
    out.vertices.reserve(indices.size() * 6);
    out.indices.reserve(indices.size());
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        Vec3 a = positions[static_cast<std::size_t>(indices[t])],
             b = positions[static_cast<std::size_t>(indices[t + 1])],
             c = positions[static_cast<std::size_t>(indices[t + 2])];
        // One normal for the whole triangle. Its corners are not shared with neighbours, which
        // keeps the facets flat: 4 positions with 12 indices become 12 vertices.
        Vec3 n = Vec3::Cross(b - a, c - a).normalized();
        for (Vec3 p : {a, b, c}) {
            // Must come before Add, while the vertex count is still the index of the vertex about
            // to be added.
            out.indices.push_back(static_cast<std::uint32_t>(out.vertexCount()));
            out.Add(p, n);
        }
    }
    return true;
}

}  // namespace render
