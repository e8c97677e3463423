#pragma once
// A flythrough camera: flies toward a shot's actor while looking at it, for a given time, then
// switches its own object off.
#include <vector>

#include "mission/Scenes.h"
#include "platform/engine/Engine.h"

namespace mission {

class CutsceneManager : public engine::Component {
    LS_COMPONENT(CutsceneManager)
public:
    bool started = false;
    int questNo = 0;
    float speed = 0;
    std::vector<Scenes> scene;

    void StartCutscene(int quest, float time);
    engine::Routine startScene(float time);
    void Update() override;

    static void Describe(engine::Describer<CutsceneManager>& d);
};

}  // namespace mission
