#pragma once
// The tutorial pages shown before the very first mission; the quest starts when the last page is
// dismissed.
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class Tutorials : public engine::Component {
    LS_COMPONENT(Tutorials)
public:
    ImageRef tutorialPanel;
    int progress = 0;

    void tutorialOk();

    static void Describe(engine::Describer<Tutorials>& d) {
        d.field("tutorialPanel", &Tutorials::tutorialPanel);
        d.field("progress", &Tutorials::progress);
        d.op("tutorialOk", &Tutorials::tutorialOk);
    }
};

}  // namespace mission
