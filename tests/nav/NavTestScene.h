#pragma once
// A small walled yard for the navigation tests: a 40 x 40 m ground and a 10 m wall across the
// middle (x in [-5, 5], z in [-0.25, 0.25]), both marked for the navigation mesh.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/common/FrameStepping.h"

namespace navtest {

using namespace engine;
using namespace physics;

inline GameObject& AddBox(Engine& e, const char* name, Vec3 center, Vec3 size, bool nav = true) {
    GameObject& o = e.CreateObject(name);
    o.transform().localPosition = center;
    auto b = o.AddComponent<BoxCollider>();
    b->size = size;
    b->navigationStatic = nav;
    return o;
}

struct NavFixture : testsupport::EngineFixture {
    nav::NavWorld* world = nullptr;
    json settings = json{{"navigation", {{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentMaxClimb", 0.4}}}};
    bool withWall = true;

    void SetUp() override {
        physics::Install(engine);
        world = &nav::Install(engine);
    }
    // Loads a scene with the yard (and the wall) through the scene manager, as a game scene loads.
    void LoadYard() {
        engine.scenes.Register("Yard", [this](Engine& e) {
            e.sceneSettings = settings;
            AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
            if (withWall) AddBox(e, "Wall", {0, 1, 0}, {10, 2, 0.5f});
        });
        ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Yard"));
        ASSERT_TRUE(world->hasMesh());
    }
    nav::NavMeshAgent& AddAgent(const char* name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().localPosition = at;
        auto a = o.AddComponent<nav::NavMeshAgent>();
        a->radius = 0.4f;
        a->speed = 4;
        a->acceleration = 20;
        return *a;
    }
};

}  // namespace navtest
