#include "frontend/WeaponTurntable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/WeaponModels.h"

namespace frontend {

using engine::Vec3;

void WeaponTurntable::Awake() {
    if (built_ || modelIndex < 0) return;
    built_ = true;
    engine::GameObject* model = render::BuildWeaponModel(gameObject(), modelIndex);
    if (!model) return;
    model_ = model->ref();
    Fit();
}

// Again once every object is awake: the camera the box is measured from may have come later.
void WeaponTurntable::Start() { Fit(); }

namespace {

// Whether the model's box, scaled by `s` about its middle, stays inside the preview box at every
// turn of the stand, as `cam` sees it: the box is `w` x `h` metres facing the camera at the stand.
bool FitsAtEveryTurn(const render::WeaponBounds& b, float s, Vec3 stand, const render::Camera& cam, float w, float h) {
    const engine::Mat4 view = cam.worldToCameraMatrix();
    const Vec3 at = view.MultiplyPoint(stand);
    if (at.z <= 0) return true;  // behind the camera: nothing to fit
    const float left = (at.x - w * 0.5f) / at.z, right = (at.x + w * 0.5f) / at.z;
    const float foot = (at.y - h * 0.5f) / at.z, top = (at.y + h * 0.5f) / at.z;
    const Vec3 half = b.size() * (0.5f * s);
    for (int deg = 0; deg < 360; deg += 5) {
        const engine::Quat turn = engine::Quat::Euler(0, static_cast<float>(deg), 0);
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z};
            const Vec3 p = view.MultiplyPoint(stand + turn * corner);
            if (p.z <= 0) return false;
            const float x = p.x / p.z, y = p.y / p.z;
            if (x < left || x > right || y < foot || y > top) return false;
        }
    }
    return true;
}

}  // namespace

void WeaponTurntable::Fit() {
    if (!model_) return;
    const render::WeaponBounds b = render::WeaponModelBounds(modelIndex);
    if (b.empty()) return;
    const Vec3 half = b.size() * 0.5f;
    float scale = std::max(modelScale, 0.0f);
    if (fitWidth > 0 && fitHeight > 0 && half.y > 0) {
        const render::Camera* cam = render::Camera::main();
        if (!cam && !render::Camera::allCameras().empty()) cam = render::Camera::allCameras().front();
        if (cam) {
            // An end swung towards the camera looks larger and, off the middle of the view, further
            // out: the largest scale that fits every turn, found by halving.
            if (!FitsAtEveryTurn(b, scale, transform().position(), *cam, fitWidth, fitHeight)) {
                float lo = 0, hi = scale;
                for (int i = 0; i < 20; ++i) {
                    const float mid = 0.5f * (lo + hi);
                    (FitsAtEveryTurn(b, mid, transform().position(), *cam, fitWidth, fitHeight) ? lo : hi) = mid;
                }
                scale = lo;
            }
        } else {
            // Seen from afar: the widest the turning gun gets is the half diagonal of its footprint.
            const float reach = std::sqrt(half.x * half.x + half.z * half.z);
            if (reach > 0) scale = std::min({scale, fitWidth * 0.5f / reach, fitHeight / (2 * half.y)});
        }
    }
    model_->transform().localScale = Vec3{scale, scale, scale};
    model_->transform().localPosition = b.centre() * -scale;
}

// Unscaled time: the model keeps turning while a full-screen ad or a pause holds game time.
void WeaponTurntable::Update() {
    transform().Rotate(engine::Vec3{0, 1, 0}, degreesPerSecond * time().unscaledDeltaTime(), engine::Space::World);
}

}  // namespace frontend
