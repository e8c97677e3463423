#pragma once
// Answers the message "Explode": bursts its object's mesh (MeshOf) into flying triangles. Each
// fragment is a root object of its own (it outlives the object, which is usually destroyed in the
// same frame) with a collider and a body, pushed by an explosion force from near the object's
// centre, and removed after `fragmentLifetime` plus up to `lifetimeJitter` seconds. The object's
// renderer is hidden. At most `maxFragments` triangles fly (evenly spread over the mesh).
#include "platform/engine/Engine.h"

namespace fx {

class MeshExploder : public engine::Component {
    LS_COMPONENT(MeshExploder)
public:
    float force = 300;
    float forceJitter = 200;
    float radius = 5;
    float fragmentLifetime = 1.5f;
    float lifetimeJitter = 2;
    int maxFragments = 60;
    bool exploded = false;

    void Explode();
    static void Describe(engine::Describer<MeshExploder>& d);
};

}  // namespace fx
