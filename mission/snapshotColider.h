#pragma once
// The photo quest's trigger area: the player walking in switches between the HUD and the camera view.
#include "platform/engine/Engine.h"

namespace mission {

class snapshotColider : public engine::Component {
    LS_COMPONENT(snapshotColider)
public:
    void OnTriggerEnter(physics::Collider& other) override;
    engine::Routine waitforsnap(float wait);

    static void Describe(engine::Describer<snapshotColider>& d) { d.op("waitforsnap", &snapshotColider::waitforsnap); }
};

}  // namespace mission
