#pragma once
// What one frame of the scene pass draws, gathered from the objects without touching the GPU:
// every MeshRenderer, plus a greybox stand-in for each solid collider on an object that has no
// MeshRenderer (so scenes built from colliders alone can be seen), and the sun.
#include <cstdint>
#include <vector>

#include "Meshes.h"
#include "platform/engine/Engine.h"

namespace render {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

// Names a mesh: a primitive (Capsule with its height in tenths of its diameter) or a user mesh
// identified by its owner and version.
struct MeshId {
    MeshKind kind = MeshKind::Box;
    std::uint64_t key = 0;
    bool operator==(const MeshId&) const = default;
};

struct DrawItem {
    MeshId mesh;
    engine::Mat4 model;
    engine::Color color;
    engine::Color emissive{0, 0, 0, 1};
    bool castShadows = true;
    int layer = 0;  // the object's, for the cameras' culling masks
    bool viewModel = false;  // under a ViewModel: the main camera's first-person pass only
    // Custom meshes only: where to build the mesh from when it is not uploaded yet (valid this frame).
    const std::vector<engine::Vec3>* positions = nullptr;
    const std::vector<int>* indices = nullptr;
};

struct Sun {
    engine::Vec3 direction{0.3f, -0.8f, 0.5f};  // where the light travels (unit)
    engine::Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
};

// Greybox colours by what a collider belongs to.
namespace greybox {
inline constexpr engine::Color kGround{0.45f, 0.50f, 0.32f, 1};   // "Environment", ground, terrain
inline constexpr engine::Color kStatic{0.58f, 0.52f, 0.43f, 1};   // large static boxes
inline constexpr engine::Color kFigure{0.80f, 0.28f, 0.20f, 1};   // "Flesh", "Head", enemies
inline constexpr engine::Color kOther{0.62f, 0.62f, 0.64f, 1};
}  // namespace greybox

struct SceneDraw {
    std::vector<DrawItem> items;
    Sun sun;
    float viewModelFov = 55;  // of the first ViewModel met
};

// Active, enabled MeshRenderers and greybox colliders of the engine's objects. The object tagged
// "Player" and everything under it draw no greybox (the view is first person).
void CollectScene(const engine::Engine& e, SceneDraw& out);

}  // namespace render
