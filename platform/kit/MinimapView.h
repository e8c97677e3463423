#pragma once
// The HUD's minimap: the player in the middle (a white dot, the view's direction up) and the
// quest's open objectives around it (kit/ObjectiveMarks.h): its living targets and the items to
// pick up as red dots, the places to go to as yellow rings, `range` metres to the rim; a mark
// farther away sits on the rim in its direction. It sits on the minimap's UI object and keeps one
// child image per mark ("PlayerDot", "TargetDot0", ...). With the colour-blind setting the target
// marks are the target's shape (kit/Markers.h) instead of dots.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/ObjectiveMarks.h"

namespace kit {

class MinimapView : public engine::Component {
    LS_COMPONENT(MinimapView)
public:
    float range = 150;     // metres from the middle to the rim
    float radius = 78;     // canvas units from the middle to the rim
    float dotSize = 12;    // canvas units
    int targetsShown = 0;  // people and items marked in the last frame
    int placesShown = 0;   // places marked in the last frame

    // Where a point `offset` metres from the player (x east, z north) lands on the map, for a view
    // whose forward is `forward` (only its x/z count): canvas units from the middle, clamped to the rim.
    engine::Vec2 MapPoint(engine::Vec3 offset, engine::Vec3 forward) const;

    void LateUpdate() override;
    static void Describe(engine::Describer<MinimapView>& d);

private:
    engine::GameObject& Dot(std::size_t i, bool player);
    engine::Ref<engine::GameObject> playerDot_;
    std::vector<engine::Ref<engine::GameObject>> dots_;
    ObjectiveMarks marks_;
};

}  // namespace kit
