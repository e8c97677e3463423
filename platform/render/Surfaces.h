#pragma once
// What a surface is made of, for its texture: worked out from the object's impact tag (the same
// tags the bullets read: "Stone", "Wood", "Metal", "Dirt"), its colour, whether it is a built
// mesh (terrain, roofs) and a box's size (a house's walls, a crate). People, glass, water and the
// held weapon stay plain.
//
// The textures are painted here from noise and patterns at start-up (a few milliseconds for all of
// them), as greys around one half that multiply the surface's own colour, so the town keeps its
// palette and each surface gains grain: blades and patches of grass, rock strata, plaster, brick
// courses, roof-tile rows, planks, asphalt grit, brushed metal, painted boards, crate slats, dirt.
// Each tiles seamlessly. A house's walls add rows of windows and a door, drawn by the scene shader
// on each face in the face's own metres (so they fall on storeys, whatever the box's size).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// Layers of the texture array, in order (the sky reads Clouds as layer 9).
enum class Surface : std::int8_t {
    None = -1,
    Grass = 0,
    Rock,
    Sand,
    Plaster,
    Brick,
    RoofTiles,
    Planks,
    Asphalt,
    Metal,
    Clouds,  // the sky's, not a surface's
    Siding,  // painted boards laid across, for wooden houses
    Crate,   // slats in a frame, one picture a face
    Dirt,
    Terrain,  // not a grey layer: grass, rock and dirt blended by the ground's slope and height
    Water,    // not a layer: the water's own program (waves, reflection, glint)
};
constexpr int kSurfaceLayers = 13;  // grey layers, Grass .. Dirt
// The terrain's layer after them: grass, rock and dirt grain in its red, green and blue.
constexpr int kTerrainLayer = kSurfaceLayers;
constexpr int kTextureLayers = kSurfaceLayers + 1;
constexpr int kSurfaceTextureSize = 256;

// How a layer is laid on a box: in world metres on each face's plane (the default), as a house's
// walls (also windows on every storey and a door at the foot of the front), or one picture fitted
// to each face (a crate).
enum class Laying : std::int8_t { World, Walls, Fitted };

struct SurfaceChoice {
    Surface surface = Surface::None;
    Laying laying = Laying::World;
    bool operator==(const SurfaceChoice&) const = default;
};

// `boxSize`: the box's size in metres when the shape is a box, zero otherwise.
SurfaceChoice ChooseSurface(const std::string& tag, const engine::Color& color, bool builtMesh,
                            engine::Vec3 boxSize = {});

// The code a draw item carries to the shader: -1 plain, -2 terrain, -3 water, else the layer plus
// 16 for walls and 32 for fitted faces.
std::int8_t SurfaceCode(SurfaceChoice choice);
// Codes laid as a house's walls (drawn by their own program).
constexpr bool IsWallCode(std::int8_t code) { return code >= 16 && code < 32; }

// Metres of world one repeat of the layer's texture covers.
float SurfaceRepeat(Surface s);

// Layer `s` (0 .. kSurfaceLayers-1), kSurfaceTextureSize squared, one byte a texel, rows from the
// bottom. Deterministic: the same bytes on every run and machine.
std::vector<std::uint8_t> PaintSurface(Surface s);

// Every layer of the texture array, kSurfaceTextureSize squared, four bytes a texel: the grey
// layers in red, green and blue alike, the terrain's with its three grains.
std::vector<std::vector<std::uint8_t>> PaintTextureLayers();

// A 64-bit hash of painted layers (FNV-1a over their bytes in order): two paintings are alike
// exactly when their hashes are, for all practical purposes.
std::uint64_t TextureLayersHash(const std::vector<std::vector<std::uint8_t>>& layers);

// Per-vertex colours for a flat-shaded terrain mesh made from `positions` and `indices` (one vertex
// a corner, in triangle order): how much grass, rock and dirt (red, green, blue; they add up to 1)
// and how open to the sky (alpha). Worked out from the ground's smooth normal and height, so the
// blend runs across the faces instead of changing at their edges.
std::vector<float> TerrainVertexColours(const std::vector<engine::Vec3>& positions, const std::vector<int>& indices);

// How open the ground is to the sky, seen from above: darker under the crowns of trees and along
// the foot of walls, for the terrain's shader. A square of `texels` a side over
// [minX, minX + size] x [minZ, minZ + size], rows along z, one byte a texel (255: open).
struct GroundShadeArea {
    float minX = 0, minZ = 0, size = 1;
    int texels = 512;
};
struct GroundDisc {  // a tree's or a bush's crown
    float x, z, radius;
};
struct GroundFootprint {  // a wall's or a house's foot
    float minX, minZ, maxX, maxZ;
};
std::vector<std::uint8_t> BakeGroundShade(const GroundShadeArea& area, const std::vector<GroundDisc>& crowns,
                                          const std::vector<GroundFootprint>& feet);
// How worn to dirt the ground is beside the streets and paths (`paths`, their footprints): most
// at the kerb, none 3 m out, broken up by noise so the edge is not a ruled line. Same layout,
// 0 untouched .. 255 bare dirt.
std::vector<std::uint8_t> BakeGroundWear(const GroundShadeArea& area, const std::vector<GroundFootprint>& paths);

}  // namespace render
