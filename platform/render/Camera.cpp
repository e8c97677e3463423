/*
 * Converts between world, viewport and screen points for a perspective camera, and keeps the list
 * of enabled cameras. Conversions to and from the world pass through viewport fractions, with the
 * screen size read from the current engine on each call. Cameras join the list in OnEnable and
 * leave it in OnDisable or on destruction; main and allCameras use it as a shortcut and search the
 * scene only when several cameras make the order matter.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {
engine::Vec2 ScreenSize() {
    const engine::Engine* e = engine::Engine::TryCurrent();
    float w = static_cast<float>(e ? e->screenWidth : 1280), h = static_cast<float>(e ? e->screenHeight : 720);
    // At least one pixel each way, so that neither the aspect ratio nor the division by the size
    // meets a zero.
    return {std::max(w, 1.0f), std::max(h, 1.0f)};
}
// Keeps a division by the depth finite for points on the camera's plane.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }

// Every enabled camera with the engine it enabled under (tests run several engines).
struct Listed {
    // Not owned. The pointer stays valid only because the camera's destructor removes its entry.
    Camera* camera;
    const engine::Engine* engine;
};
std::vector<Listed>& Enabled() {
    static std::vector<Listed> list;
    return list;
}
void Unlist(const Camera* c) {
    std::erase_if(Enabled(), [c](const Listed& l) { return l.camera == c; });
}
// The enabled cameras of `e`.
std::vector<Camera*> EnabledOf(const engine::Engine& e) {
    std::vector<Camera*> out;
    // The result is in the order of enabling, which need not be scene order. The active check is
    // made at query time.
    for (const Listed& l : Enabled())
        if (l.engine == &e && l.camera->isActiveAndEnabled()) out.push_back(l.camera);
    return out;
}
}  // namespace

void Camera::OnEnable() {
    // Removing any earlier entry first keeps a camera from being listed twice and records the
    // engine current at this enabling.
    Unlist(this);
    Enabled().push_back({this, engine::Engine::TryCurrent()});
}
void Camera::OnDisable() { Unlist(this); }
Camera::~Camera() { Unlist(this); }

Camera* Camera::main() {
    const engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    Camera* only = nullptr;
    int mains = 0;
    for (Camera* c : EnabledOf(*e))
        if (c->gameObject().CompareTag("MainCamera")) only = c, ++mains;
    // With none or one tagged camera the list already has the answer. With more, enabling order
    // cannot tell which comes first in the scene, so the scene is searched.
    if (mains <= 1) return only;
    for (auto& c : e->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c.get();
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    const engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return out;
    out = EnabledOf(*e);
    if (out.size() <= 1) return out;
    out.clear();
    for (auto& c : e->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    // Stable, so cameras of equal depth keep the order in which the scene search returned them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    engine::Vec2 s = ScreenSize();
    return s.x / s.y;
}

// A NaN would pass through std::clamp unchanged, hence the separate finite check. The limits keep
// the half angle between 0.5° and 89.5°, where the tangent is finite and not zero.
float Camera::ClampedFov() const { return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f; }

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    // This is the cotangent of the half angle (about 1.73 at 60°), whereas `t` in the point
    // conversions below is the tangent.
    float t = 1.0f / std::tan(ClampedFov() * 0.5f * engine::Mathf::Deg2Rad);
    Mat4 m;
    std::fill(std::begin(m.m), std::end(m.m), 0.0f);
    m.m[0] = t / aspect();
    m.m[5] = t;
    // Together with m[14] this maps near to -1 and far to 1 after the division by w. For n = 1, f
    // = 3 the terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
    m.m[10] = (f + n) / (f - n);
    m.m[11] = 1;  // w = z: the camera looks down +z
    m.m[14] = -2 * f * n / (f - n);
    return m;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Unit scale is used so that the object's own scale does not distort the view, matching
    // ViewportToWorldPoint, which applies only rotation and position.
    return Mat4::TRS(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 p = worldToCameraMatrix().MultiplyPoint(world);
    float t = std::tan(ClampedFov() * 0.5f * engine::Mathf::Deg2Rad);
    float z = SafeDepth(p.z);
    float nx = p.x / (z * t * aspect()), ny = p.y / (z * t);
    // Returns the true depth, not the adjusted one. Behind the camera it is negative and x and y
    // come out mirrored, so callers must check z. At 90°, camera-space (0, 2, 4) gives y = (0.5 +
    // 1) / 2 = 0.75.
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, p.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float t = std::tan(ClampedFov() * 0.5f * engine::Mathf::Deg2Rad);
    Vec3 local{(2 * v.x - 1) * t * aspect() * v.z, (2 * v.y - 1) * t * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    engine::Vec2 size = ScreenSize();
    return {s.x / size.x, s.y / size.y, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    engine::Vec2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    float t = std::tan(ClampedFov() * 0.5f * engine::Mathf::Deg2Rad);
    // Forward stays at 1 so that scaling by the near distance lands on the near plane; normalising
    // first would pull off-centre starts short of it.
    Vec3 dir{(2 * v.x - 1) * t * aspect(), (2 * v.y - 1) * t, 1};
    engine::Quat r = transform().rotation();
    // The ray starts on the near plane, as what is drawn does.
    return Ray{transform().position() + r * (dir * std::max(nearClipPlane, 0.0f)), (r * dir).normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Describe(engine::Describer<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView);
    d.field("nearClipPlane", &Camera::nearClipPlane);
    d.field("farClipPlane", &Camera::farClipPlane);
    d.field("depth", &Camera::depth);
    d.field("cullingMask", &Camera::cullingMask);
    d.field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace render
