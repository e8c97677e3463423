// A person's name tag shows only where the view reaches the person: a wall hides it, the open,
// another person or a trigger zone in between do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/EnemiesSetup.h"
#include "enemies/NameTag.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSetup.h"
#include "platform/ui/UiSetup.h"

namespace {

using namespace engine;

// A camera in the player's capsule looking along +z, and a person 10 m ahead, well within the
// tag's range.
struct Yard {
    Engine e;
    GameObject* person = nullptr;

    Yard() {
        kit::Register();
        enemies::Register();
        render::InstallNullRenderer(e);
        physics::Install(e);
        ui::Install(e);
        e.screenWidth = 1280;
        e.screenHeight = 720;
        GameObject& player = e.CreateObject("Player");
        player.transform().SetPosition({0, 0, 0});
        auto capsule = player.AddComponent<physics::CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        GameObject& cam = e.CreateObject("MainCamera", &player.transform());
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 1.6f, 0};
        cam.AddComponent<render::Camera>();
        person = &e.CreateObject("Sentry");
        person->transform().SetPosition({0, 0.5f, 10});
        person->AddComponent<kit::CharacterHealth>();
        auto body = person->AddComponent<physics::CapsuleCollider>();
        body->height = 1.8f;
        person->AddComponent<enemies::NameTag>();
    }

    GameObject& Box(const char* name, Vec3 at, Vec3 size) {
        GameObject& o = e.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<physics::BoxCollider>()->size = size;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0f / 60.0f);
    }
    bool TagShown() {
        GameObject* tag = e.FindPath("Name Tags/Sentry Tag");
        return tag && tag->activeSelf();
    }
};

TEST(NameTagSight, ShownInTheOpenHiddenBehindAWall) {
    struct Case {
        const char* what;
        std::function<void(Yard&)> between;
        bool shown;
    };
    const Case cases[] = {
        {"nothing between", [](Yard&) {}, true},
        {"a wall between",
         [](Yard& t) {
             t.Box("Wall", {0, 1.5f, 5}, {6, 3, 0.3f});
         },
         false},
        {"a wall as high as the chest only",
         [](Yard& t) {
             t.Box("Low wall", {0, 0.5f, 5}, {6, 1, 0.3f});
         },
         true},
        {"a hill between (the head below its top)",
         [](Yard& t) {
             t.Box("Hill", {0, 1, 7}, {20, 4, 2});
         },
         false},
        {"another person between",
         [](Yard& t) {
             GameObject& other = t.Box("Civilian", {0, 1.6f, 5}, {0.6f, 0.6f, 0.6f});
             other.AddComponent<kit::CharacterHealth>();
         },
         true},
        {"a trigger zone between",
         [](Yard& t) {
             t.Box("Zone", {0, 1.5f, 5}, {6, 3, 0.3f}).GetComponent<physics::BoxCollider>()->isTrigger = true;
         },
         true},
    };
    for (const Case& c : cases) {
        Yard t;
        c.between(t);
        t.Frames(3);
        EXPECT_EQ(t.TagShown(), c.shown) << c.what;
    }
}

TEST(NameTagSight, FollowsAWallThatComesBetweenAndGoes) {
    Yard t;
    auto Frames = [&](int n) { t.Frames(n); };
    auto TagShown = [&] { return t.TagShown(); };
    Frames(3);
    ASSERT_TRUE(TagShown());
    // A door closing in front of him: the tag goes within a quarter of a second, not at once.
    GameObject& door = t.Box("Door", {0, 1.5f, 5}, {6, 3, 0.3f});
    Frames(15);
    EXPECT_FALSE(TagShown());
    door.transform().SetPosition({0, 1.5f, -50});
    Frames(15);
    EXPECT_TRUE(TagShown());
    // Walked out of range behind the wall and back in: the look is fresh, the tag never flashes
    // up through the wall on its first frame.
    door.transform().SetPosition({0, 1.5f, 5});
    t.person->transform().SetPosition({0, 0.5f, 100});
    Frames(3);
    EXPECT_FALSE(TagShown());
    t.person->transform().SetPosition({0, 0.5f, 10});
    Frames(1);
    EXPECT_FALSE(TagShown());
}

}  // namespace
