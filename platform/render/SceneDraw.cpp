/*
 * Flattens the engine's object tree into a list of draw items and one sun. CollectScene resets the
 * output and walks down from each root; Visit hands what an object's children inherit (being under
 * the player, being in the view model, the person they belong to) down by value, so siblings don't
 * affect each other. Objects with mesh renderers are drawn by those, others by their colliders in
 * greybox colours. Items point into the components they came from instead of copying meshes, so
 * they hold only while those components and their arrays stay unchanged. MergeFlatItems joins
 * several such items into one mesh in world space.
 */
#include "SceneDraw.h"

#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "MeshRenderer.h"
#include "Models.h"
#include "Surfaces.h"
#include "WeaponModels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace render {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

// Marks the keys of colliders' meshes. Mesh renderers' keys have this bit cleared, so the two
// sources can't share a Custom key.
constexpr std::uint64_t kColliderMeshBit = 1ULL << 63;

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    for (const std::string& w : list)
        if (w == s) return true;
    return false;
}

// Any one of the three lists is enough. Tags must be equal, while a name need only contain the
// part; an empty part is skipped because it would be found in every name. parentTags looks at all
// ancestors but not at the object itself.
bool Matches(const GreyboxRule& r, const engine::GameObject& o) {
    if (Contains(r.tags, o.tag)) return true;
    for (const std::string& part : r.names)
        if (!part.empty() && o.name.find(part) != std::string::npos) return true;
    if (!r.parentTags.empty())
        for (auto* p = o.transform().parent(); p; p = p->parent())
            if (Contains(r.parentTags, p->gameObject().tag)) return true;
    return false;
}

// The rules are tried in order, so an earlier one hides later ones. worldSize counts only for
// boxes, by its longest side: a 9 x 1 x 1 box without a rigidbody takes largeStatic, an 8 m one
// does not.
engine::Color GreyboxColor(const engine::GameObject& o, const physics::Collider& c, Vec3 worldSize,
                           const GreyboxPalette& palette) {
    for (const GreyboxRule& r : palette.rules)
        if (Matches(r, o)) return r.color;
    if (c.shape() == physics::ColliderShape::Box && !c.attachedRigidbody() && MaxAbs(worldSize) > 8)
        return palette.largeStatic;
    return palette.other;
}

MeshId PrimitiveMesh(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Sphere:
            return {MeshKind::Sphere, 0};
        case PrimitiveType::Capsule:
            // The key is the height in tenths of the diameter, as in AddGreybox: 20 is a capsule
            // twice as tall as it is wide.
            return {MeshKind::Capsule, 20};
        case PrimitiveType::Cylinder:
            return {MeshKind::Cylinder, 0};
        case PrimitiveType::Plane:
            return {MeshKind::Plane, 0};
        case PrimitiveType::Quad:
            return {MeshKind::Quad, 0};
        default:
            return {MeshKind::Box, 0};
    }
}

