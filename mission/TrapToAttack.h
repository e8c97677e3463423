#pragma once
// An ambush trigger: the player walking in switches one set of objects on and, half a second
// later, another set off.
#include <vector>

#include "platform/engine/Engine.h"

namespace mission {

class TrapToAttack : public engine::Component {
    LS_COMPONENT(TrapToAttack)
public:
    bool TrapAttack = false;
    std::vector<engine::Ref<engine::GameObject>> lvlObjects;
    std::vector<engine::Ref<engine::GameObject>> TrapObjects;

    void OnTriggerEnter(physics::Collider& other) override;
    engine::Routine TrapObjectOff();

    static void Describe(engine::Describer<TrapToAttack>& d) {
        d.field("TrapAttack", &TrapToAttack::TrapAttack);
        d.field("lvlObjects", &TrapToAttack::lvlObjects);
        d.field("TrapObjects", &TrapToAttack::TrapObjects);
        d.op("TrapObjectOff", &TrapToAttack::TrapObjectOff);
    }
};

}  // namespace mission
