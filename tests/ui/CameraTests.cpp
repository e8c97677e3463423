// The camera's conversions between world, viewport and screen, on the engine's screen size.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        render::InstallNullRenderer(e);
        e.screenWidth = 1600;
        e.screenHeight = 900;
        GameObject& o = e.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform().SetPosition({1, 2, 3});
        o.transform().SetRotation(Quat::Euler(10, 30, 0));
        cam = o.AddComponent<render::Camera>().get();
    }
    Engine e;
    render::Camera* cam;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    const std::vector<Vec3> screen = {{800, 450, 10}, {0, 0, 1}, {1600, 900, 50}, {123, 777, 0.5f}};
    for (Vec3 s : screen) {
        Vec3 w = cam->ScreenToWorldPoint(s);
        ExpectNear(cam->WorldToScreenPoint(w), s);
        // The ray through the same pixel passes through that world point.
        render::Ray r = cam->ScreenPointToRay(s);
        Vec3 toPoint = (w - r.origin).normalized();
        if ((w - r.origin).magnitude() > 1e-3f) ExpectNear(toPoint, r.direction);
    }
}

TEST_F(CameraTest, CentreRayLooksForwardAndEdgesSpanTheFieldOfView) {
    render::Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(r.direction, cam->transform().forward());
    ExpectNear(r.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane);
    // The top and bottom of the viewport are fieldOfView apart; left-handed: +x of the viewport is the camera's right.
    render::Ray top = cam->ViewportPointToRay({0.5f, 1, 0}), bottom = cam->ViewportPointToRay({0.5f, 0, 0});
    EXPECT_NEAR(Vec3::Angle(top.direction, bottom.direction), cam->fieldOfView, 1e-2f);
    render::Ray right = cam->ViewportPointToRay({1, 0.5f, 0});
    EXPECT_GT(Vec3::Dot(right.direction, cam->transform().right()), 0);
    // A point behind the camera comes out with a negative depth.
    Vec3 behind = cam->transform().position() - cam->transform().forward() * 5;
    EXPECT_NEAR(cam->WorldToViewportPoint(behind).z, -5, 1e-3f);
    // On the camera's own plane the conversion stays finite.
    Vec3 v = cam->WorldToViewportPoint(cam->transform().position() + cam->transform().right());
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject& other = e.CreateObject("Scope Camera");
    auto scope = other.AddComponent<render::Camera>();
    scope->depth = 5;
    EXPECT_EQ(render::Camera::main(), cam);
    EXPECT_EQ(render::Camera::allCameras(), (std::vector<render::Camera*>{cam, scope.get()}));
    cam->enabled = false;
    EXPECT_EQ(render::Camera::main(), nullptr);
    e.Frame(1.0f / 60);
    auto* renderer = dynamic_cast<render::NullRenderer*>(render::Renderer::Of(e));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->framesDrawn(), 1);
    EXPECT_EQ(renderer->lastCameraCount(), 1);
}

}  // namespace
