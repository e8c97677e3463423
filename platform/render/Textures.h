#pragma once
// Pictures to GL textures, the same on desktop GL 3.3 and GL ES 3.0 / WebGL 2. Needs a current
// context. A texture made here is mipmapped (so fine detail fades to its average with distance
// instead of shimmering) and filtered anisotropically where the GL offers it and is not a software
// rasteriser (there anisotropy costs many times the frame for a change hardly seen).
#include <cstdint>
#include <string>

#include "platform/render/ImageFile.h"

namespace render {

struct TextureOptions {
    // Colour pictures drawn by the lit passes are stored as sRGB, so the sampler hands the shader
    // linear light. Pictures the UI draws straight to the screen want false (the UI blends in the
    // screen's own encoding), as do greys that multiply a colour and data (normals, masks).
    bool srgb = true;
    bool mipmaps = true;
    bool repeat = true;    // false: clamped to the edge (UI pictures, so edges do not bleed)
    float anisotropy = 4;  // the most asked for; 1 turns it off
};

// Uploads `image` to a new 2D texture and returns its name, or 0 (logged) when the image is empty
// or the GL refuses it. The image's top row is the texture's first row: v = 0 samples the top.
unsigned UploadTexture(const Image& image, const TextureOptions& options = {}, const std::string& name = "texture");

// Loads the PNG at `path` and uploads it; 0 (logged) when either step fails.
unsigned LoadTexture(const std::string& path, const TextureOptions& options = {});

void DeleteTexture(unsigned texture);

// What the current context offers; each call asks the GL, so ask when loading, not every frame.
bool GlHasExtension(const char* name);
bool GlIsSoftwareRasteriser();
// The anisotropy to set for `wanted`: 1 where the GL has none or is a software rasteriser.
float GlUsableAnisotropy(float wanted);
// Sets it on the texture bound to `target` (no-op where GlUsableAnisotropy is 1).
void ApplyAnisotropy(unsigned target, float wanted);

}  // namespace render
