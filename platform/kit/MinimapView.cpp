/*
 * Lays out the map once per frame: LateUpdate collects the objective marks, MapPoint turns each
 * offset from the player into map units with the view's forward up, and Dot supplies the image,
 * creating it on first use. Images are pooled by index and not tied to a mark, so one may show a
 * target now and a place in the next frame. Surplus images are hidden and kept for reuse.
 */
#include "platform/kit/MinimapView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/HudReadouts.h"
#include "platform/kit/Markers.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/PlayerController.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

Vec2 MinimapView::MapPoint(Vec3 offset, Vec3 forward) const {
    Vec2 f{forward.x, forward.z};
    float len = std::sqrt(f.x * f.x + f.y * f.y);
    // A view straight up or down has no heading on the ground; north is then up, and the division
    // by a near-zero length is avoided.
    f = len > 1e-5f ? Vec2{f.x / len, f.y / len} : Vec2{0, 1};
    // Forward turned a quarter clockwise. Facing east, forward is (1, 0) and right is (0, -1), so
    // a point 75 m east becomes (0, 75) and, at the default scale of 78 / 150, lands at (0, 39),
    // halfway to the top.
    Vec2 right{f.y, -f.x};
    Vec2 p{offset.x * right.x + offset.z * right.y, offset.x * f.x + offset.z * f.y};
    // The floor of 1 keeps a zero range from dividing by zero and a negative one from mirroring
    // the map.
    float scale = radius / std::max(range, 1.0f);
    p = {p.x * scale, p.y * scale};
    float d = std::sqrt(p.x * p.x + p.y * p.y);
    // Both parts shrink by the same factor, which keeps the direction: (0, 156) becomes (0, 78).
    if (d > radius) p = {p.x * radius / d, p.y * radius / d};
    return p;
}

engine::GameObject& MinimapView::Dot(std::size_t i, bool player) {
    engine::Ref<engine::GameObject>& slot = player ? playerDot_ : dots_[i];
    if (!slot) {
        engine::GameObject& o =
            engine().CreateObject(player ? "PlayerDot" : "TargetDot" + std::to_string(i), &transform());
        o.layer = gameObject().layer;
        auto rect = o.AddComponent<ui::UIRect>();
        rect->sizeDelta = {dotSize, dotSize};
        auto img = o.AddComponent<ui::Image>();
        img->sprite = "dot";
        img->raycastTarget = false;
        img->color = player ? engine::Color{1, 1, 1, 1} : engine::Color{0.95f, 0.2f, 0.15f, 1};
        slot = o.ref();
    }
    return *slot;
}

void MinimapView::LateUpdate() {
    PlayerController* pc = ScenePlayer(engine());
    if (!pc) return;
    Vec3 at = pc->transform().position();
    Vec3 forward = pc->mainCamera ? pc->mainCamera->forward() : pc->transform().forward();

    // The people to deal with, the things to pick up, the places to go to.
    MarkerStyle target = StyleFor(MarkerRole::Target), place = StyleFor(MarkerRole::Place);
    std::size_t n = 0;
    int places = 0;
    for (const ObjectiveMark& mark : marks_.Collect(engine())) {
        // Dot indexes the list without a check, so the slot must exist first; n grows by one per
        // mark, so one new slot is enough.
        if (n >= dots_.size()) dots_.emplace_back();
        engine::GameObject& dot = Dot(n, false);
        Vec2 p = MapPoint(mark.position - at, forward);
        dot.transform().localPosition = {p.x, p.y, 0};
        const bool isPlace = mark.kind == MarkKind::Spot || mark.kind == MarkKind::Zone;
        const MarkerStyle& style = isPlace ? place : target;
        // A pooled image may still have the look of its last mark, or of the setting before it
        // changed.
        if (auto img = dot.GetComponent<ui::Image>();
            img && (img->sprite != style.sprite || img->color != style.color)) {
            img->sprite = style.sprite;
            img->color = style.color;
        }
        if (!dot.activeSelf()) dot.SetActive(true);
        ++n;
        places += isPlace ? 1 : 0;
    }
    for (std::size_t i = n; i < dots_.size(); ++i)
        if (dots_[i] && dots_[i]->activeSelf()) dots_[i]->SetActive(false);
    targetsShown = static_cast<int>(n) - places;
    placesShown = places;
    // The player's dot last, on top of the targets.
    engine::GameObject& me = Dot(0, true);
    me.transform().localPosition = {0, 0, 0};
    // Repeated each frame because images created later join as newer siblings and would otherwise
    // be drawn over the player.
    me.transform().SetAsLastSibling();
}

void MinimapView::Describe(engine::Describer<MinimapView>& d) {
    d.field("range", &MinimapView::range);
    d.field("radius", &MinimapView::radius);
    d.field("dotSize", &MinimapView::dotSize);
    d.field("targetsShown", &MinimapView::targetsShown);
    d.field("placesShown", &MinimapView::placesShown);
}

}  // namespace kit