// Adds one collider's shape in world space. Returns false, adding nothing, for a capsule without a
// positive radius or a mesh without triangles.
bool AddGreybox(const engine::GameObject& o, const physics::Collider& c, SceneDraw& out) {
    const engine::Transform& t = o.transform();
    Vec3 pos = t.position(), scale = t.lossyScale();
    Quat rot = t.rotation();
    // The offset keeps the scale's sign, so a mirrored object's collider lands on the right side;
    // the sizes below drop it.
    Vec3 centre = pos + rot * Vec3::Scale(c.center, scale);
    DrawItem d;
    Vec3 worldSize;
    switch (c.shape()) {
        case physics::ColliderShape::Box: {
            worldSize = Abs(Vec3::Scale(static_cast<const physics::BoxCollider&>(c).size, scale));
            d.mesh = {MeshKind::Box, 0};
            d.model = Mat4::TRS(centre, rot, worldSize);
            break;
        }
        case physics::ColliderShape::Sphere: {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 3, 2) gives 1.5.
            float r = std::fabs(static_cast<const physics::SphereCollider&>(c).radius) * MaxAbs(scale);
            worldSize = Vec3::one() * (2 * r);
            d.mesh = {MeshKind::Sphere, 0};
            d.model = Mat4::TRS(centre, rot, worldSize);
            break;
        }
        case physics::ColliderShape::Capsule: {
            auto& k = static_cast<const physics::CapsuleCollider&>(c);
            int dir = engine::Mathf::Clamp(k.direction, 0, 2);
            Vec3 sc = Abs(scale);
            // The radius grows with the larger of the two axes across the capsule; the modulo
            // picks them, z and x when dir is 1.
            float r = std::fabs(k.radius) * std::max(sc[(dir + 1) % 3], sc[(dir + 2) % 3]);
            // Never shorter than the two round ends together, which makes a short capsule a
            // sphere.
            float h = std::max(std::fabs(k.height) * sc[dir], 2 * r);
            // The negated test also turns away NaN, and keeps the division by 2 * r below from
            // dividing by zero.
            if (!(r > 0)) return false;
            // The mesh runs along y; turn it onto the collider's axis.
            Quat axis = dir == 0 ? Quat::Euler(0, 0, 90) : dir == 2 ? Quat::Euler(90, 0, 0) : Quat::identity();
            // Heights share meshes in tenths of the diameter; odd values (NaN, huge) stay in range.
            float ratio = h / (2 * r);
            ratio = std::isfinite(ratio) ? std::clamp(ratio, 1.0f, 100.0f) : 1.0f;
            auto tenths = static_cast<std::uint64_t>(std::lround(ratio * 10));
            d.mesh = {MeshKind::Capsule, tenths};
            // Scaled evenly by the diameter so that the ends stay round; the length comes from the
            // mesh chosen. Radius 0.5 and height 2 at scale (1, 1.5, 1) give r 0.5, h 3 and mesh
            // key 30.
            d.model = Mat4::TRS(centre, rot * axis, Vec3::one() * (2 * r));
            worldSize = {2 * r, h, 2 * r};
            break;
        }
        case physics::ColliderShape::Mesh: {
            auto& m = static_cast<const physics::MeshCollider&>(c);
            if (m.triangles.empty()) return false;
            // The collider's id sits above its shape version, so a changed shape gets a new key:
            // id 5 at version 2 gives 0x8000000500000002.
            d.mesh = {MeshKind::Custom,
                      kColliderMeshBit | (static_cast<std::uint64_t>(c.id()) << 32) | c.shapeVersion()};
            d.model = t.localToWorldMatrix();
            d.positions = &m.vertices;
            d.indices = &m.triangles;
            worldSize = Vec3::one() * 100;  // meshes are terrain-like: never the figure test below
            break;
        }
    }
    static const GreyboxPalette kNoRules;
    d.color = GreyboxColor(o, c, worldSize, out.greybox ? *out.greybox : kNoRules);
    d.layer = o.layer;
    d.source = &c;
    out.items.push_back(d);
    return true;
}

// The person an object's parts belong to, for their detail.
struct FigureOf {
    const Figure* figure = nullptr;
    Vec3 centre{};
    float height = 0;
};

