#include "platform/touch/TouchControls.h"

namespace touch {

using engine::Ref;
using engine::Vec2;

std::vector<Ref<TouchZone>> TouchControls::zones() const {
    std::vector<Ref<TouchZone>> out;
    for (engine::GameObject* child : transform().children())
        for (auto& z : child->GetComponents<TouchZone>()) out.push_back(z);
    return out;
}

// The returned Ref shares ownership with the component's own pointer. With duplicate names the
// first zone answers the queries.
Ref<TouchZone> TouchControls::Zone(const std::string& zoneName) const {
    // Asked many times a frame by the input: the same search as zones(), without building the list.
    for (engine::GameObject* child : transform().children())
        for (const auto& c : child->components())
            if (auto* z = engine::ComponentIndex::As<TouchZone>(c.get()); z && z->name() == zoneName)
                return Ref<TouchZone>(std::shared_ptr<TouchZone>(c, z));
    return {};
}

// Accepts null, which is how the queries below treat an unknown name as idle.
bool TouchControls::Usable(const TouchZone* z) const {
    return z && isActiveAndEnabled() && z->zoneEnabled && z->gameObject().activeInHierarchy();
}

bool TouchControls::IsHeld(const std::string& n) const {
    auto z = Zone(n);
    return Usable(z.get()) && z->held;
}
bool TouchControls::WasPressed(const std::string& n) const {
    auto z = Zone(n);
    return Usable(z.get()) && z->pressed;
}
Vec2 TouchControls::Axis(const std::string& n) const {
    auto z = Zone(n);
    return Usable(z.get()) ? z->axis : Vec2{};
}
Vec2 TouchControls::Drag(const std::string& n) const {
    auto z = Zone(n);
    return Usable(z.get()) ? z->drag : Vec2{};
}

// Changes each zone of that name, unlike the queries, which read just the first.
bool TouchControls::EnableZone(const std::string& n, bool enable) {
    bool any = false;
    for (auto& z : zones())
        if (z->name() == n) {
            z->SetZoneEnabled(enable);
            any = true;
        }
    return any;
}
bool TouchControls::ShowZone(const std::string& n, bool show) {
    bool any = false;
    for (auto& z : zones())
        if (z->name() == n) {
            show ? z->Show(false) : z->Hide(false);
            any = true;
        }
    return any;
}

void TouchControls::ProcessTouches() {
    auto list = zones();
    for (auto& z : list) z->BeginFrame();
    const auto& e = engine();
    for (const engine::Touch& t : input().touches()) {
        TouchZone* owner = nullptr;
        for (auto& z : list)
            if (z->finger() == t.fingerId) owner = z.get();
        if (t.phase == engine::TouchPhase::Began) {
            if (owner) owner->Release();  // a lost end: the finger starts over
            // The topmost (last listed) usable zone under the finger takes it; a button or a stick
            // before any drag area, so a look area laid over the edge of a button never hides it.
            TouchZone* taker = nullptr;
            for (int pass = 0; pass < 2 && !taker; ++pass)
                for (auto it = list.rbegin(); it != list.rend() && !taker; ++it) {
                    TouchZone* z = it->get();
                    if ((z->kind == ZoneKind::Area) != (pass == 1)) continue;
                    if (Usable(z) && z->finger() < 0 && z->Contains(t.position, e.screenWidth, e.screenHeight))
                        taker = z;
                }
            if (taker) taker->Press(t.fingerId, t.position);
            continue;
        }
        if (!owner) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            owner->Release();
        else
            owner->Move(t.position, t.deltaPosition, input().pixelsPerPoint());
    }
    // A zone switched off (or its object hidden) while held lets go.
    for (auto& z : list)
        if (z->held && !Usable(z.get())) z->Release();
}

void TouchControls::Update() { ProcessTouches(); }

void TouchControls::OnDisable() {
    // Needed because a disabled controller would otherwise leave zones bound to fingers whose end
    // it may not see.
    for (auto& z : zones()) z->Release();
}

void TouchControls::Describe(engine::Describer<TouchControls>& d) {
    d.op("EnableZone", &TouchControls::EnableZone);
    d.op("ShowZone", &TouchControls::ShowZone);
}

void Register() { engine::RegisterComponents<TouchControls, TouchZone>(); }

}  // namespace touch
