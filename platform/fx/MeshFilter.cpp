/*
 * Stores mesh data on an object, derives a mesh from a renderer when there is no filter, and
 * builds the one-triangle objects used for shattering. MeshOf gives both sources the same layout,
 * with a normal and a texture coordinate for each vertex, so callers need not know where the mesh
 * came from. MakeTriangleFragment copies three vertices of such a mesh into a new object and sets
 * up its renderer, collider and body from them.
 */
#include "platform/fx/MeshFilter.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Models.h"

namespace fx {

using engine::Vec2;
using engine::Vec3;

// With 2 materials, sub-mesh 3 gets material 1, the last one. With none at all it is a plain grey,
// which also keeps size() - 1 from wrapping round.
engine::Color Mesh::MaterialOf(std::size_t subMesh) const {
    if (materials.empty()) return {0.7f, 0.7f, 0.7f, 1};
    return materials[std::min(subMesh, materials.size() - 1)];
}

// The size test matters as much as the indices, since the same index reads all three arrays. An
// empty mesh passes.
bool Mesh::Valid() const {
    if (normals.size() != vertices.size() || uv.size() != vertices.size()) return false;
    for (const auto& s : subMeshes)
        for (int i : s)
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    return true;
}

Mesh MeshFilter::mesh() const { return Mesh{vertices, normals, uv, subMeshes, materials}; }

void MeshFilter::SetMesh(const Mesh& m) {
    vertices = m.vertices;
    normals = m.normals;
    uv = m.uv;
    subMeshes = m.subMeshes;
    materials = m.materials;
}

void MeshFilter::Describe(engine::Describer<MeshFilter>& d) {
    d.field("vertices", &MeshFilter::vertices);
    d.field("normals", &MeshFilter::normals);
    d.field("uv", &MeshFilter::uv);
    d.field("subMeshes", &MeshFilter::subMeshes);
    d.field("materials", &MeshFilter::materials);
}

namespace {

render::MeshData PrimitiveData(const render::MeshRenderer& r) {
    switch (r.primitive) {
        case render::PrimitiveType::Box:
            return render::MakeBox();
        case render::PrimitiveType::Sphere:
            return render::MakeSphere();
        case render::PrimitiveType::Capsule:
            return render::MakeCapsule(2);
        case render::PrimitiveType::Cylinder:
            return render::MakeCylinder();
        case render::PrimitiveType::Plane:
            return render::MakePlane();
        case render::PrimitiveType::Quad:
            return render::MakeQuad();
        case render::PrimitiveType::Model: {
            render::MeshData m;
            render::MakeModel(r.model, m);
            return m;
        }
        // The renderer's own vertices are handled below the switch, so a value outside the enum
        // also ends in a return.
        case render::PrimitiveType::Mesh:
            break;
    }
    render::MeshData out;
    std::string error;
    render::MakeFlatMesh(r.vertices, r.indices, out, error);
    return out;
}

}  // namespace

// A MeshFilter wins over the renderer, even when the filter is empty.
bool MeshOf(const engine::GameObject& object, Mesh& out) {
    out = Mesh{};
    if (auto f = object.GetComponent<MeshFilter>()) {
        out = f->mesh();
        // Short lists are padded and long ones cut to the vertex count, so for a filter's mesh
        // Valid() can fail only on an index.
        if (out.uv.size() != out.vertices.size()) out.uv.resize(out.vertices.size());
        if (out.normals.size() != out.vertices.size()) out.normals.resize(out.vertices.size(), Vec3::up());
        return true;
    }
    auto r = object.GetComponent<render::MeshRenderer>();
    if (!r) return false;
    render::MeshData data = PrimitiveData(*r);
    std::vector<int> tris;
    for (std::size_t v = 0; v < data.vertexCount(); ++v) {
        // Six floats per vertex, position then normal: vertex 2 starts at float 12.
        const float* f = &data.vertices[v * 6];
        // The renderer's size and offset are worked into the vertices here, so a caller has only
        // the object's transform left to apply.
        Vec3 p = Vec3::Scale({f[0], f[1], f[2]}, r->size) + r->offset;
        out.vertices.push_back(p);
        out.normals.push_back({f[3], f[4], f[5]});
        out.uv.push_back(Vec2{f[0] + 0.5f, f[2] + 0.5f});  // planar, enough for flat colours
    }
    for (auto i : data.indices) tris.push_back(static_cast<int>(i));
    out.subMeshes.push_back(std::move(tris));
    out.materials.push_back(r->color);
    return true;
}

engine::Ref<engine::GameObject> MakeTriangleFragment(const Mesh& mesh, int a, int b, int c, engine::Color material,
                                                     const engine::Transform& at, std::string name, int layer) {
    engine::Engine& e = engine::Engine::Current();
    // The indices are checked before the object is created, so a bad one throws without leaving a
    // half-built object in the scene.
    int n = static_cast<int>(mesh.vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
        throw engine::ScriptError("triangle index outside the mesh");
    engine::GameObject& o = e.CreateObject(std::move(name));
    o.layer = layer;
    o.transform().SetPosition(at.position());
    o.transform().SetRotation(at.rotation());
    // The new object is a root, so its local scale is its world scale and the source's world scale
    // can be copied straight in.
    o.transform().localScale = at.lossyScale();
    auto vert = [&](int i) { return mesh.vertices[static_cast<std::size_t>(i)]; };
    // The fallbacks cover a mesh passed in directly with short normal or texture lists; only the
    // vertices were checked above.
    auto norm = [&](int i) {
        return i < static_cast<int>(mesh.normals.size()) ? mesh.normals[static_cast<std::size_t>(i)] : Vec3::up();
    };
    auto tex = [&](int i) {
        return i < static_cast<int>(mesh.uv.size()) ? mesh.uv[static_cast<std::size_t>(i)] : Vec2{};
    };
    Mesh piece;
    piece.vertices = {vert(a), vert(b), vert(c)};
    piece.normals = {norm(a), norm(b), norm(c)};
    piece.uv = {tex(a), tex(b), tex(c)};
    // The second triangle uses the same corners in reverse order, which turns its face the other
    // way.
    piece.subMeshes = {{0, 1, 2, 2, 1, 0}};
    piece.materials = {material};
    o.AddComponent<MeshFilter>()->SetMesh(piece);
    auto r = o.AddComponent<render::MeshRenderer>();
    r->primitive = render::PrimitiveType::Mesh;
    r->color = material;
    r->castShadows = false;
    r->SetMesh(piece.vertices, piece.subMeshes[0]);
    auto box = o.AddComponent<physics::BoxCollider>();
    Vec3 lo = Vec3::Min(piece.vertices[0], Vec3::Min(piece.vertices[1], piece.vertices[2]));
    Vec3 hi = Vec3::Max(piece.vertices[0], Vec3::Max(piece.vertices[1], piece.vertices[2]));
    box->center = (lo + hi) * 0.5f;
    // A triangle lying in a coordinate plane has no thickness on one axis: flat in x/z, its y
    // extent of 0 is raised to 0.02 so the box keeps some volume.
    box->size = Vec3::Max(hi - lo, Vec3{0.02f, 0.02f, 0.02f});
    box->MarkShapeDirty();
    o.AddComponent<physics::Rigidbody>()->mass = 0.2f;
    return o.ref();
}

}  // namespace fx
