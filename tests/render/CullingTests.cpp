// What the renderer may skip before drawing: boxes around meshes against a camera's view, and which
// shadow casters stay in the kept shadow map.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Culling.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/StaticShadows.h"

using namespace engine;

using render::Frustum;
using render::StaticShadows;

TEST(Culling, WorldBoxOfARotatedScaledMeshHoldsEveryCorner) {
    // A 2 x 1 x 1 box turned 45 degrees about y and moved: its world box is the hull of its corners.
    render::Bounds local{{0, 0, 0}, {1, 0.5f, 0.5f}};
    Mat4 model = Mat4::TRS({10, 2, -3}, Quat::Euler(0, 45, 0), {1, 2, 1});
    render::Bounds w = local.Transformed(model);
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? 1.0f : -1.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        Vec3 p = model.MultiplyPoint(corner);
        EXPECT_LE(std::fabs(p.x - w.centre.x), w.extents.x + 1e-4f);
        EXPECT_LE(std::fabs(p.y - w.centre.y), w.extents.y + 1e-4f);
        EXPECT_LE(std::fabs(p.z - w.centre.z), w.extents.z + 1e-4f);
    }
    // And no looser than the corners: 45 degrees spreads 1 and 0.5 over x and z equally.
    EXPECT_NEAR(w.extents.x, 1.5f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(w.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.centre.x, 10, 1e-4f);
    EXPECT_FLOAT_EQ((render::Bounds{{0, 0, 0}, {1, 1, 1}}.DistanceTo({4, 0, 5})), 5.0f);
    EXPECT_FLOAT_EQ((render::Bounds{{0, 0, 0}, {1, 1, 1}}.DistanceTo({0.5f, 0, 0})), 0.0f);
}

