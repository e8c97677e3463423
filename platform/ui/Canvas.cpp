#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace ui {

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> enabled;
    return enabled;
}
void Forget(Canvas* c) {
    auto& v = EnabledList();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
float& HudScaleValue() {
    static float value = 1;
    return value;
}
}  // namespace

float Canvas::hudScale() { return HudScaleValue(); }
void Canvas::SetHudScale(float s) {
    HudScaleValue() = std::isfinite(s) ? std::clamp(s, kMinHudScale, kMaxHudScale) : 1.0f;
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }
Canvas::~Canvas() { Forget(this); }
void Canvas::OnEnable() {
    Forget(this);
    EnabledList().push_back(this);
}
void Canvas::OnDisable() { Forget(this); }

float Canvas::scaleFactor() const {
    const engine::Engine* e = engine::Engine::TryCurrent();
    float sw = static_cast<float>(e ? e->screenWidth : 1280);
    float sh = static_cast<float>(e ? e->screenHeight : 720);
    sw = std::max(sw, 1.0f);
    sh = std::max(sh, 1.0f);
    float rw = referenceResolution.x > 0 ? referenceResolution.x : sw;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : sh;
    // Blending the ratios in log space keeps a canvas the same whichever way the window is off.
    float lw = std::log2(sw / rw), lh = std::log2(sh / rh);
    float m = engine::Mathf::Clamp01(matchWidthOrHeight);
    float f = std::exp2(lw + (lh - lw) * m);
    if (followsHudScale) f *= hudScale();
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

engine::Vec2 Canvas::size() const {
    const engine::Engine* e = engine::Engine::TryCurrent();
    float f = scaleFactor();
    return {static_cast<float>(e ? e->screenWidth : 1280) / f, static_cast<float>(e ? e->screenHeight : 720) / f};
}

Canvas* Canvas::RootOf(const engine::GameObject& o) {
    Canvas* root = nullptr;
    for (const engine::GameObject* p = &o; p;
         p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
        if (auto c = p->GetComponent<Canvas>()) root = c.get();
    return root;
}

void Canvas::Describe(engine::Describer<Canvas>& d) {
    d.field("sortingOrder", &Canvas::sortingOrder);
    d.field("referenceResolution", &Canvas::referenceResolution);
    d.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    d.field("followsHudScale", &Canvas::followsHudScale);
}

}  // namespace ui
