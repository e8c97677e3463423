/*
 * Shatters an object's mesh into single triangles that fly apart. Explode() gets the mesh from
 * MeshOf, checks it, picks an even share of its triangles and has MakeTriangleFragment build an
 * object for each, which it pushes and schedules for removal. Last it switches off the object's
 * own renderers and colliders.
 */
#include "platform/fx/MeshExploder.h"

#include <algorithm>

#include "platform/fx/MeshFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace fx {

void MeshExploder::Explode() {
    if (exploded) return;  // one burst per object, however many hits arrive in its last frame
    Mesh mesh;
    if (!MeshOf(gameObject(), mesh)) {
        engine::LogWarning("MeshExploder on '" + ObjectPath() + "': nothing to shatter (no mesh)");
        return;
    }
    if (!mesh.Valid()) {
        engine::LogError("MeshExploder on '" + ObjectPath() + "': the mesh has an index outside its vertices");
        return;
    }
    // Set only after the mesh has passed both checks, so a failed call leaves the object able to
    // explode later.
    exploded = true;
    std::size_t triangles = 0;
    for (const auto& s : mesh.subMeshes) triangles += s.size() / 3;
    std::size_t limit = static_cast<std::size_t>(std::max(0, maxFragments));
    // Rounds up so the limit holds: 130 triangles with a limit of 60 give a stride of 3 and 44
    // pieces. A limit of 0 makes no pieces, yet the object is still hidden.
    std::size_t stride = triangles > limit && limit > 0 ? (triangles + limit - 1) / limit : 1;
    engine::Vec3 centre = transform().position();
    std::size_t t = 0;
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& tri = mesh.subMeshes[s];
        // t runs on across sub-meshes, so the spread covers the whole mesh. One or two leftover
        // indices are skipped.
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3, ++t) {
            if (limit == 0 || t % stride != 0) continue;
            auto piece = MakeTriangleFragment(mesh, tri[i], tri[i + 1], tri[i + 2], mesh.MaterialOf(s), transform(),
                                              "Fragment " + std::to_string(t), kParticleLayer);
            // Each piece gets its own blast point, more often below the centre than above it.
            engine::Vec3 from = centre + engine::Vec3{random().Range(-0.3f, 0.3f), random().Range(-0.3f, 0.1f),
                                                      random().Range(-0.3f, 0.3f)};
            if (auto rb = piece->GetComponent<physics::Rigidbody>())
                rb->AddExplosionForce(force + random().Range(0.0f, forceJitter), from, radius, 0.5f);
            engine().Destroy(*piece, fragmentLifetime + random().Range(0.0f, lifetimeJitter));
        }
    }
    for (auto& r : gameObject().GetComponents<render::MeshRenderer>()) r->SetEnabled(false);
    for (auto& c : gameObject().GetComponents<physics::Collider>()) c->SetEnabled(false);
}

void MeshExploder::Describe(engine::Describer<MeshExploder>& d) {
    d.field("force", &MeshExploder::force);
    d.field("forceJitter", &MeshExploder::forceJitter);
    d.field("radius", &MeshExploder::radius);
    d.field("fragmentLifetime", &MeshExploder::fragmentLifetime);
    d.field("lifetimeJitter", &MeshExploder::lifetimeJitter);
    d.field("maxFragments", &MeshExploder::maxFragments);
    d.field("exploded", &MeshExploder::exploded);
    d.op("Explode", &MeshExploder::Explode);
}

}  // namespace fx
