/*
 * Turns game sounds into short on-screen lines that name the sound and its direction. PostCaption
 * hands a cue to the registered CaptionLine objects; each drops it if it is too far from the
 * player's view, or else stores a finished line. LateUpdate then expires old lines and pushes the
 * rest into the UI text and its backing. The list of registered lines is shared by the whole
 * program, and a line takes cues only between OnEnable and OnDisable.
 */
#include "platform/kit/Captions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit/HudReadouts.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace kit {

using engine::Vec3;

namespace {

// Holds plain pointers and owns nothing, so a line must take itself out before it is destroyed.
std::vector<CaptionLine*>& Registered() {
    static std::vector<CaptionLine*> lines;
    return lines;
}

void Forget(CaptionLine* l) { std::erase(Registered(), l); }

}  // namespace

void PostCaption(CaptionCue cue, Vec3 from) {
    if (!AppliedSettings().captions) return;
    // A copy: a line may go away while it takes the cue.
    std::vector<CaptionLine*> lines = Registered();
    for (CaptionLine* l : lines) l->Receive(cue, from);
}

std::string CaptionWords(CaptionCue cue) {
    switch (cue) {
        case CaptionCue::Gunshot:
            return ui::Tr("caption.gunshot");
        case CaptionCue::Alert:
            return ui::Tr("caption.alert");
        case CaptionCue::Footsteps:
            return ui::Tr("caption.footsteps");
        case CaptionCue::BulletImpact:
            return ui::Tr("caption.impact");
    }
    // Reached only by a value outside the cases above, which still gets a general wording.
    return ui::Tr("caption.sound");
}

float CaptionRange(CaptionCue cue) {
    switch (cue) {
        case CaptionCue::Gunshot:
            return 250;  // an unsilenced rifle carries across the town
        case CaptionCue::Alert:
            return 300;  // the alarm matters wherever the player waits
        case CaptionCue::Footsteps:
            return 10;  // only what is close enough to matter
        case CaptionCue::BulletImpact:
            return 12;  // being shot at, not one's own hits far off
    }
    return 0;
}

// Sorts the offset into eight 45-degree sectors around the view's heading on the ground; height is
// ignored throughout.
std::string CaptionDirection(Vec3 offset, Vec3 forward) {
    float fx = forward.x, fz = forward.z;
    float len = std::sqrt(fx * fx + fz * fz);
    // Looking straight up or down leaves no heading on the ground, so world +z stands in and the
    // division below stays valid.
    if (len < 1e-5f) fx = 0, fz = 1, len = 1;
    fx /= len;
    fz /= len;
    // The view's right on the ground is forward turned a quarter clockwise seen from above.
    float ahead = offset.x * fx + offset.z * fz;
    // Facing +z with a sound at x = 3, `right` is 3 and `ahead` 0, giving 90 degrees:
    // "direction.right".
    float right = offset.x * fz - offset.z * fx;
    float d = std::sqrt(ahead * ahead + right * right);
    // Measured on the ground, so a sound straight overhead also reads as here.
    if (d < 0.5f) return ui::Tr("direction.here");
    float a = std::atan2(right, ahead) * 180 / engine::Mathf::PI;  // 0 ahead, 90 right
    // Each sector includes its upper bound: exactly 22.5 is still ahead. What no test catches,
    // above 157.5 or at -157.5 and below, is behind.
    if (a > -22.5f && a <= 22.5f) return ui::Tr("direction.ahead");
    if (a > 22.5f && a <= 67.5f) return ui::Tr("direction.ahead_right");
    if (a > 67.5f && a <= 112.5f) return ui::Tr("direction.right");
    if (a > 112.5f && a <= 157.5f) return ui::Tr("direction.behind_right");
    if (a > -67.5f && a <= -22.5f) return ui::Tr("direction.ahead_left");
    if (a > -112.5f && a <= -67.5f) return ui::Tr("direction.left");
    if (a > -157.5f && a <= -112.5f) return ui::Tr("direction.behind_left");
    return ui::Tr("direction.behind");
}

std::string CaptionLine::Lines() const {
    std::string out;
    for (const Caption& c : shown) out += (out.empty() ? "" : "\n") + c.line;
    return out;
}

void CaptionLine::Receive(CaptionCue cue, Vec3 from) {
    if (!AppliedSettings().captions) return;
    PlayerController* pc = ScenePlayer(engine());
    if (!pc) return;
    // Distance and direction are taken from the camera when there is one, otherwise from the
    // player's own transform.
    const engine::Transform* view = pc->mainCamera ? pc->mainCamera.get() : &pc->transform();
    Vec3 offset = from - view->position();
    if (offset.magnitude() > CaptionRange(cue)) return;
    Caption c;
    c.cue = cue;
    // The direction is fixed as words at this moment; turning the view later does not change a
    // line already shown.
    c.line = ui::Tr("caption.line",
                    {{"sound", CaptionWords(cue)}, {"direction", CaptionDirection(offset, view->forward())}});
    c.postedAt = time().time();
    // One line per kind of sound: a second gunshot replaces the first, with a new direction and a
    // full showTime, and moves to the bottom. The trim below then drops the oldest, keeping at
    // least one even if maxLines is 0.
    std::erase_if(shown, [cue](const Caption& s) { return s.cue == cue; });
    shown.push_back(std::move(c));
    while (static_cast<int>(shown.size()) > std::max(1, maxLines)) shown.pop_front();
}

void CaptionLine::OnEnable() {
    // Removing first keeps a line from being listed twice, which would deliver each cue to it
    // twice.
    Forget(this);
    Registered().push_back(this);
}

void CaptionLine::OnDisable() { Forget(this); }
void CaptionLine::OnDestroy() { Forget(this); }

void CaptionLine::LateUpdate() {
    float now = time().time();
    // A post time later than now means the clock was set back; without that test such a line would
    // linger until the clock caught up.
    std::erase_if(shown, [&](const Caption& c) { return now - c.postedAt >= showTime || now < c.postedAt; });
    // Switching captions off in the settings also removes the lines already on screen.
    if (!AppliedSettings().captions) shown.clear();
    std::string line = Lines();
    // The text may sit on this object or on a direct child; the first child that has one is used.
    auto text = GetComponent<ui::Text>();
    if (!text)
        for (engine::GameObject* child : transform().children())
            if ((text = child->GetComponent<ui::Text>())) break;
    if (text && text->text != line) text->text = line;
    // A dark backing behind the lines, only while there are some: they stay readable on snow.
    if (auto backing = GetComponent<ui::Image>(); backing && backing->isEnabled() == line.empty())
        backing->SetEnabled(!line.empty());
    // Grows the box with the number of captions: two at a drawn size of 20 give 12 + 52 = 64. With
    // none the height is left alone, as the backing is hidden then.
    if (auto rect = GetComponent<ui::UIRect>(); rect && !shown.empty() && text)
        rect->sizeDelta.y = 12 + 1.3f * text->drawnFontSize() * static_cast<float>(shown.size());
}

void CaptionLine::Describe(engine::Describer<CaptionLine>& d) {
    d.field("showTime", &CaptionLine::showTime);
    d.field("maxLines", &CaptionLine::maxLines);
}

}  // namespace kit
