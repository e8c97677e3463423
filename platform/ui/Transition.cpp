/*
 * Works out how a graphic is drawn while its popup or canvas comes in or a button around it is
 * held. PoseOf walks from the object up through its parents and gathers scaling steps and one
 * alpha from the time passed in, so nothing is stored between frames. Apply replays the steps in
 * the order they were gathered.
 */
#include "platform/ui/Transition.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UIRect.h"

namespace ui::transition {

float Eased(float t) {
    // The negated test sends NaN to 0 as well. Halfway, t = 0.5 gives 1 - 0.125 = 0.875.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const float u = 1 - t;
    return 1 - u * u * u;
}

float Pose::scale() const {
    float s = 1;
    for (int i = 0; i < count; ++i) s *= steps[i].scale;
    return s;
}

Rect Pose::Apply(const Rect& r) const {
    Rect out = r;
    for (int i = 0; i < count; ++i) {
        const Step& st = steps[i];
        engine::Vec2 m = out.center();
        engine::Vec2 c{st.centre.x + (m.x - st.centre.x) * st.scale + st.offset.x,
                       st.centre.y + (m.y - st.centre.y) * st.scale + st.offset.y};
        out.width *= st.scale;
        out.height *= st.scale;
        out.x = c.x - out.width * 0.5f;
        out.y = c.y - out.height * 0.5f;
    }
    return out;
}

Pose PoseOf(const engine::GameObject& o, double now) {
    Pose pose;
    bool buttonSeen = false;
    const Modal* popup = nullptr;
    const Canvas* canvas = nullptr;
    for (const engine::GameObject* at = &o; at; at = at->parentObject()) {
        // Only the nearest button counts, pressed or not, and only the nearest enabled popup. Each
        // adds one step at most, so steps[2] cannot overflow.
        if (!buttonSeen)
            if (auto b = at->GetComponent<Button>()) {
                buttonSeen = true;
                if (b->pressed() && b->interactable)
                    pose.steps[pose.count++] = {ScreenRectOf(*at).center(), kPressedScale, {}};
            }
        if (!popup)
            if (auto m = at->GetComponent<Modal>(); m && m->isEnabled()) popup = m.get();
        if (auto c = at->GetComponent<Canvas>()) canvas = c.get();  // the topmost: the root
    }
    if (popup) {
        const float a = Eased(static_cast<float>((now - popup->shownAt()) / kSeconds));
        if (a < 1) {
            const Rect r = ScreenRectOf(popup->gameObject());
            // One that covers the screen is a veil over what lies beneath: it only fades.
            const engine::Engine* e = engine::Engine::TryCurrent();
            const bool whole = e && r.width >= 0.98f * static_cast<float>(e->screenWidth) &&
                               r.height >= 0.98f * static_cast<float>(e->screenHeight);
            // At a = 0 a popup 500 high is drawn at 94 % and shifted by -20; both effects shrink
            // to nothing as a nears 1.
            if (!whole)
                pose.steps[pose.count++] = {
                    r.center(), kStartScale + (1 - kStartScale) * a, {0, -(1 - a) * 0.04f * r.height}};
            pose.alpha *= a;
        }
    }
    if (canvas) pose.alpha *= Eased(static_cast<float>((now - canvas->shownAt()) / kSeconds));
    return pose;
}

}  // namespace ui::transition
