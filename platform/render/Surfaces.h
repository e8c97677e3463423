#pragma once
// What a surface is made of, for its texture: worked out from the object's impact tag (the same
// tags the bullets read: "Stone", "Wood", "Metal", "Dirt"), its colour and whether it is a built
// mesh (terrain, roofs). People, glass, water and the held weapon stay plain.
//
// The textures are painted here from noise and patterns at start-up (a few milliseconds for all of
// them), as greys around one half that multiply the surface's own colour, so the town keeps its
// palette and each surface gains grain: blades and patches of grass, rock strata, plaster, brick
// courses, roof-tile rows, planks, asphalt grit, brushed metal. Each tiles seamlessly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// Layers of the texture array, in order. Terrain picks grass or rock per face by its slope.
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
    Clouds,   // the sky's, not a surface's
    Terrain,  // not a layer: grass on the flats, rock on the slopes (the shader chooses)
    Water,    // not a layer: the water's own program (waves, reflection, glint)
};
constexpr int kSurfaceLayers = 10;
constexpr int kSurfaceTextureSize = 256;

Surface SurfaceFor(const std::string& tag, const engine::Color& color, bool builtMesh);

// Metres of world one repeat of the layer's texture covers.
float SurfaceRepeat(Surface s);

// Layer `s` (0 .. kSurfaceLayers-1), kSurfaceTextureSize squared, one byte a texel, rows from the
// bottom. Deterministic: the same bytes on every run and machine.
std::vector<std::uint8_t> PaintSurface(Surface s);

}  // namespace render
