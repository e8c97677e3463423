/*
 * Breaks a mesh into physics-driven fragments from a routine that Start launches. The routine
 * waits a frame, spawns a sample of triangles from each submesh, pushes them outwards, hides the
 * source and removes it a second later.
 */
#include "combat/TriangleExplosion1.h"

#include "platform/fx/MeshFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace combat {

void TriangleExplosion1::Start() { StartRoutine(SplitMesh(true), "SplitMesh"); }

engine::Routine TriangleExplosion1::SplitMesh(bool destroy) {
    // Our drawn objects have no skinned renderer, so this always gives the mesh a frame to appear.
    co_await engine::NextFrame();
    // Switched off before any fragment exists, so the pieces do not collide with the shape they
    // start inside.
    if (auto col = GetComponent<physics::Collider>()) col->SetEnabled(false);
    fx::Mesh mesh;
    if (!fx::MeshOf(gameObject(), mesh)) {
        engine::LogError("TriangleExplosion1 on '" + ObjectPath() + "': no mesh to split");
        co_return;
    }
    engine::Transform& self = transform();
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        engine::Log(std::to_string(s));
        const std::vector<int>& T = mesh.subMeshes[s];
        // The step of 50 keeps the number of fragments low: 120 indices give pieces at 0, 50 and
        // 100. The bound i + 2 keeps all three corners inside the list.
        for (std::size_t i = 0; i + 2 < T.size(); i += 50) {
            engine::Log(std::to_string(i));
            auto piece = fx::MakeTriangleFragment(mesh, T[i], T[i + 1], T[i + 2], mesh.MaterialOf(s), self,
                                                  "Triangle " + std::to_string(i / 3), fx::kParticleLayer);
            // Each piece gets its own blast centre, up to half a metre off to the sides and never
            // below the object's position, so the pieces scatter differently.
            engine::Vec3 from = self.position() + engine::Vec3{random().Range(-0.5f, 0.5f), random().Range(0.0f, 0.5f),
                                                               random().Range(-0.5f, 0.5f)};
            if (auto rb = piece->GetComponent<physics::Rigidbody>())
                rb->AddExplosionForce(static_cast<float>(random().Range(300, 500)), from, 5);
            // Fragments live between 1 and 6 seconds and vanish one by one.
            engine().Destroy(*piece, 1 + random().Range(0.0f, 5.0f));
        }
    }
    for (auto& r : gameObject().GetComponents<render::MeshRenderer>()) r->SetEnabled(false);
    co_await engine::Wait(1);
    // With destroy false the object stays, hidden and without its collider.
    if (destroy) engine().Destroy(gameObject());
}

void TriangleExplosion1::Describe(engine::Describer<TriangleExplosion1>& d) {
    d.op("SplitMesh", &TriangleExplosion1::SplitMesh);
}

}  // namespace combat
