#pragma once
// Root of a UI tree. Its children are laid out in canvas units: the reference resolution of a
// landscape phone screen, scaled to the window (engine screenWidth x screenHeight) by blending the
// width and height ratios in log space (matchWidthOrHeight 0 = follow the width, 1 = the height).
// Root canvases draw in sortingOrder (then scene order); a canvas under another canvas is laid out
// and drawn as part of it. A disabled canvas draws nothing and takes no clicks.
// A canvas with `followsHudScale` (the HUD's) is drawn larger or smaller by the player's HUD scale:
// its scale factor grows and its size in canvas units shrinks alike, so what is anchored to an edge
// or a corner stays there and nothing is pushed off the screen. On a physically small screen (a
// phone, whose fit would make a unit well under a point) the HUD is drawn larger still by the
// device scale, so its texts and buttons keep a size a thumb and an eye can use.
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
    // 0 follows the width, 1 the height, between them a blend; below 0 (the default) the whole
    // reference resolution fits inside the screen, so a 1280 x 720 layout is never cut off on a
    // phone's wider screen (2.2 : 1) nor on a taller one.
    float matchWidthOrHeight = -1;
    bool followsHudScale = false;
    // When above 0, a canvas unit is that many points whatever the screen (what ads are measured
    // in), and the reference resolution is not used.
    float pointsPerUnit = 0;

    // The player's HUD scale, clamped to [kMinHudScale, kMaxHudScale]; 1 until set.
    static float hudScale();
    static void SetHudScale(float s);
    static constexpr float kMinHudScale = 0.75f, kMaxHudScale = 2;

    // Screen pixels per point (a CSS pixel in the browser, a window unit on a desktop): 2.6 on a
    // phone whose page is 915 points wide in 2379 pixels. The window's figure (Input::pixelsPerPoint)
    // unless one is set here (tests); 0 sets none.
    static float screenDensity();
    static void SetScreenDensity(float pixelsPerPoint);
    // A canvas unit is drawn at least this many points on a HUD canvas (the fit of a 1280 x 720
    // layout onto a 915 x 412 phone gives 0.57), growing by no more than kMaxDeviceScale.
    static constexpr float kMinPointsPerUnit = 0.8f, kMaxDeviceScale = 1.5f;
    // The factor the device adds for this screen: 1 on a desktop, about 1.4 on a phone.
    static float deviceScale();

    // A text's drawn size in screen pixels raised to at least kMinTextPoints points: a small label
    // laid out for a desktop stays readable on a dense phone screen.
    static constexpr float kMinTextPoints = 12;
    static float ReadableTextPixels(float pixels);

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

    // When it was last shown again after its first showing (unscaled seconds): it fades up from
    // there (Transition.h).
    double shownAt() const { return shownAt_; }

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::Describer<Canvas>& d);

private:
    double shownAt_ = -1e9;
    bool enabledBefore_ = false;
};

}  // namespace ui
