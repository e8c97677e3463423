#pragma once
// The HUD's minimap: the player in the middle (a white dot, the view's direction up) and the
// quest's living targets as red dots around it, `range` metres to the rim; a target farther away
// sits on the rim in its direction. It sits on the minimap's UI object and keeps one child image
// per dot ("PlayerDot", "TargetDot0", ...). Targets are the character healths and the pick-ups
// (objects tagged "PickUp") whose object name, with whitespace removed, is an open objective of the
// mission hooks. With the colour-blind setting
// the target marks are the target's shape (kit/Markers.h) instead of dots.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/HealthCache.h"

namespace kit {

class MinimapView : public engine::Component {
    LS_COMPONENT(MinimapView)
public:
    float range = 150;     // metres from the middle to the rim
    float radius = 78;     // canvas units from the middle to the rim
    float dotSize = 12;    // canvas units
    int targetsShown = 0;  // dots shown in the last frame

    // Where a point `offset` metres from the player (x east, z north) lands on the map, for a view
    // whose forward is `forward` (only its x/z count): canvas units from the middle, clamped to the rim.
    engine::Vec2 MapPoint(engine::Vec3 offset, engine::Vec3 forward) const;

    void LateUpdate() override;
    static void Describe(engine::Describer<MinimapView>& d);

private:
    engine::GameObject& Dot(std::size_t i, bool player);
    engine::Ref<engine::GameObject> playerDot_;
    std::vector<engine::Ref<engine::GameObject>> dots_;
    HealthCache healths_;
    std::vector<engine::Ref<engine::GameObject>> pickUps_;
    double nextPickUpScan_ = 0;
};

}  // namespace kit
