/*
 * Keeps one shared table of named covered rectangles and pushes UI objects clear of them in
 * LateUpdate. CoveredAreas converts the table to screen pixels, and KeepClear measures its object
 * against the result and moves it by the total shift. Every pass starts again from the unpushed
 * home position, so an object slides back once an area is cleared.
 */
#include "KeepClear.h"

#include <algorithm>
#include <map>

#include "Canvas.h"
#include "UIRect.h"
#include "platform/engine/Engine.h"

namespace ui {

namespace {
std::map<std::string, Rect>& Areas() {
    static std::map<std::string, Rect> areas;
    return areas;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
}  // namespace

void CoveredAreas::Set(const std::string& name, Rect area) {
    if (area.width > 0 && area.height > 0)
        Areas()[name] = area;
    else
        Areas().erase(name);
}

void CoveredAreas::ClearAll() { Areas().clear(); }

// Flips the y axis: at density 2 on a screen 1000 pixels high, an area at y 0 with height 50 comes
// out at y 900 with height 100.
std::vector<Rect> CoveredAreas::InPixels(float screenWidth, float screenHeight) {
    (void)screenWidth;
    const float d = Canvas::screenDensity();
    std::vector<Rect> out;
    for (const auto& [name, a] : Areas())
        out.push_back({a.x * d, screenHeight - (a.y + a.height) * d, a.width * d, a.height * d});
    return out;
}

void KeepClear::Start() {
    home_ = written_ = transform().localPosition;
    placed_ = true;
}

void KeepClear::LateUpdate() {
    engine::Transform& t = transform();
    // Moved by someone else since: that is its new home, less the push this component gave it.
    if (!placed_)
        home_ = t.localPosition;
    else if (t.localPosition != written_)
        home_ = t.localPosition - (written_ - home_);
    placed_ = true;
    // Take the last push off before measuring, or the frame would include it and the shift would
    // no longer count from home.
    t.localPosition = home_;
    written_ = home_;
    UIFrame frame;
    if (!ComputeFrame(gameObject(), frame)) return;
    const auto& e = engine();
    const float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    const float margin = marginPoints * Canvas::screenDensity();
    Rect r = frame.ToScreen();
    float shift = 0;  // pixels, down or right
    for (const Rect& area : CoveredAreas::InPixels(sw, sh)) {
        Rect at = r;
        if (push == PushDirection::Down)
            at.y -= shift;
        else
            at.x += shift;
        Rect grown{area.x - margin, area.y - margin, area.width + 2 * margin, area.height + 2 * margin};
        if (!Overlap(at, grown)) continue;
        // An object top at 920 against a grown area starting at 888 gives 32, which brings the top
        // down to 888.
        shift += push == PushDirection::Down ? at.yMax() - grown.y : grown.xMax() - at.x;
    }
    // Never off the screen for it.
    shift = std::min(shift, push == PushDirection::Down ? std::max(0.0f, r.y) : std::max(0.0f, sw - r.xMax()));
    if (shift <= 0) return;
    const auto& ls = t.localScale;
    // The shift is in pixels but localPosition is in the parent's units, so the object's own scale
    // is divided out: 3 / 1.5 leaves 2, and 32 pixels become 16 units.
    float parentScale =
        push == PushDirection::Down ? (ls.y != 0 ? frame.scale.y / ls.y : 0) : (ls.x != 0 ? frame.scale.x / ls.x : 0);
    if (!(parentScale > 0)) return;
    if (push == PushDirection::Down)
        t.localPosition.y -= shift / parentScale;
    else
        t.localPosition.x += shift / parentScale;
    written_ = t.localPosition;
}

void KeepClear::Describe(engine::Describer<KeepClear>& d) {
    d.field("push", &KeepClear::push);
    d.field("marginPoints", &KeepClear::marginPoints);
}

}  // namespace ui
