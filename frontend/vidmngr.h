#pragma once
// The intro: the logo plane with its own camera and spinner on the first main menu of a run, then
// the main canvas. Also the menu's sound switch.
#include "frontend/MenuUi.h"

namespace frontend {

class vidmngr : public engine::Component {
    LS_COMPONENT(vidmngr)
public:
    ObjectRef mainCanvas;
    ObjectRef maincam;
    ObjectRef videoPlane;
    int logoDelay = 3;
    // True when the application starts; the menu's play turns it off for the rest of the run.
    static bool allowLogo;
    ObjectRef loadingCircle;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void SoundOn(int i);

    static void Describe(engine::Describer<vidmngr>& d);

private:
    engine::Routine ShowLogo();
    engine::Routine HidePlane();
};

}  // namespace frontend
