/*
 * Turns the mouse and touch state of a frame into presses, slider drags and clicks on the controls
 * under the pointers. AfterPhysics routes each pointer to Press, Move or Release, which share
 * pressed_: a press adds an entry, moves act on that entry's control wherever the pointer has
 * gone, and the release removes it. Hit tests walk the graphics from front to back, then climb
 * from the graphic to its control.
 */
#include "UIInput.h"

#include <algorithm>

#include "Canvas.h"
#include "UIGroup.h"
#include "UIRect.h"
#include "platform/engine/Log.h"

namespace ui {

namespace {
// The climb starts at the graphic's own object and stops at the first control, so a slider nested
// in a button wins over that button. On one object a Button goes before a Slider.
Selectable* ControlOf(const Graphic& g) {
    for (const engine::GameObject* o = &g.gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (auto b = o->GetComponent<Button>()) return b.get();
        if (auto s = o->GetComponent<Slider>()) return s.get();
    }
    return nullptr;
}
}  // namespace

Graphic* UIInput::RaycastGraphic(engine::Vec2 p) const {
    auto graphics = GraphicsInDrawOrder(engine_);
    // The list runs back to front, so reading it in reverse meets the topmost graphic first.
    // Graphics that don't catch hits are passed over and let the point through.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !UIGroup::BlocksRaycastsOf(g->gameObject())) continue;
        if (ScreenRectOf(g->gameObject()).Contains(p)) return g;
    }
    return nullptr;
}

Selectable* UIInput::ControlAt(engine::Vec2 p) const {
    // A graphic without any control still takes the hit, so a plain panel shields the buttons
    // drawn behind it.
    Graphic* g = RaycastGraphic(p);
    if (!g) return nullptr;
    // The control a graphic belongs to is the nearest one on it or above it.
    return ControlOf(*g);
}

Selectable* UIInput::ControlForFinger(engine::Vec2 p) const {
    if (Selectable* c = ControlAt(p)) return c;
    const float thumb = kMinTouchPoints * Canvas::screenDensity();
    auto graphics = GraphicsInDrawOrder(engine_);
    Selectable* best = nullptr;
    float bestDistance = 0;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !UIGroup::BlocksRaycastsOf(g->gameObject())) continue;
        Rect r = ScreenRectOf(g->gameObject());
        if (r.Contains(p)) break;  // what the finger is on hides whatever is drawn under it
        Selectable* c = ControlOf(*g);
        if (!c || !c->CanTakeInput()) continue;
        // Only sides shorter than a thumb grow, half the shortfall at each end: with a thumb of 48
        // pixels, a width of 30 gains 9 left and right, while a width of 60 gains nothing.
        float growX = std::max(0.0f, (thumb - r.width) * 0.5f), growY = std::max(0.0f, (thumb - r.height) * 0.5f);
        Rect grown{r.x - growX, r.y - growY, r.width + 2 * growX, r.height + 2 * growY};
        if (!grown.Contains(p)) continue;
        // Distance is measured to the rectangle as drawn, not the grown one; an axis whose span
        // holds the point adds 0. With x from 100 to 130 and the point at 135, dx is 5.
        float dx = std::max({r.x - p.x, 0.0f, p.x - r.xMax()}), dy = std::max({r.y - p.y, 0.0f, p.y - r.yMax()});
        float d = dx * dx + dy * dy;
        // The strict comparison leaves a tie with the graphic drawn in front, which was met first.
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void UIInput::Press(int pointer, engine::Vec2 p) {
    Selectable* c = ControlFor(pointer, p);
    // A control that can't take input swallows the press: no entry is made, so the later moves and
    // release of this pointer do nothing.
    if (!c || !c->CanTakeInput()) return;
    pressed_[pointer] = c->ref<Selectable>();
    c->SetPressed(true);
    if (auto* s = dynamic_cast<Slider*>(c)) s->SetValueFromScreenPoint(p);
}

void UIInput::Move(int pointer, engine::Vec2 p) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    // The cast gives null both for a Button and for a reference that no longer resolves, so either
    // is skipped here.
    if (auto* s = dynamic_cast<Slider*>(it->second.get()))
        if (s->CanTakeInput()) s->SetValueFromScreenPoint(p);
}

void UIInput::Release(int pointer, engine::Vec2 p, bool canceled) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    engine::Ref<Selectable> pressed = it->second;
    // The entry is copied and erased before Click runs, so a handler already sees this pointer as
    // released and may clear pressed_ without upsetting an iterator in use.
    pressed_.erase(it);
    Selectable* c = pressed.get();
    if (!c) return;
    c->SetPressed(false);
    if (canceled) return;
    // A click is a press and a release on the same button: sliding off cancels it.
    if (auto* b = dynamic_cast<Button*>(c))
        if (ControlFor(pointer, p) == b) b->Click();
}

void UIInput::AfterPhysics() {
    try {
        const engine::Input& in = engine_.input;
        if (mouseEnabled) {
            engine::Vec2 m = in.mousePosition();
            if (in.GetMouseButtonDown(0))
                Press(-1, m);
            else if (in.GetMouseButton(0))
                Move(-1, m);
            // Tested apart from the chain above, so a button pressed and released within one frame
            // gets both its press and its click.
            if (in.GetMouseButtonUp(0)) Release(-1, m, false);
        }
        if (touchEnabled)
            for (const engine::Touch& t : in.touches()) {
                // ControlFor takes a negative pointer for the mouse, so negative finger ids are
                // moved above 1000: -1 becomes 1001, -2 becomes 1002.
                int id = t.fingerId < 0 ? 1000 - t.fingerId : t.fingerId;  // keep -1 for the mouse
                switch (t.phase) {
                    case engine::TouchPhase::Began:
                        Press(id, t.position);
                        break;
                    case engine::TouchPhase::Moved:
                    case engine::TouchPhase::Stationary:
                        Move(id, t.position);
                        break;
                    case engine::TouchPhase::Ended:
                        Release(id, t.position, false);
                        break;
                    case engine::TouchPhase::Canceled:
                        Release(id, t.position, true);
                        break;
                }
            }
    } catch (const std::exception& e) {
        // A control's handler failing must not take the frame down with it.
        engine::LogError(std::string("UI input: ") + e.what());
    }
}

}  // namespace ui
