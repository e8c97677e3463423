#pragma once
// The mission's sound clips: success, failure and the click of every button.
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class SoundContainer : public engine::Component {
    LS_COMPONENT(SoundContainer)
public:
    ClipRef successSound;
    ClipRef failSound;
    ClipRef buttonSound;

    static void Describe(engine::Describer<SoundContainer>& d) {
        d.field("successSound", &SoundContainer::successSound);
        d.field("failSound", &SoundContainer::failSound);
        d.field("buttonSound", &SoundContainer::buttonSound);
    }
};

}  // namespace mission
