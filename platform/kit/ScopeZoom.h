#pragma once
// A sniper scope's magnification steps (for example 4x, 8x, 12x). While scoped the mouse wheel,
// the gamepad's shoulder buttons and a two-finger pinch step through them; the overlay draws the
// current one. Scoped look speed follows the field of view by default, so a flick moves the
// crosshair over the same share of the picture at every step.
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/kit/InputBindings.h"

namespace kit {

class ScopeZoom {
public:
    // Magnifications, ascending; empty means the weapon has no steps (its own zoom field of view).
    explicit ScopeZoom(const std::vector<float>& levels = {});

    const std::vector<float>& levels() const { return levels_; }
    bool hasSteps() const { return !levels_.empty(); }
    int index() const { return index_; }
    float magnification() const;
    // "8x" for the overlay; empty without steps.
    std::string Label() const;

    // Moves by `delta` steps, held at the ends. Returns whether the step changed.
    bool Step(int delta);
    void Reset() {
        index_ = 0;
        pinchAccum_ = 0;
        pinchLast_ = -1;
    }

    // Reads this frame's wheel, zoom buttons and pinch; steps and returns the steps taken. The zoom
    // buttons are the "ZoomIn"/"ZoomOut" bindings when given, else the shoulder buttons.
    int ReadInput(const engine::Input& in, const InputBindings* bindings = nullptr);

    // The view's field of view at the current step, from the unzoomed one (degrees).
    float Fov(float baseFov) const;

    float pinchPointsPerStep = 90;  // fingers spreading this far apart (points) step in once

private:
    std::vector<float> levels_;
    int index_ = 0;
    float pinchAccum_ = 0;
    float pinchLast_ = -1;
};

// Field of view that magnifies `magnification` times over `baseFov` (degrees).
float FovForMagnification(float baseFov, float magnification);

// The share of the base look speed to use while scoped. Matching the zoom scales by
// tan(zoomFov/2) / tan(baseFov/2); otherwise the fixed share is used as it stands.
float ScopedSensitivityScale(float baseFov, float zoomFov, bool matchZoom, float fixedShare);

}  // namespace kit
