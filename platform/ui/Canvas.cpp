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
float& DensityValue() {
    static float value = 0;  // unset
    return value;
}
struct ScreenPixels {
    float w, h;
};
ScreenPixels CurrentScreen() {
    const engine::Engine* e = engine::Engine::TryCurrent();
    return {std::max(static_cast<float>(e ? e->screenWidth : 1280), 1.0f),
            std::max(static_cast<float>(e ? e->screenHeight : 720), 1.0f)};
}
// Blending the ratios in log space keeps a canvas the same whichever way the window is off.
float FitScale(engine::Vec2 reference, float match) {
    ScreenPixels s = CurrentScreen();
    float rw = reference.x > 0 ? reference.x : s.w;
    float rh = reference.y > 0 ? reference.y : s.h;
    if (match < 0) return std::min(s.w / rw, s.h / rh);
    float lw = std::log2(s.w / rw), lh = std::log2(s.h / rh);
    float m = engine::Mathf::Clamp01(match);
    return std::exp2(lw + (lh - lw) * m);
}
float& HudScaleValue() {
    static float value = 1;
    return value;
}
}  // namespace

float Canvas::hudScale() { return HudScaleValue(); }
void Canvas::SetHudScale(float s) {
    // NaN and infinities become 1 before the clamp is reached, since clamping a NaN would let it
    // through.
    HudScaleValue() = std::isfinite(s) ? std::clamp(s, kMinHudScale, kMaxHudScale) : 1.0f;
}

float Canvas::screenDensity() {
    if (DensityValue() > 0) return DensityValue();
    // The window's drawable pixels per window point (the page's device pixel ratio in a browser).
    const engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->input.pixelsPerPoint() : 1.0f;
}
void Canvas::SetScreenDensity(float pixelsPerPoint) {
    DensityValue() = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0.1f ? pixelsPerPoint : 0.0f;
}

float Canvas::deviceScale() {
    // Measured against the game's own 1280 x 720 layout fitted inside the screen, as the HUD is.
    float fit = FitScale({1280, 720}, -1);
    float pointsPerUnit = fit / screenDensity();
    if (!std::isfinite(pointsPerUnit) || pointsPerUnit <= 0) return 1;
    return std::clamp(kMinPointsPerUnit / pointsPerUnit, 1.0f, kMaxDeviceScale);
}

float Canvas::ReadableTextPixels(float pixels) {
    if (!(pixels > 0)) return pixels;  // nothing to draw stays nothing
    return std::max(pixels, kMinTextPoints * screenDensity());
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }
Canvas::~Canvas() { Forget(this); }
void Canvas::OnEnable() {
    // Its first showing comes with the scene (which fades in itself); later ones fade it up.
    if (enabledBefore_) shownAt_ = time().unscaledTimeAsDouble();
    enabledBefore_ = true;
    Forget(this);
    EnabledList().push_back(this);
}
void Canvas::OnDisable() { Forget(this); }

float Canvas::scaleFactor() const {
    float f = pointsPerUnit > 0 ? pointsPerUnit * screenDensity() : FitScale(referenceResolution, matchWidthOrHeight);
    if (followsHudScale) f *= hudScale() * deviceScale();
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

engine::Vec2 Canvas::size() const {
    const engine::Engine* e = engine::Engine::TryCurrent();
    float f = scaleFactor();
    return {static_cast<float>(e ? e->screenWidth : 1280) / f, static_cast<float>(e ? e->screenHeight : 720) / f};
}

Canvas* Canvas::RootOf(const engine::GameObject& o) {
    Canvas* root = nullptr;
    // Climbs to the very top without stopping at the first Canvas; each one found replaces the
    // last, so the topmost remains.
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
    d.field("pointsPerUnit", &Canvas::pointsPerUnit);
}

}  // namespace ui