TEST(Culling, CameraViewKeepsWhatItCanSeeOnly) {
    Engine e;
    render::InstallNullRenderer(e);
    e.screenWidth = 1280;
    e.screenHeight = 720;
    GameObject& o = e.CreateObject("Camera");
    auto cam = o.AddComponent<render::Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 1000;
    o.transform().SetPosition({0, 10, 0});  // looking along +z
    Frustum f(cam->projectionMatrix() * cam->worldToCameraMatrix());
    struct Case {
        const char* what;
        render::Bounds box;
        bool seen;
    } cases[] = {
        {"ahead", {{0, 10, 50}, {1, 1, 1}}, true},
        {"behind", {{0, 10, -50}, {1, 1, 1}}, false},
        {"behind but reaching past the eye", {{0, 10, -5}, {1, 1, 6}}, true},
        {"far left of a 60 degree view", {{-200, 10, 50}, {1, 1, 1}}, false},
        {"just inside the right edge (half the width is 45.7 degrees)", {{50, 10, 50}, {1, 1, 1}}, true},
        {"past the far plane", {{0, 10, 1100}, {10, 10, 10}}, false},
        {"straddling the far plane", {{0, 10, 1000}, {10, 10, 10}}, true},
        {"below the view", {{0, -200, 50}, {5, 5, 5}}, false},
        {"ground under everything", {{0, 0, 0}, {300, 0.5f, 300}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.seen) << c.what;
}

namespace {

struct Scene {
    std::vector<Mat4> models;
    std::vector<int> sources;
    std::vector<StaticShadows::Caster> Casters() const {
        std::vector<StaticShadows::Caster> out;
        for (std::size_t i = 0; i < models.size(); ++i)
            out.push_back({&sources[i], {render::MeshKind::Box, 0}, &models[i]});
        return out;
    }
};

}  // namespace

TEST(Detail, ProjectedSizeChoosesTheBuildWithABandAgainstFlicker) {
    using render::Detail;
    // A 1.8 m person 100 m away in a 60 degree view 540 pixels tall is 8.4 pixels tall.
    EXPECT_NEAR(render::ProjectedPixels(1.8f, 100, std::tan(30 * Mathf::Deg2Rad), 540), 8.42f, 0.01f);
    EXPECT_TRUE(std::isinf(render::ProjectedPixels(1.8f, 0, 0.5f, 540))) << "the eye inside it";
    EXPECT_EQ(render::ProjectedPixels(0, 10, 0.5f, 540), 0);
    EXPECT_EQ(render::ProjectedPixels(1, 10, 0.5f, 0), 0);

    struct Case {
        float pixels;
        Detail previous;
        bool mayHide;
        Detail expected;
    } cases[] = {
        {100, Detail::Full, true, Detail::Full},
        {40, Detail::Full, true, Detail::Full},      // inside the band: stays
        {40, Detail::Coarse, true, Detail::Coarse},  // the same size, from the other side
        {35, Detail::Full, true, Detail::Coarse},
        {45, Detail::Coarse, true, Detail::Full},
        {1, Detail::Full, true, Detail::Hidden},   // straight from whole to a speck (a fast zoom out)
        {1, Detail::Full, false, Detail::Coarse},  // a person is never left out
        {1, Detail::Coarse, false, Detail::Coarse},
        {2, Detail::Hidden, true, Detail::Hidden},  // inside the lower band
        {2, Detail::Coarse, true, Detail::Coarse},
        {3, Detail::Hidden, true, Detail::Coarse},
        {50, Detail::Hidden, true, Detail::Full},    // the scope raised onto it
        {1, Detail::Hidden, false, Detail::Coarse},  // was a prop's state, now a person's
        {std::nanf(""), Detail::Coarse, true, Detail::Coarse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::ChooseDetail(c.pixels, c.previous, c.mayHide), c.expected)
            << c.pixels << " px from " << static_cast<int>(c.previous);

    // A guard pacing across the boundary (35 to 45 px and back, over and over) changes build
    // once each way per crossing of the whole band, never on every step.
    Detail d = Detail::Full;
    int changes = 0;
    for (int step = 0; step < 400; ++step) {
        const float px = 40 + 4.5f * std::sin(static_cast<float>(step) * 0.05f) + 0.4f * std::sin(step * 1.7f);
        const Detail next = render::ChooseDetail(px, d, false);
        changes += next != d;
        d = next;
    }
    EXPECT_LE(changes, 7) << "about two changes per swing of 126 steps";
    EXPECT_GE(changes, 1);
}

TEST(StaticShadows, CastersSettleIntoTheKeptMapAndAMovedOneMakesItStale) {
    Scene s;
    s.models.assign(20, Mat4{});
    s.sources.assign(20, 0);
    for (int i = 0; i < 20; ++i) s.models[i] = Mat4::TRS({static_cast<float>(i), 0, 0}, Quat::identity(), Vec3::one());
    StaticShadows kept;
    // Nothing is kept until it has held still for the settling time; then enough have settled for a rebuild.
    for (int f = 0; f <= StaticShadows::kSettleFrames; ++f) {
        kept.Observe(s.Casters());
        EXPECT_EQ(kept.stale(), f == StaticShadows::kSettleFrames) << "frame " << f;
        EXPECT_FALSE(kept.kept(0));
    }
    kept.Rebuild();
    EXPECT_EQ(kept.keptCount(), 20u);
    EXPECT_TRUE(kept.kept(19));
    kept.Observe(s.Casters());
    EXPECT_FALSE(kept.stale());
    // One moves: the map holds its old shadow, so it is stale; after the rebuild the mover is drawn
    // each frame and the others stay kept.
    s.models[3] = Mat4::TRS({3, 0, 1}, Quat::identity(), Vec3::one());
    kept.Observe(s.Casters());
    EXPECT_TRUE(kept.stale());
    kept.Rebuild();
    EXPECT_FALSE(kept.kept(3));
    EXPECT_TRUE(kept.kept(4));
    EXPECT_EQ(kept.keptCount(), 19u);
    // It stops again: it now has to hold still four times as long before it is kept again.
    for (int f = 0; f < 2 * StaticShadows::kSettleFrames; ++f) {
        kept.Observe(s.Casters());
        ASSERT_FALSE(kept.stale()) << "frame " << f;
    }
    // One goes away (destroyed): its shadow must leave the map too.
    s.models.pop_back();
    s.sources.pop_back();
    kept.Observe(s.Casters());
    EXPECT_TRUE(kept.stale());
    kept.Rebuild();
    EXPECT_EQ(kept.keptCount(), 18u);
}

TEST(StaticShadows, AMergedGroupOfStillMeshesSettlesWithTheRestNotAfterThem) {
    // Twenty still casters; at the frame they settle, two of them are folded into one merged caster
    // (a new mesh on the first one's source, the second gone). Unless it brings its members' time
    // held still, it would wait out the settling time again, be left out of the rebuild, and be drawn
    // over a copy of the kept map every frame after.
    for (int stillFor : {0, StaticShadows::kSettleFrames}) {
        SCOPED_TRACE(stillFor);
        Scene s;
        s.models.assign(20, Mat4{});
        s.sources.assign(20, 0);
        for (int i = 0; i < 20; ++i)
            s.models[i] = Mat4::TRS({static_cast<float>(i), 0, 0}, Quat::identity(), Vec3::one());
        StaticShadows kept;
        for (int f = 0; f < StaticShadows::kSettleFrames; ++f) kept.Observe(s.Casters());
        std::vector<StaticShadows::Caster> casters = s.Casters();
        const Mat4 identity;
        casters[0] = {&s.sources[0], {render::MeshKind::Custom, 77}, &identity, stillFor};
        casters.erase(casters.begin() + 1);
        kept.Observe(casters);
        ASSERT_TRUE(kept.stale());
        kept.Rebuild();
        EXPECT_EQ(kept.kept(0), stillFor > 0);
        EXPECT_EQ(kept.keptCount(), stillFor > 0 ? 19u : 18u);
    }
}
