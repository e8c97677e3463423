// The enemy prefab as the scenes instantiate it.
#include "EnemyTestScene.h"
#include "combat/CombatSetup.h"
#include "enemies/FigureLook.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/render/RenderSetup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

namespace enemytest {

// Builds the enemy from the asset files through SceneLoader instead of AddEnemy, so it checks the
// prefab's data as well as the code: first that it loads without errors, then its components and
// colliders, and last that it works in the yard.
TEST_F(EnemyFixture, TheEnemyPrefabLoadsCleanAndItsPartsCarryTheColliders) {
    // The real prefab also carries the body-part damage of the combat folder.
    render::Register();
    // The registrations and the assets directory come before BuildPrefab, which needs the
    // component types and sounds the prefab names.
    combat::Register();
    audio::ClipLibrary::RegisterBuiltins();
    audio::LoadSoundRecipes(LONGSHOT_ASSETS_DIR);
    engine.assetsDir = LONGSHOT_ASSETS_DIR;
    LoadYard();
    // Opened after LoadYard, so only messages from building the prefab are counted.
    LogCapture log;
    SceneLoader loader(engine, "test");
    GameObject* enemy = loader.BuildPrefab("Enemy", nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(loader.errors(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // The count above only says how many errors there were; this puts the text of each into the
    // test report.
    for (auto& t : log.Texts(LogLevel::Error)) ADD_FAILURE() << t;
    EXPECT_TRUE(enemy->GetComponent<enemies::AI>());
    EXPECT_TRUE(enemy->GetComponent<kit::CharacterHealth>());
    EXPECT_TRUE(enemy->GetComponent<kit::NpcAttack>());
    EXPECT_TRUE(enemy->GetComponent<nav::NavMeshAgent>());
    EXPECT_TRUE(enemy->GetComponent<anim::Animator>());
    // With no collider on the root, a ray that meets the enemy meets one of its parts, and the hit
    // can be told as head, neck, torso or legs.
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

// The camera stands 10, 25 and then 8 from the enemy along z, so the tag has to go and come back
// with distance alone.
TEST_F(EnemyFixture, TheNameShowsOverTheHeadAtCloseRangeAndGoesWithTheEnemy) {
    render::Register();
    LoadYard();
    GameObject& camObj = engine.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    camObj.AddComponent<render::Camera>();
    camObj.transform().SetPosition({0, 1.6f, -10});
    auto& ai = AddEnemy("Courier", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    ai.gameObject().AddComponent<enemies::FigureLook>();
    Frames(3);
    // The tag lives under its own "Name Tags" root and not under the enemy, so destroying the
    // enemy does not take it along as a child. That is why its removal is checked separately at
    // the end.
    GameObject* tag = engine.FindPath("Name Tags/Courier Tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->activeSelf());
    EXPECT_EQ(tag->GetComponent<ui::Text>()->text, "Courier");
    camObj.transform().SetPosition({0, 1.6f, -25});
    // The tag is shown or hidden during a frame, so each camera move needs frames before the
    // check.
    Frames(2);
    EXPECT_FALSE(tag->activeSelf());
    camObj.transform().SetPosition({0, 1.6f, -8});
    Frames(2);
    EXPECT_TRUE(tag->activeSelf());
    engine.Destroy(ai.gameObject());
    Frames(2);
    EXPECT_EQ(engine.FindPath("Name Tags/Courier Tag"), nullptr);
}

}  // namespace enemytest

namespace enemytest {
namespace {
// Stands in for the player's view: the test sets `scoped` and the overlay reports it as its scope
// mask, with no weapon or aiming involved.
class ScopeView : public Component, public render::PlayerOverlaySource {
    LS_COMPONENT(ScopeView)
public:
    bool scoped = false;
    render::PlayerOverlay Overlay() const override { return {scoped, 0}; }
};
}  // namespace

TEST_F(EnemyFixture, NameTagsReadAsNamesShowOnlyInsideTheScopesViewAndNeverOverAPopup) {
    render::Register();
    ui::Register();
    RegisterComponents<ScopeView>();
    LoadYard();
    GameObject& camObj = engine.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    camObj.AddComponent<render::Camera>();
    camObj.transform().SetPosition({0, 1.6f, -8});
    auto view = camObj.AddComponent<ScopeView>();
    player->GetComponent<kit::PlayerController>()->SetEnabled(false);  // the view is the stand-in's
    auto& ai = AddEnemy("ConvoyGuard", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    ai.gameObject().AddComponent<enemies::FigureLook>();
    Frames(3);
    GameObject* tag = engine.FindPath("Name Tags/ConvoyGuard Tag");
    ASSERT_NE(tag, nullptr);
    // The shown text is split before the inner capital, while the object's path keeps the name as
    // written.
    EXPECT_EQ(tag->GetComponent<ui::Text>()->text, "Convoy Guard");
    EXPECT_TRUE(tag->activeSelf());
    // Through a scope: shown in the round view, hidden on the black edge (the same head, off centre).
    view->scoped = true;
    Frames(2);
    ASSERT_TRUE(render::CurrentPlayerOverlay(engine).scopeMask);
    EXPECT_TRUE(tag->activeSelf());
    camObj.transform().SetRotation(engine::Quat::Euler(0, 36, 0));  // the head near the screen's left edge
    Frames(2);
    EXPECT_FALSE(tag->activeSelf());
    // The camera is still turned by 36 degrees. The tag coming back shows that the head was on
    // screen all along and that only the scope's black edge hid it.
    view->scoped = false;
    Frames(2);
    EXPECT_TRUE(tag->activeSelf());
    // A popup open: no tags over its backdrop.
    camObj.transform().SetRotation(engine::Quat::identity());
    // The camera faces the head again and the scope is off, so the popup is the one thing left
    // that can hide the tag.
    GameObject& canvas = engine.CreateObject("Popups");
    canvas.AddComponent<ui::Canvas>();
    GameObject& popup = engine.CreateObject("Popup", &canvas.transform());
    popup.AddComponent<ui::UIRect>();
    popup.AddComponent<ui::Modal>();
    Frames(2);
    EXPECT_FALSE(tag->activeSelf());
    // The popup is switched off but not destroyed: a Modal that is inactive must not hold the tags
    // back.
    popup.SetActive(false);
    Frames(2);
    EXPECT_TRUE(tag->activeSelf());
}

}  // namespace enemytest
