// The enemy prefab as the scenes instantiate it.
#include "EnemyTestScene.h"
#include "combat/CombatSetup.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSetup.h"
#include "enemies/FigureLook.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace enemytest {

// Builds the prefab from its asset file instead of through AddEnemy, so a component type that is
// not registered or a field that does not fit shows up here.
TEST_F(EnemyFixture, TheEnemyPrefabLoadsCleanAndItsPartsCarryTheColliders) {
    // The real prefab also carries the body-part damage of the combat folder.
    render::RegisterRenderComponents();
    // Types and sounds are registered before BuildPrefab, which has to resolve the names used in
    // the prefab.
    combat::Register();
    audio::ClipLibrary::RegisterBuiltins();
    audio::LoadSoundRecipes(LONGSHOT_ASSETS_DIR);
    engine.assetsDir = LONGSHOT_ASSETS_DIR;
    LoadYard();
    LogCapture log;
    SceneLoader loader(engine, "test");
    GameObject* enemy = loader.BuildPrefab("Enemy", nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(loader.errors(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // Puts the text of each logged error into the test output, since the count alone would not say
    // what went wrong.
    for (auto& t : log.Texts(LogLevel::Error)) ADD_FAILURE() << t;
    EXPECT_TRUE(enemy->GetComponent<enemies::AI>());
    EXPECT_TRUE(enemy->GetComponent<kit::CharacterHealth>());
    EXPECT_TRUE(enemy->GetComponent<kit::NpcAttack>());
    EXPECT_TRUE(enemy->GetComponent<nav::NavMeshAgent>());
    EXPECT_TRUE(enemy->GetComponent<anim::Animator>());
    // The root carries no collider, so a hit lands on a named part such as the head or the legs.
    EXPECT_FALSE(enemy->GetComponent<Collider>());
    Transform* head = enemy->transform().Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->gameObject().GetComponent<SphereCollider>());
    for (const char* part : {"Neck", "Torso", "Legs"}) {
        Transform* t = enemy->transform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_TRUE(t->gameObject().GetComponent<Collider>()) << part;
    }
    // It guards on the mesh and sees the player in the open.
    Seconds(2.5f);
    auto ai = enemy->GetComponent<enemies::AI>();
    EXPECT_TRUE(ai->NPCRegistryComponent);
    EXPECT_EQ(ai->target.get(), &player->transform());
    EXPECT_TRUE(ai->targetVisible);
}

}  // namespace enemytest

namespace enemytest {

TEST_F(EnemyFixture, TheNameShowsOverTheHeadAtCloseRangeAndGoesWithTheEnemy) {
    render::RegisterRenderComponents();
    LoadYard();
    GameObject& camObj = engine.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    camObj.AddComponent<render::Camera>();
    camObj.transform().SetPosition({0, 1.6f, -10});
    auto& ai = AddEnemy("Courier", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    ai.gameObject().AddComponent<enemies::FigureLook>();
    Frames(3);
    // The tag hangs under its own root object and not under the enemy, so destroying the enemy
    // does not take it along as a child.
    GameObject* tag = engine.FindPath("Name Tags/Courier Tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->activeSelf());
    EXPECT_EQ(tag->GetComponent<ui::Text>()->text, "Courier");
    // The tag shows at 10 m and is hidden at 25 m, so the limit lies between the two. The same
    // object is switched off and on again, which is why the pointer stays usable.
    camObj.transform().SetPosition({0, 1.6f, -25});
    Frames(2);
    EXPECT_FALSE(tag->activeSelf());
    camObj.transform().SetPosition({0, 1.6f, -8});
    Frames(2);
    EXPECT_TRUE(tag->activeSelf());
    engine.Destroy(ai.gameObject());
    // The enemy itself goes at the end of the first frame; the second gives the tag time to
    // follow.
    Frames(2);
    EXPECT_EQ(engine.FindPath("Name Tags/Courier Tag"), nullptr);
}

}  // namespace enemytest
