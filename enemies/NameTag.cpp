#include "enemies/NameTag.h"

#include <algorithm>

#include "enemies/AI.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Markers.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace enemies {

namespace {
constexpr const char* kCanvasName = "Name Tags";
// Seconds of unscaled time between line-of-sight casts: cheap with a dozen people in view, and a
// person stepping out from behind a wall gets the name within a few frames.
constexpr float kSightInterval = 0.2f;
}  // namespace

void NameTag::Start() {
    engine::GameObject* canvas = engine().FindPath(kCanvasName);
    if (!canvas) {
        canvas = &engine().CreateObject(kCanvasName);
        canvas->AddComponent<ui::Canvas>()->sortingOrder = -10;  // under the HUD and the popups
    }
    engine::GameObject& label = engine().CreateObject(gameObject().name + " Tag", &canvas->transform());
    auto rect = label.AddComponent<ui::UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {220, 28};
    auto text = label.AddComponent<ui::Text>();
    text->SetKey("name." + kit::ObjectiveName(gameObject().name), {}, kit::DisplayName(gameObject().name));
    text->fontSize = fontSize;
    text->alignment = ui::TextAlignment::MiddleCenter;
    text->color = {1, 1, 1, 0.9f};
    engine::GameObject& mark = engine().CreateObject("Mark", &label.transform());
    auto markRect = mark.AddComponent<ui::UIRect>();
    markRect->sizeDelta = {12, 12};
    mark_ = mark.AddComponent<ui::Image>();
    mark_->raycastTarget = false;
    mark.SetActive(false);
    label.SetActive(false);
    label_ = label.ref();
    text_ = text;
}

void NameTag::UpdateMark() {
    if (!mark_) return;
    bool on = kit::AppliedSettings().colourBlindMarkers;
    if (!on) {
        role.clear();
        if (mark_->gameObject().activeSelf()) mark_->gameObject().SetActive(false);
        return;
    }
    // Roles change slowly (a target reported, a faction turned): a few looks a second are enough.
    float now = time().unscaledTime();
    if (!role.empty() && now < roleCheckedAt_ + 0.5f) return;
    roleCheckedAt_ = now;
    auto ai = GetComponent<AI>();
    kit::MarkerRole r = kit::RoleOf(gameObject().name, ai ? ai->factionNum : 2);
    kit::MarkerStyle style = kit::StyleFor(r, true);
    role = kit::RoleName(r);
    mark_->sprite = style.sprite;
    mark_->color = style.color;
    // Left of the name, which is centred in the label.
    float glyphs = static_cast<float>(text_ ? text_->text.size() : gameObject().name.size());
    float halfText = 0.3f * (text_ ? text_->drawnFontSize() : static_cast<float>(fontSize)) * glyphs;
    mark_->transform().localPosition = {-halfText - 10, 0, 0};
    if (!mark_->gameObject().activeSelf()) mark_->gameObject().SetActive(true);
}

bool NameTag::VisibleThere(engine::Vec3 viewport) const {
    // Never over a popup (the tags would sit on its darkened backdrop) ...
    if (ui::Modal::Top(engine())) return false;
    // ... and through a scope only inside its round view, not on the black edge around it.
    render::PlayerOverlay overlay = render::CurrentPlayerOverlay(engine());
    if (!overlay.scopeMask) return true;
    float w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
    float dx = (viewport.x - 0.5f) * w, dy = (viewport.y - 0.5f) * h;
    return dx * dx + dy * dy <= render::ScopeViewRadius(h) * render::ScopeViewRadius(h);
}

bool NameTag::InSight(const render::Camera& cam, engine::Vec3 head) const {
    engine::Vec3 eye = cam.transform().position();
    engine::Vec3 line = head - eye;
    float length = line.magnitude();
    if (length < 1e-3f) return true;
    physics::RayQuery q;
    q.origin = eye;
    q.direction = line / length;
    q.maxDistance = length;
    q.triggers = physics::QueryTriggers::Ignore;  // zones are not walls
    const engine::Transform& player = cam.transform().root();
    for (const physics::RaycastHit& h : physics::Physics::RaycastAll(q)) {
        engine::Transform* t = h.transform();
        if (!t) continue;
        // The person's own body, the player's rig and other people do not hide a name; the town does.
        if (t->IsChildOf(transform()) || t->IsChildOf(player)) continue;
        if (t->gameObject().GetComponentInParent<kit::CharacterHealth>()) continue;
        return false;
    }
    return true;
}

void NameTag::LateUpdate() {
    if (!label_) return;
    render::Camera* cam = render::Camera::main();
    ui::Canvas* canvas = ui::Canvas::RootOf(*label_);
    if (!cam || !canvas) {
        label_->SetActive(false);
        return;
    }
    engine::Vec3 head = transform().position() + engine::Vec3::up() * height;
    float distance = engine::Vec3::Distance(cam->transform().position(), head);
    float zoom = cam->fieldOfView / 60.0f;  // a scope brings the name into reading range
    engine::Vec3 vp = cam->WorldToViewportPoint(head);
    bool wanted =
        vp.z > 0 && distance * zoom <= range && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1 && VisibleThere(vp);
    if (wanted) {
        float now = time().unscaledTime();
        if (!wanted_ || now >= sightCheckedAt_ + kSightInterval) {
            inSight_ = InSight(*cam, head);
            sightCheckedAt_ = now;
        }
    }
    wanted_ = wanted;
    bool show = wanted && inSight_;
    if (show) {
        engine::Vec2 size = canvas->size();
        label_->transform().localPosition = {vp.x * size.x, vp.y * size.y, 0};
        UpdateMark();
    }
    if (label_->activeSelf() != show) label_->SetActive(show);
}

void NameTag::OnDisable() {
    wanted_ = false;  // shown again only after a fresh look
    if (label_) label_->SetActive(false);
}

void NameTag::OnDestroy() {
    if (label_) engine().Destroy(*label_);
}

void NameTag::Describe(engine::Describer<NameTag>& d) {
    d.field("range", &NameTag::range);
    d.field("height", &NameTag::height);
    d.field("fontSize", &NameTag::fontSize);
}

}  // namespace enemies
