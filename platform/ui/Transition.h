#pragma once
// How screens and popups come in, and how a held button answers. Drawing only: a control takes
// clicks from the moment it is shown, so a transition never holds input back, during it or after.
//   - A popup (an object with a Modal) fades up from nothing, grows from 94 % and rises a little
//     into place over kSeconds from the moment it is shown; what lies inside it goes with it.
//   - A canvas shown again after its first showing (the main menu after the intro) fades up over
//     kSeconds; its first showing comes with its scene, which fades in on its own.
//   - A button held down is drawn at 95 % about its middle, with what it holds.
#include "Rect.h"
#include "platform/engine/GameObject.h"

namespace ui::transition {

inline constexpr float kSeconds = 0.2f;
inline constexpr float kStartScale = 0.94f, kPressedScale = 0.95f;

// 0 at the start, 1 at the end and after, easing out (fast first, settling into place).
float Eased(float t);

// Where and how strongly a graphic is drawn: its rectangle scaled about up to two centres in turn
// (the button's, then the popup's) and moved, its colour's alpha multiplied.
struct Pose {
    struct Step {
        engine::Vec2 centre;
        float scale = 1;
        engine::Vec2 offset;
    };
    Step steps[2];
    int count = 0;
    float alpha = 1;
    bool still() const { return count == 0 && alpha == 1; }
    // The scale the graphic's own sizes (a text's type, a line's width) take.
    float scale() const;
    Rect Apply(const Rect& r) const;
};

// The pose `o` is drawn in at unscaled time `now` (seconds, as the engine's clock counts).
Pose PoseOf(const engine::GameObject& o, double now);

}  // namespace ui::transition
