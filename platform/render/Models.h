#pragma once
// The shapes of people and of the town's props, built in code (the game ships no model files):
// heads with faces, limbs, hands, hair, clothes, hats and gear for the figures; trees, bushes, grass,
// lamp posts, benches, market stalls, boats and gulls for the town. Each is in metres around its
// part's pivot (a limb hangs down -y from its joint, a figure looks along +z, a prop stands on y 0),
// with smooth normals and a colour per vertex: white where the renderer's colour is meant to show
// (skin, cloth), the part's own colours elsewhere (eyes, a trunk under its leaves, an awning's
// stripes). Deterministic: the same name gives the same mesh on every run.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Meshes.h"

namespace render {

// Full: every facet, for a thing seen up close. Coarse: about a quarter of the triangles and
// nothing smaller than a few centimetres, for a person or a prop a few dozen pixels tall (the
// renderer chooses by projected size, Culling.h). A coarse model may come out empty.
enum class ModelDetail : std::uint8_t { Full = 0, Coarse = 1 };

// Builds the model `name` into `out`; false (out empty) for a name that is no model.
bool MakeModel(std::string_view name, MeshData& out, ModelDetail detail = ModelDetail::Full);
// Every model's name.
std::vector<std::string_view> ModelNames();
// The mesh key of a model's name (FNV-1a of the name).
std::uint64_t ModelKey(std::string_view name);

}  // namespace render
