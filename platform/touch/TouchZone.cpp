/*
 * Keeps the state of one touch control: the finger it follows, the hold, stick deflection, drag
 * and opacity. BeginFrame clears the press and release flags and the drag, then Press, Move and
 * Release fill them in; called after them, it would wipe that frame's input. Fading runs apart
 * from touches.
 */
#include "platform/touch/TouchZone.h"

namespace touch {

using engine::Vec2;

void TouchZone::SetZoneEnabled(bool value) {
    zoneEnabled = value;
    // Disabling ends a hold at once and raises `released`; enabling leaves the touch state alone.
    if (!value) Release();
}

void TouchZone::Show(bool animate) {
    visible = true;
    fadeTarget_ = 1;
    if (!animate || fadeTime <= 0) alpha = 1;
}

void TouchZone::Hide(bool animate) {
    visible = false;
    fadeTarget_ = 0;
    if (!animate || fadeTime <= 0) alpha = 0;
}

bool TouchZone::Contains(Vec2 p, int w, int h) const {
    if (w <= 0 || h <= 0) return false;
    Vec2 f{p.x / static_cast<float>(w), p.y / static_cast<float>(h)};
    return f.x >= rectMin.x && f.x <= rectMin.x + rectSize.x && f.y >= rectMin.y && f.y <= rectMin.y + rectSize.y;
}

void TouchZone::BeginFrame() {
    pressed = false;
    released = false;
    drag = {};
}

void TouchZone::Press(int finger, Vec2 pixel) {
    finger_ = finger;
    origin_ = pixel;
    held = true;
    pressed = true;
    axis = {};
}

void TouchZone::Move(Vec2 pixel, Vec2 delta, float pixelsPerPoint) {
    if (finger_ < 0) return;
    float perPixel = pixelsPerPoint > 0 ? 1.0f / pixelsPerPoint : 1.0f;
    drag += delta * perPixel;
    if (kind == ZoneKind::Stick) {
        Vec2 d = (pixel - origin_) * perPixel;
        float r = stickRadius > 1 ? stickRadius : 1;
        // With stickRadius 80 and 2 pixels per point, a finger 80 pixels right of the origin has
        // travelled 40 points, so axis.x is 0.5. Each axis clamps alone: a diagonal can reach (1,
        // 1).
        axis = {engine::Mathf::Clamp(d.x / r, -1.0f, 1.0f), engine::Mathf::Clamp(d.y / r, -1.0f, 1.0f)};
    }
}

void TouchZone::Release() {
    // Releasing an idle zone raises no `released`.
    if (held) released = true;
    held = false;
    finger_ = -1;
    axis = {};
}

void TouchZone::Update() {
    // The animated part of Show/Hide; runs on real time so a paused game still fades its controls.
    if (alpha == fadeTarget_ || fadeTime <= 0) return;
    // A full fade lasts fadeTime seconds: at 0.25, a 0.05 s frame moves alpha by 0.2.
    alpha = engine::Mathf::MoveTowards(alpha, fadeTarget_, time().unscaledDeltaTime() / fadeTime);
}

void TouchZone::Describe(engine::Describer<TouchZone>& d) {
    d.field("zoneName", &TouchZone::zoneName);
    d.field("kind", &TouchZone::kind);
    d.field("rectMin", &TouchZone::rectMin);
    d.field("rectSize", &TouchZone::rectSize);
    d.field("stickRadius", &TouchZone::stickRadius);
    d.field("fadeTime", &TouchZone::fadeTime);
    d.field("zoneEnabled", &TouchZone::zoneEnabled);
    d.field("visible", &TouchZone::visible);
    d.field("alpha", &TouchZone::alpha);
    d.field("held", &TouchZone::held);
    d.op("Enable", &TouchZone::Enable);
    d.op("Disable", &TouchZone::Disable);
}

}  // namespace touch
