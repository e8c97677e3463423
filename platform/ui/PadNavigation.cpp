/*
 * Moves a menu focus between buttons and sliders from gamepad input. AfterPhysics drops a focus
 * that can no longer take input, reduces the d-pad or stick to one direction, then either steps
 * the focused slider or asks Next for a control among those Controls collects. South is handled
 * last, on whatever holds the focus by then. The focus lives both in the module's reference and in
 * the control's own flag, so changes go through SetFocus to keep the two in step.
 */
#include "PadNavigation.h"

#include <cmath>

#include "Button.h"
#include "Modal.h"
#include "Slider.h"
#include "UIRect.h"

namespace ui {

using engine::PadAxis;
using engine::PadButton;
using engine::Vec2;

// Calling this again returns the module already installed, with its focus and repeat state intact.
PadNavigation& InstallPadNavigation(engine::Engine& e) {
    if (auto* m = e.GetModule<PadNavigation>()) return *m;
    return e.AddModule<PadNavigation>(e);
}

Selectable* PadNavigation::Next(const std::vector<Selectable*>& controls, const Selectable* from, Vec2 dir) {
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    if (!from) {
        // Top-left first: the highest row, then the leftmost in it.
        for (Selectable* s : controls) {
            Vec2 c = ScreenRectOf(s->gameObject()).center();
            // Lower scores win, and one pixel of height outweighs anything under 1000 pixels
            // across: centres (50, 700) and (400, 701) score -699950 and -700600, so the second is
            // taken.
            float score = -c.y * 1000 + c.x;
            if (score < bestScore) {
                bestScore = score;
                best = s;
            }
        }
        return best;
    }
    Vec2 here = ScreenRectOf(from->gameObject()).center();
    Vec2 d = dir.normalized();
    for (Selectable* s : controls) {
        if (s == from) continue;
        Vec2 to = ScreenRectOf(s->gameObject()).center() - here;
        float along = to.x * d.x + to.y * d.y;
        // Needs more than a pixel of progress in the direction, which also drops controls level
        // with this one.
        if (along <= 1) continue;  // not that way
        float across = std::fabs(to.x * d.y - to.y * d.x);
        // Going right, a control 100 ahead scores 100, while one 60 ahead and 30 to the side
        // scores 60 + 60 = 120 and loses.
        float score = along + across * 2;  // prefer what lies straight ahead
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

bool PadNavigation::Active() const {
    if (Modal::Top(engine_)) return true;
    engine::GameObject* player = engine_.FindWithTag("Player");
    return !player || !player->activeInHierarchy();
}

std::vector<Selectable*> PadNavigation::Controls() const {
    std::vector<Selectable*> out;
    auto take = [&](Selectable* s) {
        if (s && s->CanTakeInput() && ScreenRectOf(s->gameObject()).width > 0) out.push_back(s);
    };
    for (auto& b : engine_.FindObjectsOfType<Button>()) take(b.get());
    for (auto& s : engine_.FindObjectsOfType<Slider>()) take(s.get());
    return out;
}

// The old flag is cleared before the new one is set, so focusing the same control again leaves it
// focused.
void PadNavigation::SetFocus(Selectable* s) {
    if (Selectable* old = focused.get()) old->focused = false;
    focused = s ? s->ref<Selectable>() : engine::Ref<Selectable>();
    if (s) s->focused = true;
}

void PadNavigation::AfterPhysics() {
    const engine::Input& in = engine_.input;
    Selectable* current = focused.get();
    // current is nulled along with the focus, so a direction pressed in this same call starts from
    // the top-left control.
    if (current && !current->CanTakeInput()) SetFocus(current = nullptr);
    if (!Active()) {
        if (current) SetFocus(nullptr);
        return;
    }
    Vec2 dir;
    if (in.GetPadButtonDown(PadButton::DpadUp))
        dir = {0, 1};
    else if (in.GetPadButtonDown(PadButton::DpadDown))
        dir = {0, -1};
    else if (in.GetPadButtonDown(PadButton::DpadLeft))
        dir = {-1, 0};
    else if (in.GetPadButtonDown(PadButton::DpadRight))
        dir = {1, 0};
    else {
        // The stick: one step on the push, then again every `repeatDelay` while held.
        Vec2 stick{in.GetPadAxis(PadAxis::LeftX), in.GetPadAxis(PadAxis::LeftY)};
        Vec2 held;
        // Past half travel the longer axis wins, so (0.8, 0.6) reads as right; anything less reads
        // as released.
        if (std::fabs(stick.x) > 0.5f || std::fabs(stick.y) > 0.5f)
            held = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                           : Vec2{0, stick.y > 0 ? 1.0f : -1.0f};
        double now = engine_.time.unscaledTimeAsDouble();
        // Letting go also lands here and stores a zero direction, so the next push steps at once
        // without waiting for the repeat time.
        if (held.x != heldDir_.x || held.y != heldDir_.y) {
            heldDir_ = held;
            dir = held;
            nextRepeat_ = now + repeatDelay;
        } else if ((held.x != 0 || held.y != 0) && now >= nextRepeat_) {
            dir = held;
            nextRepeat_ = now + repeatDelay;
        }
    }

    if (dir.x != 0 || dir.y != 0) {
        auto* slider = dynamic_cast<Slider*>(current);
        // Left and right stay with a focused slider, whichever way it is drawn; up and down move
        // the focus off it.
        if (slider && dir.y == 0) {
            float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
            slider->SetValue(slider->value() + step * dir.x);
        } else {
            std::vector<Selectable*> controls = Controls();
            if (Selectable* next = Next(controls, current, dir)) SetFocus(next);
        }
    }
    // Reads focused again instead of current, because the step above may have just moved it.
    if (in.GetPadButtonDown(PadButton::South))
        if (auto* button = dynamic_cast<Button*>(focused.get())) button->Click();
}

}  // namespace ui
