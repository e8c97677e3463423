#pragma once
// A bullet mark that fades: the decal object (this one) under a parent object that the impact
// effects attach to the surface hit. InitializeDecal restarts it: fully visible for `lifetime`
// seconds, then `alpha` falls to 0 over `fadeTime`, and the parent object goes back to the object
// pool (or is deactivated when there is none).
#include "platform/engine/Engine.h"

namespace kit {

class DecalFader : public engine::Component {
    LS_COMPONENT(DecalFader)
public:
    float lifetime = 10;
    float fadeTime = 2;
    float alpha = 1;
    engine::Ref<engine::Transform> myTransform;         // the decal
    engine::Ref<engine::Transform> parentObjTransform;  // the object holding it

    void InitializeDecal();
    engine::Routine Fade();

    void Awake() override;
    static void Describe(engine::Describer<DecalFader>& d);
};

}  // namespace kit
