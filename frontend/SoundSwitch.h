#pragma once
// The main menu's sound switch look: shows the "on" control while "Sound" is 1 and the "off"
// control otherwise. The switching itself is vidmngr's SoundOn.
#include "frontend/MenuUi.h"

namespace frontend {

class SoundSwitch : public engine::Component {
    LS_COMPONENT(SoundSwitch)
public:
    ObjectRef onLook;
    ObjectRef offLook;
    void Update() override;

    static void Describe(engine::Describer<SoundSwitch>& d);
};

}  // namespace frontend
