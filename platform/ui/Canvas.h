#pragma once
// Root of a UI tree. Its children are laid out in canvas units: the reference resolution of a
// landscape phone screen, scaled to the window (engine screenWidth x screenHeight) by blending the
// width and height ratios in log space (matchWidthOrHeight 0 = follow the width, 1 = the height).
// Root canvases draw in sortingOrder (then scene order); a canvas under another canvas is laid out
// and drawn as part of it. A disabled canvas draws nothing and takes no clicks.
// A canvas with `followsHudScale` (the HUD's) is drawn larger or smaller by the player's HUD scale:
// its scale factor grows and its size in canvas units shrinks alike, so what is anchored to an edge
// or a corner stays there and nothing is pushed off the screen.
#include <vector>

#include "Rect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class Canvas : public engine::Component {
    LS_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    engine::Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    bool followsHudScale = false;

    // The player's HUD scale, clamped to [kMinHudScale, kMaxHudScale]; 1 until set.
    static float hudScale();
    static void SetHudScale(float s);
    static constexpr float kMinHudScale = 0.75f, kMaxHudScale = 2;

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas's own size in canvas units (screen size / scale factor).
    engine::Vec2 size() const;
    // True when the canvas is enabled on an active object.
    bool visible() const { return isActiveAndEnabled(); }

    // The root canvas a UI object belongs to (the topmost Canvas among it and its ancestors), or nullptr.
    static Canvas* RootOf(const engine::GameObject& o);
    // The enabled canvases, in the order they were enabled (the UI asks every frame; a walk of
    // the whole scene is too slow for a town).
    static const std::vector<Canvas*>& Enabled();

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::Describer<Canvas>& d);
};

}  // namespace ui
