#pragma once
// The mute button pair: switches the whole game's audio off and on for the rest of the run.
#include "frontend/MenuUi.h"

namespace frontend {

class MultimediaSystem : public engine::Component {
    LS_COMPONENT(MultimediaSystem)
public:
    ButtonRef volumeOnBtn;
    ButtonRef volumeOffBtn;

    void playStopSound();

    static void Describe(engine::Describer<MultimediaSystem>& d);
};

}  // namespace frontend
