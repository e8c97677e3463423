#pragma once
// Desktop builds: keeps the mouse cursor inside the game window; Escape frees it and confines it again.
#include "platform/engine/Engine.h"

namespace frontend {

class cersurtest : public engine::Component {
    LS_COMPONENT(cersurtest)
public:
    void Start() override;
    void Update() override;

    static void Describe(engine::Describer<cersurtest>&) {}
};

}  // namespace frontend
