#pragma once
// A breakable object: each bullet hit scores 10 on the destruction score and takes 10 of its
// `totalhealth`; at 0 it shatters ("Explode" to itself and its children), is destroyed, may pay a
// star bonus or drop a star pick-up, and plays its breaking sound by layer (15 glass, 9 wood).
#include "platform/engine/Engine.h"

namespace combat {

class experiencebase;

class TriangleExplosion : public engine::Component {
    LS_COMPONENT(TriangleExplosion)
public:
    int totalhealth = 0;
    engine::Ref<experiencebase> exp;
    bool bonus = false;
    bool gunbonus = false;

    void healthcall(int layer);
    bool broken() const { return broken_; }

    void Start() override;
    static void Describe(engine::Describer<TriangleExplosion>& d);

private:
    bool broken_ = false;
};

}  // namespace combat
