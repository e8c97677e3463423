#pragma once
// A perspective camera on a scene object: it looks along the object's forward (z), up is its y,
// x its right (left-handed, like the engine's maths). Screen points are pixels of the engine's
// screen (screenWidth x screenHeight), origin bottom-left; viewport points are fractions 0..1 of it.
// The z of a screen or viewport point is the distance in front of the camera along its forward.
#include "Ray.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace render {

class Camera : public engine::Component {
    LS_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees, within [1, 179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Cameras draw in increasing depth; the higher one ends on top.
    float depth = 0;
    int cullingMask = -1;  // layers drawn (bit per layer)
    engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first enabled camera, in scene order, on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main();
    // Every enabled camera on an active object, by increasing depth.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    // Clip-space projection (OpenGL conventions: camera looks down +z here, depth mapped to [-1, 1]).
    engine::Mat4 projectionMatrix() const;
    // World -> camera space (x right, y up, z forward).
    engine::Mat4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(engine::Vec3 screenPoint) const;
    Ray ViewportPointToRay(engine::Vec3 viewportPoint) const;
    engine::Vec3 WorldToScreenPoint(engine::Vec3 world) const;
    engine::Vec3 WorldToViewportPoint(engine::Vec3 world) const;
    engine::Vec3 ViewportToWorldPoint(engine::Vec3 viewportPoint) const;
    engine::Vec3 ScreenToWorldPoint(engine::Vec3 screenPoint) const;
    engine::Vec3 ScreenToViewportPoint(engine::Vec3 screenPoint) const;
    engine::Vec3 ViewportToScreenPoint(engine::Vec3 viewportPoint) const;

    static void Describe(engine::Describer<Camera>& d);

    // Enabled cameras are listed as they enable, so finding the main camera each frame does not
    // walk every object of the scene.
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float ClampedFov() const;
};

}  // namespace render
