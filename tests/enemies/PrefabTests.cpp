// The enemy prefab as the scenes instantiate it.
#include "EnemyTestScene.h"
#include "combat/CombatSetup.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSetup.h"

namespace enemytest {

TEST_F(EnemyFixture, TheEnemyPrefabLoadsCleanAndItsPartsCarryTheColliders) {
    // The real prefab also carries the body-part damage of the combat folder.
    render::RegisterRenderComponents();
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
    for (auto& t : log.Texts(LogLevel::Error)) ADD_FAILURE() << t;
    EXPECT_TRUE(enemy->GetComponent<enemies::AI>());
    EXPECT_TRUE(enemy->GetComponent<kit::CharacterHealth>());
    EXPECT_TRUE(enemy->GetComponent<kit::NpcAttack>());
    EXPECT_TRUE(enemy->GetComponent<nav::NavMeshAgent>());
    EXPECT_TRUE(enemy->GetComponent<anim::Animator>());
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
