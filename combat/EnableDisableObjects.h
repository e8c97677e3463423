#pragma once
// A switch over two lists of scene objects: Execute turns the first list on, then the second off.
#include <vector>

#include "platform/engine/Engine.h"

namespace combat {

class EnableDisableObjects : public engine::Component {
    LS_COMPONENT(EnableDisableObjects)
public:
    std::vector<engine::Ref<engine::GameObject>> enableObjects;
    std::vector<engine::Ref<engine::GameObject>> disableObjects;

    void Execute() {
        for (auto& o : enableObjects)
            if (o) o->SetActive(true);
        for (auto& o : disableObjects)
            if (o) o->SetActive(false);
    }
    static void Describe(engine::Describer<EnableDisableObjects>& d) {
        d.field("enableObjects", &EnableDisableObjects::enableObjects);
        d.field("disableObjects", &EnableDisableObjects::disableObjects);
        d.op("Execute", &EnableDisableObjects::Execute);
    }
};

}  // namespace combat
