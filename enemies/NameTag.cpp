#include "enemies/NameTag.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace enemies {

namespace {
constexpr const char* kCanvasName = "Name Tags";
}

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
    text->text = gameObject().name;
    text->fontSize = fontSize;
    text->alignment = ui::TextAlignment::MiddleCenter;
    text->color = {1, 1, 1, 0.9f};
    label.SetActive(false);
    label_ = label.ref();
    text_ = text;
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
    bool show = vp.z > 0 && distance * zoom <= range && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
    if (show) {
        engine::Vec2 size = canvas->size();
        label_->transform().localPosition = {vp.x * size.x, vp.y * size.y, 0};
    }
    if (label_->activeSelf() != show) label_->SetActive(show);
}

void NameTag::OnDisable() {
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