// Depth first, an object before its children. sunFound is shared by the whole walk, so the first
// enabled light met becomes the sun and later ones are passed over. An inactive object ends its
// branch.
void Visit(const engine::GameObject& o, bool underPlayer, bool inView, FigureOf fig, SceneDraw& out, bool& sunFound) {
    if (!o.activeInHierarchy()) return;
    underPlayer = underPlayer || o.CompareTag("Player");
    if (!fig.figure)
        for (const auto& comp : o.components())
            if (auto* f = engine::ComponentIndex::As<Figure>(comp.get())) {
                // A person is 1.8 m at scale 1, the root at the feet; a body lying down keeps its
                // height as its size on screen (its parts still span it).
                const engine::Transform& t = o.transform();
                fig.figure = f;
                fig.height = 1.8f * std::fabs(t.lossyScale().y);
                // From the feet, half the height along the body's own up axis: 0.9 m at scale 1,
                // and still mid-body when it lies down.
                fig.centre = t.position() + t.up() * (fig.height * 0.5f);
            }
    // Every object of the town, every frame, and almost none holds the view: the engine's cast
    // remembers per class that a component is not one.
    if (!inView)
        for (const auto& comp : o.components())
            if (auto* vm = engine::ComponentIndex::As<ViewModel>(comp.get()); vm && vm->isEnabled()) {
                inView = true;
                out.viewModelFov = vm->fieldOfView;
            }
    // Set even by a disabled or empty renderer: hiding an object's mesh must not bring out its
    // collider in greybox.
    bool hasMesh = false;
    for (const auto& comp : o.components()) {
        if (auto* mr = dynamic_cast<const MeshRenderer*>(comp.get())) {
            hasMesh = true;
            if (!mr->isEnabled()) continue;
            DrawItem d;
            d.color = mr->color;
            d.emissive = mr->emissive;
            // What is in the view model casts no shadow, whatever the renderer says.
            d.castShadows = mr->castShadows && !inView;
            d.layer = o.layer;
            d.viewModel = inView;
            d.source = mr;
            // Offset and size apply in the object's own space, before its transform, so they turn
            // and scale with it.
            Mat4 local = Mat4::TRS(mr->offset, Quat::identity(), mr->size);
            d.model = o.transform().localToWorldMatrix() * local;
            if (mr->primitive == PrimitiveType::Mesh) {
                if (mr->indices.empty()) continue;
                d.mesh = {MeshKind::Custom, mr->meshKey() & ~kColliderMeshBit};
                d.positions = &mr->vertices;
                d.indices = &mr->indices;
            } else if (mr->primitive == PrimitiveType::Model) {
                if (mr->model.empty()) continue;
                // The figure's details go on Model items only; other primitives on a person are
                // drawn without them.
                d.mesh = {MeshKind::Model, ModelKey(mr->model)};
                d.modelName = &mr->model;
                d.figure = fig.figure;
                d.figureCentre = fig.centre;
                d.figureHeight = fig.height;
            } else {
                d.mesh = PrimitiveMesh(mr->primitive);
            }
            // Models carry their own colours per part: no texture over a face or a leaf.
            if (!inView && mr->primitive != PrimitiveType::Model) {
                // A box's size in metres (its columns' lengths): a house's walls and a crate's faces
                // are laid by it.
                const float* m = d.model.m;
                // The matrix keeps its columns one after another, four floats each, so the axes
                // start at 0, 4 and 8; a column's length is the scale along that axis.
                auto len = [](const float* c) { return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]); };
                const engine::Vec3 box =
                    mr->primitive == PrimitiveType::Box ? engine::Vec3{len(m), len(m + 4), len(m + 8)} : engine::Vec3{};
                d.surface = SurfaceCode(ChooseSurface(o.tag, mr->color, mr->primitive == PrimitiveType::Mesh, box));
            }
            out.items.push_back(d);
        } else if (auto* l = dynamic_cast<const Light*>(comp.get()); l && !sunFound && l->isEnabled()) {
            sunFound = true;
            Vec3 f = o.transform().forward().normalized();
            // A forward of zero length leaves the default direction set by CollectScene.
            if (f.sqrMagnitude() > 0) out.sun.direction = f;
            out.sun.color = l->color;
            out.sun.intensity = l->intensity;
            out.sun.shadows = l->shadows;
        }
    }
    // Colliders stand in only where there is no renderer on this very object; a child is judged on
    // its own. The player's colliders and triggers are never drawn.
    if (!hasMesh && !underPlayer)
        for (const auto& comp : o.components())
            if (auto* c = dynamic_cast<const physics::Collider*>(comp.get()); c && c->isEnabled() && !c->isTrigger)
                AddGreybox(o, *c, out);
    for (const engine::GameObject* child : o.transform().children())
        Visit(*child, underPlayer, inView, fig, out, sunFound);
}

}  // namespace

// Works only for items that carry their own positions and indices; others make it fail. On
// failure, out may already hold the members merged so far, so use it only when this returns true.
bool MergeFlatItems(const std::vector<const DrawItem*>& members, MeshData& out, std::string& error) {
    out = {};
    MeshData one;
    for (const DrawItem* d : members) {
        if (!d || !d->positions || !d->indices) {
            error = "a member has no mesh data";
            return false;
        }
        std::vector<Vec3> world(d->positions->size());
        for (std::size_t i = 0; i < world.size(); ++i) world[i] = d->model.MultiplyPoint((*d->positions)[i]);
        // Normals from the placed triangles: a flat face's normal through the matrix is the normal of
        // the moved face (up to its side, and both sides of these meshes are lit alike).
        if (!MakeFlatMesh(world, *d->indices, one, error)) return false;
        // Each member's indices count from 0, so they are moved past the vertices already there:
        // after a member of 12 vertices, the next one's index 0 becomes 12.
        const auto base = static_cast<std::uint32_t>(out.vertexCount());
        out.vertices.insert(out.vertices.end(), one.vertices.begin(), one.vertices.end());
        for (std::uint32_t i : one.indices) out.indices.push_back(base + i);
        // The colour is written into each vertex, as the merged mesh no longer has one per item;
        // alpha is fixed at 1.
        for (std::size_t v = 0; v < one.vertexCount(); ++v)
            out.colors.insert(out.colors.end(), {d->color.r, d->color.g, d->color.b, 1.0f});
    }
    return true;
}

// Starts afresh on each call. The values set here stand when the scene has no enabled light or
// view model.
void CollectScene(const engine::Engine& e, SceneDraw& out, const GreyboxPalette& greybox) {
    out.items.clear();
    out.greybox = &greybox;
    out.sun = Sun{};
    out.viewModelFov = 55;
    out.sun.direction = Vec3{0.3f, -0.8f, 0.5f}.normalized();
    bool sunFound = false;
    for (const engine::GameObject* root : e.roots()) Visit(*root, false, false, FigureOf{}, out, sunFound);
    // The palette is only lent for the walk; clearing the pointer keeps out from holding it after
    // the caller's palette is gone.
    out.greybox = nullptr;
}

}  // namespace render
