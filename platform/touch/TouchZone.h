#pragma once
// One on-screen touch control: a button, a stick or a drag area, with a name ("AIM", "Use", "RUN",
// "Left", "Right", "Fire", "Move", "Look", ...). Zones are the TouchZone components on the children
// of the object carrying TouchControls, in child order.
//
// A zone can be enabled/disabled (a disabled zone takes no touches and reports nothing held) and
// shown/hidden (drawn or not; `alpha` fades over `fadeTime` when animated, jumps when not). Hiding
// does not disable; the mission controller does both.
#include <string>

#include "platform/engine/Engine.h"

namespace touch {

enum class ZoneKind { Button = 0, Stick = 1, Area = 2 };

class TouchZone : public engine::Component {
    LS_COMPONENT(TouchZone)
public:
    // The zone's name; the object's name when empty.
    std::string zoneName;
    ZoneKind kind = ZoneKind::Button;
    // Screen rectangle in fractions of the screen: x, y from the bottom-left, then width, height.
    engine::Vec2 rectMin{0, 0};
    engine::Vec2 rectSize{0.1f, 0.1f};
    // Stick travel for a full deflection, in points (CSS pixels in the browser), so a thumb pushes
    // as far on a dense phone screen as on a desktop window.
    float stickRadius = 80;
    float fadeTime = 0.25f;

    bool zoneEnabled = true;
    bool visible = true;
    float alpha = 1;  // drawn opacity

    // ---- state of this frame ----
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    engine::Vec2 axis;      // stick deflection -1..1 per axis
    engine::Vec2 drag;      // area: finger movement this frame, points (not drawable pixels)

    const std::string& name() const { return zoneName.empty() ? engine::Component::name() : zoneName; }
    void Enable() { SetZoneEnabled(true); }
    void Disable() { SetZoneEnabled(false); }
    void SetZoneEnabled(bool value);
    void Show(bool animate = false);
    void Hide(bool animate = false);
    bool Contains(engine::Vec2 pixel, int screenWidth, int screenHeight) const;

    // Driven by TouchControls.
    void BeginFrame();
    void Press(int finger, engine::Vec2 pixel);
    // `pixel` and `delta` in drawable pixels; `pixelsPerPoint` turns them into the finger's travel.
    void Move(engine::Vec2 pixel, engine::Vec2 delta, float pixelsPerPoint = 1);
    void Release();
    int finger() const { return finger_; }

    void Update() override;
    static void Describe(engine::Describer<TouchZone>& d);

private:
    int finger_ = -1;
    engine::Vec2 origin_;
    float fadeTarget_ = 1;
};

}  // namespace touch
