#pragma once
// What one frame of the scene pass draws, gathered from the objects without touching the GPU:
// every MeshRenderer, plus a greybox stand-in for each solid collider on an object that has no
// MeshRenderer (so scenes built from colliders alone can be seen), and the sun.
#include <cstdint>
#include <vector>

#include "Meshes.h"
#include "RenderSettings.h"
#include "platform/engine/Engine.h"

namespace render {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Model, Custom };

// Names a mesh: a primitive (Capsule with its height in tenths of its diameter), a built-in model
// (by the hash of its name) or a user mesh identified by its owner and version.
struct MeshId {
    MeshKind kind = MeshKind::Box;
    std::uint64_t key = 0;
    std::uint8_t detail = 0;  // models: ModelDetail (Models.h), chosen by the renderer each frame
    bool operator==(const MeshId&) const = default;
};

struct DrawItem {
    MeshId mesh;
    engine::Mat4 model;
    engine::Color color;
    engine::Color emissive{0, 0, 0, 1};
    bool castShadows = true;
    int layer = 0;                 // the object's, for the cameras' culling masks
    bool viewModel = false;        // under a ViewModel: the main camera's first-person pass only
    std::int8_t surface = -1;      // Surfaces.h: the texture layer, -2 terrain, -3 water, -1 plain
    const void* source = nullptr;  // the component that drew it (the same one frame after frame)
    // Custom meshes only: where to build the mesh from when it is not uploaded yet (valid this frame).
    const std::vector<engine::Vec3>* positions = nullptr;
    const std::vector<int>* indices = nullptr;
    // Models only: the name to build it from (valid this frame).
    const std::string* modelName = nullptr;
    // Models only: the Figure the part belongs to (all of a person's parts change detail together,
    // by the person's height on screen), else null (the model's own box decides).
    const void* figure = nullptr;
    engine::Vec3 figureCentre{};
    float figureHeight = 0;
};

struct Sun {
    engine::Vec3 direction{0.3f, -0.8f, 0.5f};  // where the light travels (unit)
    engine::Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
};

struct SceneDraw {
    std::vector<DrawItem> items;
    Sun sun;
    const GreyboxPalette* greybox = nullptr;  // while CollectScene runs
    float viewModelFov = 55;                  // of the first ViewModel met
};

// The flat meshes of `members` (Custom items with their positions and indices) folded into one, in
// world space: each triangle where its item's matrix puts it, flat-shaded, with the item's colour in
// its vertices (drawn white, the merged mesh shows each member's colour, as one call). False, with
// the reason, when a member's data cannot make a mesh.
bool MergeFlatItems(const std::vector<const DrawItem*>& members, MeshData& out, std::string& error);

// Active, enabled MeshRenderers and greybox colliders of the engine's objects. The object tagged
// "Player" and everything under it draw no greybox (the view is first person).
// Greybox colours come from the scene's render settings (RenderSettings.h).
void CollectScene(const engine::Engine& e, SceneDraw& out, const GreyboxPalette& greybox = GreyboxPalette{});

}  // namespace render
