// Surface textures: which surfaces get which grain, and the painted grain itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/Surfaces.h"

namespace {

using render::Surface;

TEST(Surfaces, TagColourAndShapeChooseTheGrain) {
    struct Case {
        const char* tag;
        engine::Color color;
        bool builtMesh;
        Surface want;
    } cases[] = {
        {"Dirt", {0.45f, 0.56f, 0.3f}, true, Surface::Terrain},
        {"Dirt", {0.86f, 0.8f, 0.6f}, false, Surface::Sand},
        {"Stone", {0.30f, 0.30f, 0.32f}, false, Surface::Asphalt},
        {"Stone", {0.70f, 0.40f, 0.30f}, false, Surface::Brick},
        {"Stone", {0.86f, 0.80f, 0.68f}, false, Surface::Plaster},
        {"Stone", {0.40f, 0.40f, 0.44f}, false, Surface::Plaster},  // dark, but not the road's grey
        {"Wood", {0.62f, 0.26f, 0.18f}, true, Surface::RoofTiles},
        {"Wood", {0.55f, 0.38f, 0.22f}, false, Surface::Planks},
        {"Metal", {0.45f, 0.47f, 0.5f}, false, Surface::Metal},
        {"Flesh", {0.85f, 0.66f, 0.52f}, false, Surface::None},
        {"Glass", {0.35f, 0.5f, 0.62f}, false, Surface::None},
        {"Water", {0.16f, 0.36f, 0.52f}, false, Surface::Water},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::SurfaceFor(c.tag, c.color, c.builtMesh), c.want) << c.tag << " " << c.color.r;
}

TEST(Surfaces, EveryLayerHasGrainAroundOneHalfAndTilesWithoutASeam) {
    constexpr int n = render::kSurfaceTextureSize;
    for (int l = 0; l < render::kSurfaceLayers; ++l) {
        auto px = render::PaintSurface(static_cast<Surface>(l));
        ASSERT_EQ(px.size(), static_cast<std::size_t>(n) * n);
        double sum = 0, sq = 0;
        for (auto v : px) {
            sum += v;
            sq += static_cast<double>(v) * v;
        }
        double mean = sum / px.size(), sd = std::sqrt(sq / px.size() - mean * mean);
        // Multiplied by two in the shader: a mean near the middle keeps the surface's own colour.
        // (The sky's cloud layer is a coverage instead: clear sky between the clouds.)
        if (static_cast<Surface>(l) != Surface::Clouds) {
            EXPECT_NEAR(mean, 128, 20) << "layer " << l;
        }
        EXPECT_GT(sd, 4) << "layer " << l << " is flat";
        // Across the wrap (last column to first, top row to bottom) the step is no larger than
        // across the middle, where every pattern (bricks, tiles, planks) is at the same phase.
        auto at = [&](int x, int y) { return static_cast<int>(px[static_cast<std::size_t>(y) * n + x]); };
        double wrap = 0, inside = 0;
        for (int i = 0; i < n; ++i) {
            wrap += std::abs(at(n - 1, i) - at(0, i)) + std::abs(at(i, n - 1) - at(i, 0));
            inside += std::abs(at(n / 2 - 1, i) - at(n / 2, i)) + std::abs(at(i, n / 2 - 1) - at(i, n / 2));
        }
        EXPECT_LT(wrap, inside * 2.0 + n) << "layer " << l << " shows a seam";
    }
    // The same bytes every time: nothing depends on the clock or the machine.
    EXPECT_EQ(render::PaintSurface(Surface::Brick), render::PaintSurface(Surface::Brick));
}

}  // namespace
