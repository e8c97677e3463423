/*
 * Works out where a UI object lands on screen by walking from the root canvas down to it and
 * resolving each level against the rectangle of the level above. ComputeFrame does that walk, and
 * the size and screen-rectangle queries build on it. Nothing is cached here, so a query made after
 * a Transform has changed sees the new values.
 */
#include "UIRect.h"

#include <vector>

#include "Canvas.h"

namespace ui {

using engine::Vec2;

Rect UIFrame::ToScreen() const {
    // A negative scale swaps the edges, so min and abs keep the size non-negative: offset 100,
    // local x from -50 to 50 and scale -2 give edges 200 and 0, hence x 0 and width 200.
    float x0 = offset.x + local.x * scale.x, x1 = offset.x + local.xMax() * scale.x;
    float y0 = offset.y + local.y * scale.y, y1 = offset.y + local.yMax() * scale.y;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vec2 UIRect::anchoredPosition() const {
    const auto& p = transform().localPosition;
    return {p.x, p.y};
}

void UIRect::SetAnchoredPosition(Vec2 p) {
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
}

Vec2 UIRect::size() const {
    UIFrame f;
    if (!ComputeFrame(gameObject(), f)) return sizeDelta;
    return {f.local.width, f.local.height};
}

Rect UIRect::ScreenRect() const { return ScreenRectOf(gameObject()); }

void UIRect::Describe(engine::Describer<UIRect>& d) {
    d.field("anchorMin", &UIRect::anchorMin);
    d.field("anchorMax", &UIRect::anchorMax);
    d.field("pivot", &UIRect::pivot);
    d.field("sizeDelta", &UIRect::sizeDelta);
}

bool ComputeFrame(const engine::GameObject& o, UIFrame& out) {
    std::vector<const engine::GameObject*> chain;  // from o up to the root canvas
    const Canvas* canvas = Canvas::RootOf(o);
    if (!canvas) return false;
    const engine::GameObject* top = &canvas->gameObject();
    for (const engine::GameObject* p = &o; p;
         p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr) {
        chain.push_back(p);
        if (p == top) break;
    }
    UIFrame f;
    Vec2 size = canvas->size();
    float s = canvas->scaleFactor();
    f.local = {0, 0, size.x, size.y};
    f.scale = {s, s};
    // Starts one below the canvas, whose frame is already set; for the canvas itself the loop does
    // not run.
    for (auto it = chain.rbegin() + 1; it < chain.rend(); ++it) {
        const engine::GameObject& node = **it;
        Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, delta{0, 0};
        if (auto r = node.GetComponent<UIRect>()) {
            aMin = r->anchorMin;
            aMax = r->anchorMax;
            pivot = r->pivot;
            delta = r->sizeDelta;
        }
        const Rect& p = f.local;
        float ax0 = p.x + p.width * aMin.x, ax1 = p.x + p.width * aMax.x;
        float ay0 = p.y + p.height * aMin.y, ay1 = p.y + p.height * aMax.y;
        Vec2 sz{ax1 - ax0 + delta.x, ay1 - ay0 + delta.y};
        const auto& lp = node.transform().localPosition;
        Vec2 pivotAt{ax0 + (ax1 - ax0) * pivot.x + lp.x, ay0 + (ay1 - ay0) * pivot.y + lp.y};
        const auto& ls = node.transform().localScale;
        // The pivot moves by the parent's scale, so offset is updated before this node's own scale
        // is multiplied in.
        f.offset = {f.offset.x + f.scale.x * pivotAt.x, f.offset.y + f.scale.y * pivotAt.y};
        f.scale = {f.scale.x * ls.x, f.scale.y * ls.y};
        f.local = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    }
    out = f;
    return true;
}

Rect ScreenRectOf(const engine::GameObject& o) {
    UIFrame f;
    if (!ComputeFrame(o, f)) return {};
    return f.ToScreen();
}

}  // namespace ui
