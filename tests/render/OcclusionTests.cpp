// Corner occlusion: what stands around a shape darkens the corners it crowds, and only those.
#include <gtest/gtest.h>

#include "platform/render/Occlusion.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using render::CornerLight;

namespace {

// Corner index: x + 2 y + 4 z, each bit the + side.
constexpr int kLowMinusX = 0, kLowPlusX = 1, kHighMinusX = 2, kHighPlusX = 3;

// Reports every point as 10 m above the ground, so in the tests that use it only other shapes
// could darken a corner.
const auto kOcclusionNoGround = [](Vec3) { return 10.0f; };

TEST(Occlusion, AShapeInTheOpenKeepsAllItsLight) {
    CornerLight l = render::CornerOcclusion(Mat4::TRS({0, 1, 0}, Quat::identity(), {2, 2, 2}), {}, kOcclusionNoGround);
    for (float v : l) EXPECT_FLOAT_EQ(v, 1);
}

TEST(Occlusion, TheGroundDarkensTheLowerCornersAndAWallTheCornersBesideIt) {
    // A 2 m block standing on the ground, a wall touching its +x side.
    const Mat4 block = Mat4::TRS({0, 1, 0}, Quat::identity(), {2, 2, 2});
    auto ground = [](Vec3 p) { return p.y; };  // the ground at y = 0
    CornerLight open = render::CornerOcclusion(block, {}, ground);
    EXPECT_LT(open[kLowMinusX], 0.8f);
    EXPECT_FLOAT_EQ(open[kHighMinusX], 1) << "the upper corners are a block's height off the ground";
    // The two vectors are a centre and half extents. In x that is 1.5 ± 0.5, or 1 to 2, which
    // meets the block's side at x = 1; in y it is 0 to 4, well past the block's top at 2, so the
    // wall crowds the upper +x corners too.
    const render::Bounds wall{{1.5f, 2, 0}, {0.5f, 2, 4}};
    CornerLight walled = render::CornerOcclusion(block, {&wall}, ground);
    EXPECT_LT(walled[kHighPlusX], 0.9f) << "the corner against the wall";
    EXPECT_NEAR(walled[kHighMinusX], 1, 0.01f) << "the far side, two metres off, hardly";
    EXPECT_LT(walled[kLowPlusX], walled[kHighPlusX]) << "wall and ground together";
    for (float v : walled) EXPECT_GE(v, 0.4f) << "never black";
}

TEST(Occlusion, ABakeWaitsForTheShapeToSettleAndForgetsItWhenItMoves) {
    Mat4 model = Mat4::TRS({0, 1, 0}, Quat::identity(), {2, 2, 2});
    const Mat4 wallModel = Mat4::TRS({1.5f, 2, 0}, Quat::identity(), {1, 4, 8});
    render::Bounds box{{0, 1, 0}, {1, 1, 1}}, wall{{1.5f, 2, 0}, {0.5f, 2, 4}};
    int shapeTag = 0, wallTag = 0;
    render::OcclusionBake bake;
    // The list holds the address of model, so the later assignment to it reaches the bake without
    // the list being rebuilt.
    std::vector<render::OcclusionBake::Shape> shapes{{&shapeTag, &model, &box, true, true},
                                                     {&wallTag, &wallModel, &wall, true, true}};
    // Each call runs one Update and so counts as one frame. Adding or dropping a call shifts the
    // settling count and what bakedLastFrame() reports.
    auto corner = [&] { return bake.Update(shapes, kOcclusionNoGround)[0][kHighPlusX]; };
    for (int f = 0; f < render::OcclusionBake::kSettleFrames; ++f) EXPECT_FLOAT_EQ(corner(), 1) << "frame " << f;
    EXPECT_LT(corner(), 0.9f) << "settled: worked out";
    // Both shapes have stood still equally long, so the same Update bakes the two of them.
    EXPECT_EQ(bake.bakedLastFrame(), 2);
    EXPECT_LT(corner(), 0.9f);
    EXPECT_EQ(bake.bakedLastFrame(), 0) << "once";
    model = Mat4::TRS({0, 1, 5}, Quat::identity(), {2, 2, 2});  // carried away from the wall
    EXPECT_FLOAT_EQ(corner(), 1) << "moving: open";
}

}  // namespace
