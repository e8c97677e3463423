#pragma once
// Where the running quest's open objectives are, for the HUD pieces that point the player at them
// (the minimap, the target panel's bearings). A mark is one of:
//   - a person whose object name (whitespace removed) is an open objective, alive and active;
//   - an object tagged "PickUp" whose name is an open objective, active;
//   - a place the level marks with an ObjectiveMarker: a spot to walk up to (the photo spot), a
//     zone to work on (the depot to wreck) or one to watch (where a runner makes for).
// The marks come and go with the objectives: a met objective, a dead target, a taken item or a
// reached spot marks nothing.
//
// Who calls what:
//   MinimapView (kit)       -> ObjectiveMarks::Collect for the dots
//   ObjectiveBearings (kit) -> ObjectiveMarks::Collect, BearingTo, BearingText for the panel rows
//   the level (scene data)  -> ObjectiveMarker on the places to go to
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/HealthCache.h"
#include "platform/ui/EnumCodec.h"

namespace kit {

enum class MarkKind { Person, Item, Spot, Zone };

// A place in the level an objective sends the player to. Shown while its object is active and,
// when `objective` is set, while that objective is open (empty: while the quest has any open
// objective). A spot with a `reachRadius` is done for good once the player has come that close.
class ObjectiveMarker : public engine::Component {
    LS_COMPONENT(ObjectiveMarker)
public:
    std::string label;      // what the panel calls it ("Photo spot", "Depot")
    std::string objective;  // the objective it belongs to; empty: the quest as a whole
    MarkKind kind = MarkKind::Spot;
    float reachRadius = 0;  // metres; 0: never reached
    bool reached = false;

    void Update() override;
    static void Describe(engine::Describer<ObjectiveMarker>& d);
};

struct ObjectiveMark {
    std::string objective;  // the open objective it serves (empty for a quest-wide place)
    std::string label;      // the place's label; people and items: their name as the player reads it
    std::string textKey;    // a place's label in the text tables ("place.<its object's name>")
    MarkKind kind = MarkKind::Person;
    engine::Vec3 position;
};

// Gathers the marks; keeps its own few-times-a-second look-ups of the scene, so one per HUD piece.
class ObjectiveMarks {
public:
    // The marks as they stand now, people first, then items, then places.
    std::vector<ObjectiveMark> Collect(engine::Engine& e);

private:
    HealthCache healths_;
    std::vector<engine::Ref<engine::GameObject>> pickUps_;
    std::vector<engine::Ref<ObjectiveMarker>> places_;
    double nextScan_ = -1;
};

// Where a point lies from the player: metres over the ground, and the angle in degrees from the
// view's forward (only its x/z count), clockwise seen from above (90: to the right), -180..180.
struct Bearing {
    float distance = 0;
    float angle = 0;
};
Bearing BearingTo(engine::Vec3 offset, engine::Vec3 forward);
// "↗ 120 m": an arrow of the eight directions relative to the view, then the distance (whole
// metres; "1.2 km" from a kilometre on).
std::string BearingText(const Bearing& b);

// On the target panel's entry list (the mission's TargetPanel): writes where each shown entry's
// objective is into the entry's child text "Where" (made when missing): the nearest mark's
// bearing, "?" when none is in the level yet (hidden reinforcements), "✓" once the objective is
// met. Below the entries it keeps one row per marked place ("Photo spot ↑ 8 m"), its label in the
// player's language where the text tables have it.
class ObjectiveBearings : public engine::Component {
    LS_COMPONENT(ObjectiveBearings)
public:
    float rowStep = 40;        // canvas units between rows
    int placesShown = 0;       // place rows shown in the last frame
    std::string firstBearing;  // the first entry's bearing text in the last frame (for tools)

    void LateUpdate() override;
    static void Describe(engine::Describer<ObjectiveBearings>& d);

private:
    engine::GameObject& PlaceRow(std::size_t i);
    ObjectiveMarks marks_;
    std::vector<engine::Ref<engine::GameObject>> rows_;
};

// On a text, for views that hide the target panel (the photo camera): one line naming each open
// objective and where its nearest mark is ("Informant ↑ 76 m   Courier ↗ 72 m"); empty when none is
// in the level.
class ObjectiveBearingLine : public engine::Component {
    LS_COMPONENT(ObjectiveBearingLine)
public:
    void LateUpdate() override;
    static void Describe(engine::Describer<ObjectiveBearingLine>&) {}

private:
    ObjectiveMarks marks_;
};

}  // namespace kit

LS_ENUM_CODEC(kit::MarkKind, {"Person", "Item", "Spot", "Zone"});
