#pragma once
// Level data only: a list of objects the level designer groups for a run-through.
#include <vector>

#include "platform/engine/Engine.h"

namespace mission {

class TriggerAndRun : public engine::Component {
    LS_COMPONENT(TriggerAndRun)
public:
    std::vector<engine::Ref<engine::GameObject>> lvl3Objects;

    static void Describe(engine::Describer<TriggerAndRun>& d) { d.field("lvl3Objects", &TriggerAndRun::lvl3Objects); }
};

}  // namespace mission
