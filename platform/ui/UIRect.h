#pragma once
// Layout of a UI object inside its parent's rectangle, in canvas units (the canvas's reference
// resolution; see Canvas). The anchored position is the object's Transform local position (x, y),
// and the Transform's local scale (x, y) scales the rectangle and its children around the pivot,
// so game code that moves or scales a UI object through its Transform moves what is drawn and hit.
// Rotation is not applied to UI.
//
// A UI object without a UIRect fills its parent's rectangle (offset by its local position).
#include "Rect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Canvas;

// Maps a UI object's own rectangle to screen pixels: screen = offset + local * scale.
struct UIFrame {
    Rect local;                // the object's rectangle in its own space (origin at its pivot)
    engine::Vec2 offset;       // screen pixels of the pivot
    engine::Vec2 scale{1, 1};  // pixels per local unit
    Rect ToScreen() const;
};

class UIRect : public engine::Component {
    LS_COMPONENT(UIRect)
public:
    // Anchors: fractions of the parent's rectangle. Equal anchors pin a point; different ones stretch.
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fractions of its size) that sits at the anchored position.
    engine::Vec2 pivot{0.5f, 0.5f};
    // Size added to the anchors' span (the whole size when the anchors meet).
    engine::Vec2 sizeDelta{100, 100};

    engine::Vec2 anchoredPosition() const;
    void SetAnchoredPosition(engine::Vec2 p);
    // Size in canvas units (parent span x anchors + sizeDelta).
    engine::Vec2 size() const;
    // The rectangle on screen in pixels (origin bottom-left); empty when the object is under no canvas.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(engine::Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    static void Describe(engine::Describer<UIRect>& d);
};

// Frame of any object under a canvas (with or without a UIRect); false when no canvas is on it or above it.
bool ComputeFrame(const engine::GameObject& o, UIFrame& out);
// Its screen rectangle in pixels; empty rectangle when not under a canvas.
Rect ScreenRectOf(const engine::GameObject& o);

}  // namespace ui
