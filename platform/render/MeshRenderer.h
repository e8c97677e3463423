#pragma once
// What the scene pass draws: a shape in a flat colour on a scene object, and the sun lighting it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EnumCodec.h"

namespace render {

// Primitive shapes are unit sized around the origin (Plane lies in x/z facing up, Quad in x/y facing -z,
// toward a camera looking down +z); `Mesh` draws the component's own vertices and indices; `Model`
// draws the built-in shape named by `model` (Models.h: people's parts, clothes, the town's props),
// in metres, shared by every renderer that names it.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad, Mesh, Model };

class MeshRenderer : public engine::Component {
    LS_COMPONENT(MeshRenderer)
public:
    MeshRenderer();
    MeshRenderer(const MeshRenderer& other);

    PrimitiveType primitive = PrimitiveType::Box;
    // Used when primitive is Mesh: vertices in the object's local space, three indices per triangle.
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
    // Used when primitive is Model.
    std::string model;
    engine::Color color{0.7f, 0.7f, 0.7f, 1};
    // Added after lighting (glowing parts, muzzle flashes); black for none.
    engine::Color emissive{0, 0, 0, 1};
    // Scale and offset of the shape in the object's local space (before the object's transform).
    engine::Vec3 size{1, 1, 1};
    engine::Vec3 offset{};
    bool castShadows = true;

    // Replaces the generated mesh; the renderer re-uploads it on the next frame.
    void SetMesh(std::vector<engine::Vec3> v, std::vector<int> i);
    // Call after editing `vertices` or `indices` in place.
    void MarkMeshDirty() { ++meshVersion_; }
    // Identity of this component's mesh data (unique per component, bumped on each change).
    std::uint64_t meshKey() const { return (static_cast<std::uint64_t>(id_) << 32) | meshVersion_; }

    static void Describe(engine::Describer<MeshRenderer>& d);

private:
    std::uint32_t id_;
    std::uint32_t meshVersion_ = 0;
};

// The sun: a directional light shining along its object's forward (z). The first enabled one on an
// active object lights the scene; without one a default sun from above and behind the camera is used.
class Light : public engine::Component {
    LS_COMPONENT(Light)
public:
    engine::Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;

    static void Describe(engine::Describer<Light>& d);
};

}  // namespace render

LS_ENUM_CODEC(render::PrimitiveType, {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Mesh", "Model"});
