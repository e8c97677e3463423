/*
 * Collects coloured line segments in one shared list that a reader gets through segments().
 * Drawing calls do nothing while disabled, and shapes are broken into lines so that Line alone
 * applies the frame change and the size limit.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace render {

namespace {
bool g_enabled = false;
long long g_frame = -1;
std::vector<DebugDraw::Segment>& Segments() {
    static std::vector<DebugDraw::Segment> s;
    return s;
}
}  // namespace

bool DebugDraw::enabled() { return g_enabled; }

void DebugDraw::SetEnabled(bool on) {
    g_enabled = on;
    if (!on) Clear();
}

// Without a current engine no frame change is seen, so lines gather until Clear or the limit.
void DebugDraw::Line(engine::Vec3 a, engine::Vec3 b, engine::Color color) {
    if (!g_enabled) return;
    // The list holds one frame: the first line of a new frame drops the last frame's.
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && e->time.frameCount() != g_frame) {
        g_frame = e->time.frameCount();
        Segments().clear();
    }
    // Checked after the frame change, so a full list from the last frame does not block the new
    // one. Further lines are dropped silently.
    if (Segments().size() >= kMaxSegments) return;
    Segments().push_back({a, b, color});
}

// Draws three circles, one per axis plane, of 16 segments each: 48 entries towards the limit.
void DebugDraw::WireSphere(engine::Vec3 c, float r, engine::Color color) {
    if (!g_enabled) return;
    constexpr int kSteps = 16;
    constexpr float kTau = 6.2831853f;
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < kSteps; ++i) {
            float a0 = kTau * i / kSteps, a1 = kTau * (i + 1) / kSteps;
            auto at = [&](float a) {
                float u = std::cos(a) * r, v = std::sin(a) * r;
                if (plane == 0) return engine::Vec3{c.x + u, c.y + v, c.z};
                if (plane == 1) return engine::Vec3{c.x, c.y + u, c.z + v};
                return engine::Vec3{c.x + u, c.y, c.z + v};
            };
            Line(at(a0), at(a1), color);
        }
}

// Returns the live list, not a copy; later Line or Clear calls change it. A frame that draws no
// line leaves the previous lines in it.
const std::vector<DebugDraw::Segment>& DebugDraw::segments() { return Segments(); }

void DebugDraw::Clear() { Segments().clear(); }

}  // namespace render
