/*
 * Turns wheel, button and pinch input into a step in a sorted list of magnifications, and that
 * step into a field of view. ReadInput adds up the frame's steps and passes the sum to Step, which
 * keeps the index inside the list. Without levels the magnification is 1 and Fov returns the base
 * view unchanged.
 */
#include "platform/kit/ScopeZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/ui/TextTable.h"

namespace kit {

// Values that are not finite or are below 1 are dropped.
ScopeZoom::ScopeZoom(const std::vector<float>& levels) {
    for (float m : levels)
        if (std::isfinite(m) && m >= 1) levels_.push_back(m);
    std::sort(levels_.begin(), levels_.end());
}

float ScopeZoom::magnification() const { return levels_.empty() ? 1.0f : levels_[static_cast<size_t>(index_)]; }

std::string ScopeZoom::Label() const {
    if (levels_.empty()) return "";
    float m = magnification();
    char buf[16];
    if (std::fabs(m - std::round(m)) < 0.05f)
        std::snprintf(buf, sizeof buf, "%dx", static_cast<int>(std::round(m)));
    else
        std::snprintf(buf, sizeof buf, "%sx", ui::Decimal(m, 1).c_str());
    return buf;
}

bool ScopeZoom::Step(int delta) {
    if (levels_.empty() || delta == 0) return false;
    int last = static_cast<int>(levels_.size()) - 1;
    int next = std::clamp(index_ + delta, 0, last);
    bool changed = next != index_;
    index_ = next;
    return changed;
}

int ScopeZoom::ReadInput(const engine::Input& in, const InputBindings* bindings) {
    int steps = 0;
    float wheel = in.mouseScroll();
    if (wheel > 0) steps += 1;
    if (wheel < 0) steps -= 1;
    if (bindings) {
        if (bindings->Pressed(in, Action::ZoomIn)) steps += 1;
        if (bindings->Pressed(in, Action::ZoomOut)) steps -= 1;
    } else {
        if (in.GetPadButtonDown(engine::PadButton::RightShoulder)) steps += 1;
        if (in.GetPadButtonDown(engine::PadButton::LeftShoulder)) steps -= 1;
    }

    // Pinch: the spread of the first two fingers, in points; apart zooms in, together zooms out.
    const auto& touches = in.touches();
    // The first frame with two fingers only records their spread, so touching down never steps.
    // Spreading from 200 to 300 points steps once at 90 and keeps 10 towards the next.
    if (touches.size() >= 2) {
        float spread = in.ToPoints((touches[0].position - touches[1].position).magnitude());
        if (pinchLast_ >= 0) pinchAccum_ += spread - pinchLast_;
        pinchLast_ = spread;
        while (pinchAccum_ >= pinchPointsPerStep) {
            pinchAccum_ -= pinchPointsPerStep;
            steps += 1;
        }
        while (pinchAccum_ <= -pinchPointsPerStep) {
            pinchAccum_ += pinchPointsPerStep;
            steps -= 1;
        }
    } else {
        pinchLast_ = -1;
        pinchAccum_ = 0;
    }
    // Returns the steps really made: 0 when already at the end.
    int before = index_;
    Step(steps);
    return index_ - before;
}

float ScopeZoom::Fov(float baseFov) const { return FovForMagnification(baseFov, magnification()); }

// 65 degrees at 4x: tan(32.5) is 0.637, a quarter of it 0.159, giving about 18.1 degrees. NaN also
// returns the base.
float FovForMagnification(float baseFov, float magnification) {
    if (!(magnification > 1)) return baseFov;
    float half = baseFov * 0.5f * engine::Mathf::Deg2Rad;
    return 2 * std::atan(std::tan(half) / magnification) * engine::Mathf::Rad2Deg;
}

// From 65 to 18.1 degrees the matched share is 0.25.
float ScopedSensitivityScale(float baseFov, float zoomFov, bool matchZoom, float fixedShare) {
    if (!matchZoom) return fixedShare;
    float b = std::tan(baseFov * 0.5f * engine::Mathf::Deg2Rad);
    float z = std::tan(zoomFov * 0.5f * engine::Mathf::Deg2Rad);
    if (!(b > 0) || !(z > 0) || !std::isfinite(z / b)) return fixedShare;
    return z / b;
}

}  // namespace kit
