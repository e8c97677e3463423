#pragma once
// A group's alarm, raised once: the first unsilenced shot the player fires within `hearingRange`
// of this object, or the first casualty among the people it watches (one hit, killed or carried
// off), calls `triggerEvents` (bound by object, component and operation name: a target's
// EvadeAI.evade sends him running). It watches the people of `watched` (each object and the
// people below it) and every NPC within `casualtyRange` of it when the watch begins.
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {
class CharacterHealth;
class WeaponInventory;
}  // namespace kit

namespace enemies {

class AlarmEvents : public engine::Component {
    LS_COMPONENT(AlarmEvents)
public:
    std::vector<engine::Ref<engine::GameObject>> watched;
    float casualtyRange = 0;
    float hearingRange = 400;
    std::vector<engine::OpBinding> triggerEvents;
    bool raised = false;

    // Calls the events now (once).
    void Raise();
    void OnEnable() override;
    void Update() override;
    static void Describe(engine::Describer<AlarmEvents>& d);

private:
    bool ShotHeard();
    void BeginWatch();
    bool Casualty() const;
    float enabledAt_ = 0;
    bool watching_ = false;
    std::vector<engine::Ref<kit::CharacterHealth>> people_;
    engine::Ref<engine::GameObject> player_;
    engine::Ref<kit::WeaponInventory> inventory_;
};

}  // namespace enemies
