#pragma once
// A fleeing target: evade() takes the enemy off the navigation mesh and runs it straight at a flee
// point (`speed` / 100 units a frame, held while paused, stopping 2 units short) or along its
// waypoint path (MyWayPointManager). Entering a trigger tagged "Escaped" reports the escape to the
// mission, fleeing or not; a dead enemy (health 0) neither flees nor escapes.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/ui/EnumCodec.h"

namespace enemies {

class AI;

enum class EvadeType : std::int32_t { moveToPoint = 0, followWayPoint = 1 };

class EvadeAI : public engine::Component {
    LS_COMPONENT(EvadeAI)
public:
    bool evasion = false;
    EvadeType evadeType = EvadeType::moveToPoint;
    engine::Ref<engine::Transform> followPoint;
    float speed = 0;

    void evade();
    void stopEvading();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<EvadeAI>& d);

private:
    bool Dead() const;
    void PlayState(const char* state);
    engine::Ref<AI> enemyAI;
    const engine::GameObject* lastZone_ = nullptr;
    long long lastZoneFrame_ = -1;
};

}  // namespace enemies

LS_ENUM_CODEC(enemies::EvadeType, {"moveToPoint", "followWayPoint"});
