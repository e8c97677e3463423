#pragma once
// A self-shattering piece: the moment it starts it splits its mesh into flying triangles (every
// fiftieth index starts one), hides itself and is destroyed a second later.
#include "platform/engine/Engine.h"

namespace combat {

class TriangleExplosion1 : public engine::Component {
    LS_COMPONENT(TriangleExplosion1)
public:
    engine::Routine SplitMesh(bool destroy);

    void Start() override;
    static void Describe(engine::Describer<TriangleExplosion1>& d);
};

}  // namespace combat
