/*
 * Filters trigger entries by the Player tag and leaves the delayed half to a routine, so the
 * callback itself does not wait.
 */
#include "mission/TrapToAttack.h"

#include "platform/physics/Collider.h"

namespace mission {

void TrapToAttack::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    for (auto& o : lvlObjects) o->SetActive(true);
    StartRoutine(TrapObjectOff(), "TrapObjectOff");
}

engine::Routine TrapToAttack::TrapObjectOff() {
    co_await engine::Wait(0.5);
    for (auto& o : TrapObjects) o->SetActive(false);
}

}  // namespace mission
