// Surface textures: which surfaces get which grain, and the painted grain itself.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/render/Surfaces.h"

namespace {

using render::Surface;

TEST(Surfaces, TagColourAndShapeChooseTheGrainAndHowItIsLaid) {
    using render::Laying;
    const engine::Vec3 none{};
    struct Case {
        const char* what;
        const char* tag;
        engine::Color color;
        bool builtMesh;
        engine::Vec3 box;
        render::SurfaceChoice want;
    } cases[] = {
        {"terrain", "Dirt", {0.45f, 0.56f, 0.3f}, true, none, {Surface::Terrain}},
        {"beach", "Dirt", {0.86f, 0.8f, 0.6f}, false, {20, 1, 8}, {Surface::Sand}},
        {"street", "Stone", {0.30f, 0.30f, 0.32f}, false, {80, 0.1f, 10}, {Surface::Asphalt}},
        {"brick house", "Stone", {0.70f, 0.40f, 0.30f}, false, {12, 6.5f, 10}, {Surface::Brick, Laying::Walls}},
        {"house", "Stone", {0.86f, 0.80f, 0.68f}, false, {11.5f, 9.5f, 13}, {Surface::Plaster, Laying::Walls}},
        // Dark, but a house: its walls, not the road's grey.
        {"grey house", "Stone", {0.30f, 0.30f, 0.32f}, false, {10, 6, 10}, {Surface::Plaster, Laying::Walls}},
        {"bell tower", "Stone", {0.88f, 0.84f, 0.76f}, false, {5, 30, 5}, {Surface::Plaster, Laying::Walls}},
        // Below a storey, or too thin for a room: grain only, no windows.
        {"quay", "Stone", {0.62f, 0.60f, 0.56f}, false, {330, 3, 60}, {Surface::Plaster}},
        {"garden wall", "Stone", {0.70f, 0.68f, 0.64f}, false, {20, 5, 0.4f}, {Surface::Plaster}},
        {"boulder", "Stone", {0.55f, 0.53f, 0.5f}, false, {3.3f, 2.6f, 3.9f}, {Surface::Plaster}},
        {"roof", "Wood", {0.62f, 0.26f, 0.18f}, true, none, {Surface::RoofTiles}},
        {"barn", "Wood", {0.60f, 0.25f, 0.2f}, false, {16, 7, 10}, {Surface::Siding, Laying::Walls}},
        {"timber stack", "Wood", {0.55f, 0.38f, 0.22f}, false, {4, 1.2f, 1.4f}, {Surface::Planks}},
        {"pier", "Wood", {0.55f, 0.38f, 0.22f}, false, {5, 0.6f, 52}, {Surface::Planks}},
        {"crate", "Wood", {0.60f, 0.45f, 0.28f}, false, {1.2f, 1.2f, 1.2f}, {Surface::Crate, Laying::Fitted}},
        {"hedge", "Wood", {0.25f, 0.45f, 0.2f}, false, {10, 1.3f, 0.5f}, {Surface::Grass}},
        {"warehouse", "Metal", {0.55f, 0.6f, 0.62f}, false, {30, 8, 16}, {Surface::Metal, Laying::Walls}},
        {"lamp post", "Metal", {0.45f, 0.47f, 0.5f}, false, {0.2f, 4, 0.2f}, {Surface::Metal}},
        {"person", "Flesh", {0.85f, 0.66f, 0.52f}, false, {0.5f, 1.8f, 0.3f}, {Surface::None}},
        {"window", "Glass", {0.35f, 0.5f, 0.62f}, false, {1.4f, 1.5f, 0.12f}, {Surface::None}},
        {"sea", "Water", {0.16f, 0.36f, 0.52f}, false, {600, 1, 600}, {Surface::Water}},
    };
    for (const Case& c : cases) EXPECT_EQ(render::ChooseSurface(c.tag, c.color, c.builtMesh, c.box), c.want) << c.what;
}

TEST(Surfaces, TheShaderCodeCarriesTheLayerAndTheLaying) {
    using render::Laying;
    EXPECT_EQ(render::SurfaceCode({Surface::None}), -1);
    EXPECT_EQ(render::SurfaceCode({Surface::Terrain}), -2);
    EXPECT_EQ(render::SurfaceCode({Surface::Water, Laying::Walls}), -3);
    EXPECT_EQ(render::SurfaceCode({Surface::Grass}), 0);
    EXPECT_EQ(render::SurfaceCode({Surface::Brick, Laying::Walls}), 16 + 4);
    EXPECT_EQ(render::SurfaceCode({Surface::Crate, Laying::Fitted}), 32 + 11);
    EXPECT_EQ(render::SurfaceCode({Surface::Dirt}), 12);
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

namespace {

TEST(Surfaces, ThePaintingIsTheSameEveryTimeAndTheTerrainLayerCarriesItsThreeGrains) {
    const auto a = render::PaintTextureLayers();
    const auto b = render::PaintTextureLayers();
    ASSERT_EQ(a.size(), static_cast<std::size_t>(render::kTextureLayers));
    EXPECT_EQ(a, b);
    EXPECT_EQ(render::TextureLayersHash(a), render::TextureLayersHash(b));
    // One texel changed, or one layer's bytes moved to the next, changes the hash.
    auto changed = a;
    changed[5][1000] ^= 1;
    EXPECT_NE(render::TextureLayersHash(changed), render::TextureLayersHash(a));
    auto moved = a;
    moved[3].push_back(moved[4].front());
    moved[4].erase(moved[4].begin());
    EXPECT_NE(render::TextureLayersHash(moved), render::TextureLayersHash(a));

    const auto grass = render::PaintSurface(Surface::Grass), rock = render::PaintSurface(Surface::Rock),
               dirt = render::PaintSurface(Surface::Dirt), brick = render::PaintSurface(Surface::Brick);
    const auto& terrain = a[render::kTerrainLayer];
    const auto& bricks = a[static_cast<std::size_t>(Surface::Brick)];
    for (std::size_t i : {std::size_t{0}, std::size_t{777}, std::size_t{40000}}) {
        EXPECT_EQ(terrain[i * 4], grass[i]);
        EXPECT_EQ(terrain[i * 4 + 1], rock[i]);
        EXPECT_EQ(terrain[i * 4 + 2], dirt[i]);
        EXPECT_EQ(bricks[i * 4], brick[i]);
        EXPECT_EQ(bricks[i * 4 + 2], brick[i]);
    }
}

// A ridge: flat ground at the foot, a steep face, a high flat top (grid 10 m, rising 12 m a step
// in the middle); the rows of a mesh the world builder would make.
TEST(Surfaces, TerrainCornersBlendByTheSmoothSlopeAndTheirWeightsAddUpToOne) {
    std::vector<engine::Vec3> pos;
    std::vector<int> idx;
    const float heights[6] = {5, 5, 5, 17, 29, 30};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i) pos.push_back({i * 10.0f, heights[i], j * 10.0f});
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i) {
            int a = j * 6 + i, b = a + 1, c = a + 6, d = a + 7;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    const std::vector<float> w = render::TerrainVertexColours(pos, idx);
    ASSERT_EQ(w.size(), idx.size() * 4);
    auto weightsAt = [&](int vertex) {
        for (std::size_t k = 0; k < idx.size(); ++k)
            if (idx[k] == vertex) return std::array<float, 4>{w[k * 4], w[k * 4 + 1], w[k * 4 + 2], w[k * 4 + 3]};
        return std::array<float, 4>{};
    };
    for (std::size_t k = 0; k < idx.size(); ++k) {
        EXPECT_NEAR(w[k * 4] + w[k * 4 + 1] + w[k * 4 + 2], 1.0f, 1e-4f);
        EXPECT_EQ(w[k * 4 + 3], 1.0f);
    }
    // The same corner reads the same in every triangle it belongs to: no step at the faces' edges.
    for (std::size_t k = 0; k < idx.size(); ++k) EXPECT_EQ(weightsAt(idx[k])[1], w[k * 4 + 1]) << "corner " << idx[k];
    EXPECT_GT(weightsAt(6)[0], 0.9f) << "flat foot: grass";
    EXPECT_GT(weightsAt(9)[1], 0.9f) << "steep face: rock";
    EXPECT_LT(weightsAt(2)[1], weightsAt(3)[1]) << "rock grows toward the steep part";
    // A broken index list gives a colour per corner all the same, and never reads outside.
    const std::vector<float> bad = render::TerrainVertexColours(pos, {0, 1, 99});
    ASSERT_EQ(bad.size(), 12u);
    EXPECT_EQ(bad[8], 1.0f);
}

}  // namespace

namespace {

// A 20 m square at 0.5 m a texel: a tree's crown at (5, 5), a house's foot from (12, 12) to (16, 16).
TEST(Surfaces, GroundShadeDarkensUnderCrownsAndAlongTheFootOfWallsAndNowhereElse) {
    const render::GroundShadeArea area{0, 0, 20, 40};
    const std::vector<render::GroundDisc> crowns = {{5, 5, 3}};
    const std::vector<render::GroundFootprint> feet = {{12, 12, 16, 16}};
    const std::vector<std::uint8_t> shade = render::BakeGroundShade(area, crowns, feet);
    ASSERT_EQ(shade.size(), 40u * 40u);
    auto at = [&](float x, float z) {
        return static_cast<int>(shade[static_cast<std::size_t>(z / 0.5f) * 40 + static_cast<std::size_t>(x / 0.5f)]);
    };
    EXPECT_LT(at(5, 5), 150) << "under the trunk";
    EXPECT_LT(at(5, 5), at(7, 5)) << "darkest at the trunk";
    EXPECT_EQ(at(5, 10), 255) << "past the crown's reach";
    EXPECT_LT(at(11.6f, 14), 215) << "at the wall's foot";
    EXPECT_LT(at(11.6f, 14), at(10.6f, 14)) << "fading away from the wall";
    EXPECT_EQ(at(9, 14), 255);
    EXPECT_EQ(at(1, 19), 255) << "open ground";
    // Broken input (a crown of no size, a foot turned inside out, numbers that are not) changes
    // nothing; an area of no size is all open; the same input gives the same bytes.
    const float nan = std::nanf("");
    EXPECT_EQ(render::BakeGroundShade(area, {{5, 5, 0}, {nan, 5, 3}}, {{16, 16, 12, 12}, {0, 0, nan, 3}}),
              std::vector<std::uint8_t>(1600, 255));
    EXPECT_EQ(render::BakeGroundShade({0, 0, 0, 8}, crowns, feet), std::vector<std::uint8_t>(64, 255));
    EXPECT_EQ(render::BakeGroundShade(area, crowns, feet), shade);
    // Outside the area: clipped, not written past the end.
    EXPECT_EQ(render::BakeGroundShade(area, {{-50, -50, 10}, {25, 25, 8}}, {}).size(), 1600u);
}

}  // namespace

namespace {

// A street 8 m wide across a 40 m square at 0.5 m a texel: the grass beside it wears to dirt,
// most at the kerb, none a few metres out.
TEST(Surfaces, GroundWearsToDirtBesideTheStreetsAndNowhereElse) {
    const render::GroundShadeArea area{0, 0, 40, 80};
    const std::vector<uint8_t> worn = render::BakeGroundWear(area, {{0, 16, 40, 24}});
    ASSERT_EQ(worn.size(), 80u * 80u);
    auto at = [&](float x, float z) {
        return static_cast<int>(worn[static_cast<std::size_t>(z / 0.5f) * 80 + static_cast<std::size_t>(x / 0.5f)]);
    };
    int nearKerb = 0, farOut = 0;
    for (float x = 1; x < 39; x += 1) {
        nearKerb += at(x, 24.3f) + at(x, 15.7f);
        farOut += at(x, 29.5f) + at(x, 10.5f);
    }
    EXPECT_GT(nearKerb / 76, 60) << "the kerb's grass is worn";
    EXPECT_EQ(farOut, 0) << "5 m out it is not";
    EXPECT_EQ(render::BakeGroundWear(area, {{0, 16, 40, 24}}), worn);
    EXPECT_EQ(render::BakeGroundWear(area, {{40, 24, 0, 16}}), std::vector<uint8_t>(6400, 0)) << "inside out";
}

}  // namespace
