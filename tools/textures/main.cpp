// Writes the surface textures the game paints at start-up as PNG files, one a layer, and prints
// their hash (the same on every run and machine) and how long the painting took.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/ImageFile.h"
#include "platform/render/Surfaces.h"

namespace {

// The position in the table is the layer index, so index 2 gives "sand" and main writes that layer
// as sand.png. An index outside the table gives "layer".
const char* LayerName(int layer) {
    // A new layer needs its name here in the same position: surplus names do not compile, but a
    // missing one leaves a null pointer that main would turn into a std::string.
    static const char* const names[render::kTextureLayers] = {"grass",      "rock",   "sand",    "plaster", "brick",
                                                              "roof-tiles", "planks", "asphalt", "metal",   "clouds",
                                                              "siding",     "crate",  "dirt",    "terrain"};
    return layer >= 0 && layer < render::kTextureLayers ? names[layer] : "layer";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_textures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // With an error_code the call reports failure here instead of throwing; a directory that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "paint_textures: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Both clock readings enclose the painting alone, so PNG encoding and disk speed stay out of
    // the figure.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::vector<std::uint8_t>> layers = render::PaintTextureLayers();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int failed = 0;
    for (int l = 0; l < render::kTextureLayers; ++l) {
        render::Image im;
        im.width = im.height = render::kSurfaceTextureSize;
        im.rgba = layers[static_cast<std::size_t>(l)];
        const std::string path = (out / (std::string(LayerName(l)) + ".png")).string();
        // A failed save is only counted, so the remaining layers are still written and the exit
        // status becomes 1.
        if (!render::SavePng(path, im)) ++failed;
    }
    std::printf("%d layers of %d x %d painted in %.1f ms, hash %016llx\n", render::kTextureLayers,
                render::kSurfaceTextureSize, render::kSurfaceTextureSize, ms,
                static_cast<unsigned long long>(render::TextureLayersHash(layers)));
    return failed ? 1 : 0;
}
