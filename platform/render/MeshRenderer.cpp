/*
 * Gives every mesh renderer an identity of its own for its mesh data, and lists the fields of the
 * renderer, the light and the time of day for their Describers.
 */
#include "MeshRenderer.h"

#include <atomic>

#include "TimeOfDay.h"

namespace render {

namespace {
std::uint32_t NextMeshId() {
    // Atomic, so components created on different threads still get different ids. The id fills the
    // upper half of meshKey(): id 3 after two SetMesh calls gives (3 << 32) | 2.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
}  // namespace

MeshRenderer::MeshRenderer() : id_(NextMeshId()) {}

// A copy (Instantiate) owns its own mesh data, so it gets its own identity.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : engine::Component(o),
      primitive(o.primitive),
      vertices(o.vertices),
      indices(o.indices),
      model(o.model),
      color(o.color),
      emissive(o.emissive),
      size(o.size),
      offset(o.offset),
      castShadows(o.castShadows),
      id_(NextMeshId()) {}

void MeshRenderer::SetMesh(std::vector<engine::Vec3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    // Without the new version the key would stay the same and the change could not be noticed by
    // it.
    MarkMeshDirty();
}

// id_ and meshVersion_ are left out on purpose: they identify one live component and are not part
// of its data.
void MeshRenderer::Describe(engine::Describer<MeshRenderer>& d) {
    d.field("primitive", &MeshRenderer::primitive);
    d.field("vertices", &MeshRenderer::vertices);
    d.field("indices", &MeshRenderer::indices);
    d.field("model", &MeshRenderer::model);
    d.field("color", &MeshRenderer::color);
    d.field("emissive", &MeshRenderer::emissive);
    d.field("size", &MeshRenderer::size);
    d.field("offset", &MeshRenderer::offset);
    d.field("castShadows", &MeshRenderer::castShadows);
}

void Light::Describe(engine::Describer<Light>& d) {
    d.field("color", &Light::color);
    d.field("intensity", &Light::intensity);
    d.field("shadows", &Light::shadows);
}

void TimeOfDay::Describe(engine::Describer<TimeOfDay>& d) { d.field("preset", &TimeOfDay::preset); }

}  // namespace render
