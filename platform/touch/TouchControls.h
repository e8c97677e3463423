#pragma once
// The on-screen touch controls: owns the touch zones on its children (in child order), hands each
// new finger to the enabled zone under it (the last listed, buttons and sticks before drag areas)
// and follows the finger until it lifts.
//
// The controller's `enabled` flag switches all of it: while disabled no zone takes touches and
// every held state is released. Mission side (CfppControl):
//   for (auto& z : controls->zones()) if (z->name() == "RUN") { z->Enable(); z->Show(false); }
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/touch/TouchZone.h"

namespace touch {

class TouchControls : public engine::Component {
    LS_COMPONENT(TouchControls)
public:
    // Zones in order (children of this object, inactive ones included).
    std::vector<engine::Ref<TouchZone>> zones() const;
    // The first zone of that name, or none.
    engine::Ref<TouchZone> Zone(const std::string& zoneName) const;

    // Queries by zone name; an unknown name, a disabled zone or a disabled controller reads as
    // not held / zero.
    bool IsHeld(const std::string& zoneName) const;
    bool WasPressed(const std::string& zoneName) const;
    engine::Vec2 Axis(const std::string& zoneName) const;
    engine::Vec2 Drag(const std::string& zoneName) const;

    // Enable/disable and show/hide by name, without animation; false when no zone has that name.
    bool EnableZone(const std::string& zoneName, bool enable);
    bool ShowZone(const std::string& zoneName, bool show);

    void Update() override;
    void OnDisable() override;
    static void Describe(engine::Describer<TouchControls>& d);

    // The touch pass of Update (public for tests).
    void ProcessTouches();

private:
    bool Usable(const TouchZone* z) const;
};

}  // namespace touch

#include "TouchSetup.h"
