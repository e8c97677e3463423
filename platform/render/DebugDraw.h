#pragma once
// Debug lines for one frame: game code adds lines and wire spheres while the debug view is on
// (DebugDrawView: F3 in the window); the GL renderer draws them with the frame's effects. The first
// line of a new frame drops the last frame's. Off by default, so headless runs collect nothing.
#include <vector>

#include "platform/engine/Math.h"

namespace render {

class DebugDraw {
public:
    struct Segment {
        engine::Vec3 a, b;
        engine::Color color;
    };
    static bool enabled();
    static void SetEnabled(bool on);
    static void Toggle() { SetEnabled(!enabled()); }
    static void Line(engine::Vec3 a, engine::Vec3 b, engine::Color color);
    // Three great circles (x/y, y/z, x/z planes).
    static void WireSphere(engine::Vec3 center, float radius, engine::Color color);
    static const std::vector<Segment>& segments();
    static void Clear();
    // A frame never holds more than this many segments; the rest are dropped.
    static constexpr std::size_t kMaxSegments = 200000;
};

}  // namespace render
