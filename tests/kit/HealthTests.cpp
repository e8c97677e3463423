// Character health: the reaction to damage and the death steps the enemy brain relies on.
#include "KitTestScene.h"
#include "platform/kit/NpcSpawner.h"
#include "platform/render/MeshRenderer.h"

using namespace kittest;

namespace {

// Who the hit comes from. The test turns this into a transform to put in the hit; Nobody leaves
// that reference empty.
enum class From { Nobody, Player, SameFaction, OtherFaction };
// One row of the table: the state of the guard before the hit, the kind of hit, and in turns the
// expected outcome.
struct ReactionCase {
    // Printed with each failed check, to tell the rows apart.
    const char* what;
    float hitPointsBefore;  // of 100 initial
    From from;
    bool explosion;
    bool ignoreFriendlyFire;
    bool hunter;
    // Presets the brain's damaged flag, as if an earlier hit had already caused the reaction.
    bool alreadyDamaged;
    bool turns;
};

// Every row runs as a test of its own with a new scene, so no target or flag carries over.
class Reaction : public KitFixture, public ::testing::WithParamInterface<ReactionCase> {};

// The share is taken from the health before the hit. At exactly 65 the hit leaves 64, yet the
// guard does not turn, because 65 is not below 65 % of 100. At 60 it does.
TEST_P(Reaction, TurnsOnTheAttackerOnlyBelow65Percent) {
    const ReactionCase& c = GetParam();
    BuildBasics();
    TestBrain& npc = AddNpc("Guard", {0, 0, 0}, 1);
    TestBrain& friendNpc = AddNpc("Friend", {5, 0, 0}, 1);
    TestBrain& enemyNpc = AddNpc("Enemy", {-5, 0, 0}, 2);
    // A value of its own, so the check on targetEyeHeight shows that the height came from this
    // attacker.
    enemyNpc.eyeHeight = 0.8f;
    npc.ignoreFriendlyFire = c.ignoreFriendlyFire;
    npc.huntPlayer = c.hunter;
    npc.damaged = c.alreadyDamaged;
    Frames(1);
    auto& health = *npc.GetComponent<kit::CharacterHealth>();
    // The full health is settled by now. Lowering hitPoints only afterwards keeps the base at 100,
    // so 60 really means 60 %.
    ASSERT_FLOAT_EQ(health.initialHitPoints, 100);
    health.hitPoints = c.hitPointsBefore;
    // Moves the clock on, so that attackedTime can match the current time only if this very hit
    // wrote it.
    Frames(30);
    Ref<Transform> attacker;
    if (c.from == From::Player) attacker = player->transform().ref();  // the weapon, under the player
    if (c.from == From::SameFaction) attacker = friendNpc.transform().ref();
    if (c.from == From::OtherFaction) attacker = enemyNpc.transform().ref();

    health.TakeHit({.amount = 1,
                    .direction = {0, 0, 1},
                    .sourcePosition = {0, 0, -5},
                    .source = attacker,
                    .push = 2.75f,
                    .flags = {.fromPlayer = c.from == From::Player, .explosion = c.explosion}});

    // The damage counts in every row, whether or not the guard reacts.
    EXPECT_FLOAT_EQ(health.hitPoints, c.hitPointsBefore - 1) << c.what;
    EXPECT_FLOAT_EQ(npc.attackedTime, engine.time.time()) << c.what;  // every hit
    // A guard that was already damaged stays so without turning; that row is why both conditions
    // are needed here.
    EXPECT_EQ(npc.damaged, c.turns || c.alreadyDamaged) << c.what;
    if (!c.turns) {
        EXPECT_FALSE(npc.target) << c.what;
        EXPECT_FALSE(npc.playerAttacked) << c.what;
    } else if (c.from == From::Player) {
        EXPECT_EQ(npc.target.get(), &player->transform()) << c.what;
        // For the player the aim height is a quarter of the capsule height; for an NPC it is that
        // NPC's own eyeHeight, as in the other branch.
        EXPECT_FLOAT_EQ(npc.targetEyeHeight, Walker().capsuleHeight() * 0.25f) << c.what;
        EXPECT_TRUE(npc.playerAttacked) << c.what;
        // The player has no brain to refer to, so this reference must stay empty. Against an NPC
        // it points to the attacker's brain.
        EXPECT_FALSE(npc.TargetAIComponent) << c.what;
    } else {
        EXPECT_EQ(npc.target.get(), &enemyNpc.transform()) << c.what;
        EXPECT_EQ(npc.TargetAIComponent.get(), static_cast<kit::NpcBrain*>(&enemyNpc)) << c.what;
        EXPECT_FLOAT_EQ(npc.targetEyeHeight, 0.8f) << c.what;
        EXPECT_FALSE(npc.playerAttacked) << c.what;
    }
}

// The first row turns, and each refusal by the player or by nobody differs from it in one value
// only, so a failing row points to the rule that broke. The last row pairs in the same way with
// the one before it, and differs only in the explosion.
INSTANTIATE_TEST_SUITE_P(
    Table, Reaction,
    ::testing::Values(ReactionCase{"player below 65 %", 60, From::Player, false, false, false, false, true},
                      ReactionCase{"player at 70 %", 70, From::Player, false, false, false, false, false},
                      ReactionCase{"player at exactly 65 %", 65, From::Player, false, false, false, false, false},
                      ReactionCase{"explosion", 60, From::Player, true, false, false, false, false},
                      ReactionCase{"ignoreFriendlyFire", 60, From::Player, false, true, false, false, false},
                      ReactionCase{"hunter", 60, From::Player, false, false, true, false, false},
                      ReactionCase{"already damaged", 60, From::Player, false, false, false, true, false},
                      ReactionCase{"no attacker", 60, From::Nobody, false, false, false, false, false},
                      ReactionCase{"NPC of the same faction", 60, From::SameFaction, false, false, false, false, false},
                      ReactionCase{"NPC of another faction", 60, From::OtherFaction, false, false, false, false, true},
                      ReactionCase{"NPC of another faction, explosion", 60, From::OtherFaction, true, false, false,
                                   false, false}));

TEST_F(KitFixture, ReactionHappensOnceAndIgnoresFriendlyFireOnlyFromThePlayer) {
    BuildBasics();
    TestBrain& npc = AddNpc("Guard", {0, 0, 0}, 1);
    TestBrain& a = AddNpc("A", {5, 0, 0}, 2);
    TestBrain& b = AddNpc("B", {-5, 0, 0}, 3);
    // This setting holds back the reaction to the player alone. Both attackers here are NPCs of
    // other factions, so the guard must still turn.
    npc.ignoreFriendlyFire = true;
    Frames(1);
    auto& health = *npc.GetComponent<kit::CharacterHealth>();
    health.TakeHit({.amount = 50, .source = a.transform().ref()});  // 100 -> 50: not below yet
    EXPECT_FALSE(npc.damaged);
    health.TakeHit({.amount = 1, .source = a.transform().ref()});  // 50 < 65: turns on A
    EXPECT_EQ(npc.target.get(), &a.transform());
    // B would qualify by itself, being of another faction and with the guard at 49 of 100. Only
    // the flag set by A's hit keeps the target where it is.
    health.TakeHit({.amount = 1, .source = b.transform().ref()});  // once only
    EXPECT_EQ(npc.target.get(), &a.transform());
}

// The checks after the fatal hit run with no frame in between, so all these death steps have to
// happen inside TakeHit.
TEST_F(KitFixture, DeathUnregistersStopsRoutinesAndReportsTheNameOnce) {
    BuildBasics();
    TestBrain& npc = AddNpc("Boss 1", {0, 0, 0}, 2);
    TestBrain& other = AddNpc("Other", {4, 0, 0}, 2);
    Frames(2);
    ASSERT_TRUE(Registry().Contains(npc));
    // Proves that the thinking routine was running. Without this, the later check that no steps
    // are added would pass for a brain that never started.
    ASSERT_GT(npc.thinkSteps, 0);
    auto& health = *npc.GetComponent<kit::CharacterHealth>();
    health.TakeHit({.amount = 150,
                    .direction = {0, 0, 1},
                    .source = player->transform().ref(),
                    .push = 2.75f,
                    .flags = {.fromPlayer = true}});

    EXPECT_TRUE(health.dead);
    EXPECT_FALSE(Registry().Contains(npc));
    EXPECT_TRUE(Registry().Contains(other));
    EXPECT_EQ(npc.deathStops, 1);
    EXPECT_FALSE(npc.isEnabled());
    // No replacement body: the NPC object is switched off, so none of its behaviours act.
    EXPECT_FALSE(npc.gameObject().activeSelf());
    // Compares the whole list, so a second report or any other call to the mission would fail too.
    // The name goes out exactly as the object carries it.
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"targetKilled:Boss 1"}));

    // Hits on the dead, by the player and by an explosion without a source, must neither report
    // again nor wake the routine over five more frames.
    int steps = npc.thinkSteps;
    health.TakeHit({.amount = 10, .source = player->transform().ref(), .flags = {.fromPlayer = true}});
    health.TakeHit({.amount = 10, .flags = {.explosion = true}});
    Frames(5);
    EXPECT_EQ(npc.thinkSteps, steps);
    EXPECT_EQ(Mission().calls.size(), 1u);
}

TEST_F(KitFixture, DeathWithAReplacementBodyPutsItInPlaceAndRemovesTheNpc) {
    BuildBasics();
    GameObject& bodyTemplate = engine.CreateTemplate("KitBody");
    bodyTemplate.AddComponent<TestMission>();  // anything to tell the copy by
    TestBrain& npc = AddNpc("Sentry", {3, 0, 7}, 2);
    auto& health = *npc.GetComponent<kit::CharacterHealth>();
    health.deadReplacement = bodyTemplate.ref();
    Frames(1);
    // Exactly the full 100 hit points: reaching zero is already death.
    health.TakeHit({.amount = 100, .direction = {0, 0, 1}});
    // Filled in by the hit itself, before the next frame.
    ASSERT_TRUE(health.lastReplacement);
    EXPECT_EQ(health.lastReplacement->transform().position(), (Vec3{3, 0, 7}));
    EXPECT_TRUE(health.lastReplacement->activeInHierarchy());
    // The reference is taken while the NPC still exists, since npc itself may not be touched once
    // the frame has removed it. With a replacement the object is destroyed; without one it is only
    // switched off.
    Ref<GameObject> npcObject = npc.gameObject().ref();
    Frames(1);
    EXPECT_FALSE(npcObject);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"targetKilled:Sentry"}));
}

TEST_F(KitFixture, TheBodyLeftBehindWearsTheVictimsBuildColoursAndClothes) {
    BuildBasics();
    // The body template: a torso with a sleeve, in the template's own colours.
    GameObject& bodyTemplate = engine.CreateTemplate("KitBody");
    // Named and nested like the victim's own parts below. Torso and Torso/Sleeve exist on both
    // sides, so their look can be matched by path.
    GameObject& bodyTorso = engine.CreateObject("Torso", &bodyTemplate.transform());
    // Red is used nowhere on the victim, so any part that was not repainted stands out. It also
    // shows at the end whether the template was painted in place of its copy.
    bodyTorso.AddComponent<render::MeshRenderer>()->color = Color::red();
    GameObject& bodySleeve = engine.CreateObject("Sleeve", &bodyTorso.transform());
    bodySleeve.AddComponent<render::MeshRenderer>()->color = Color::red();
    TestBrain& npc = AddNpc("Dealer", {3, 0, 7}, 2);
    npc.transform().localScale = {1.1f, 0.95f, 1.1f};  // a stocky build
    GameObject& torso = engine.CreateObject("Torso", &npc.transform());
    auto torsoLook = torso.AddComponent<render::MeshRenderer>();
    torsoLook->color = {0.1f, 0.1f, 0.12f, 1};
    torsoLook->size = {0.5f, 0.62f, 0.3f};
    GameObject& sleeve = engine.CreateObject("Sleeve", &torso.transform());
    sleeve.AddComponent<render::MeshRenderer>()->color = Color(0.2f, 0.3f, 0.8f, 1);
    // Shaped, and where the poser left it at the moment of death (a broad man's wider shoulder).
    sleeve.GetComponent<render::MeshRenderer>()->primitive = render::PrimitiveType::Model;
    sleeve.GetComponent<render::MeshRenderer>()->model = "person.limb";
    sleeve.transform().localPosition = {0.3f, 0.255f, 0};
    sleeve.transform().localRotation = Quat::Euler(-60, 0, 4);
    // Has no counterpart in the template. It carries nothing but a renderer, so it counts as
    // clothing and must be added to the body under its torso.
    GameObject& coat = engine.CreateObject("Coat", &torso.transform());
    coat.transform().localPosition = {0, -0.22f, 0};
    coat.AddComponent<render::MeshRenderer>()->color = {0.08f, 0.08f, 0.1f, 1};
    // Not clothing: a part that acts (a marker, a tag) stays with the living.
    GameObject& marker = engine.CreateObject("Marker", &torso.transform());
    marker.AddComponent<render::MeshRenderer>();
    // The only thing that sets this part apart from the coat is a component besides the renderer,
    // and that is enough to keep it off the body.
    marker.AddComponent<TestMission>();
    auto& health = *npc.GetComponent<kit::CharacterHealth>();
    health.deadReplacement = bodyTemplate.ref();
    Frames(1);
    health.TakeHit({.amount = 100, .direction = {0, 0, 1}});
    ASSERT_TRUE(health.lastReplacement);
    Transform& body = health.lastReplacement->transform();
    // The build sits on the root of the body, while colours, sizes and poses are set part by part.
    EXPECT_EQ(body.localScale, (Vec3{1.1f, 0.95f, 1.1f}));
    Transform* t = body.Find("Torso");
    ASSERT_NE(t, nullptr);
    auto bodyTorsoLook = t->gameObject().GetComponent<render::MeshRenderer>();
    EXPECT_EQ(bodyTorsoLook->color, torsoLook->color);
    EXPECT_EQ(bodyTorsoLook->size, torsoLook->size);
    Transform* sleeveLeft = body.Find("Torso/Sleeve");
    EXPECT_EQ(sleeveLeft->gameObject().GetComponent<render::MeshRenderer>()->color, Color(0.2f, 0.3f, 0.8f, 1));
    EXPECT_EQ(sleeveLeft->gameObject().GetComponent<render::MeshRenderer>()->model, "person.limb");
    EXPECT_EQ(sleeveLeft->localPosition, (Vec3{0.3f, 0.255f, 0}));
    EXPECT_EQ(sleeveLeft->localRotation, Quat::Euler(-60, 0, 4)) << "the fall starts from the last pose";
    Transform* bodyCoat = body.Find("Torso/Coat");
    ASSERT_NE(bodyCoat, nullptr) << "the coat is carried over";
    EXPECT_EQ(bodyCoat->localPosition, (Vec3{0, -0.22f, 0}));
    EXPECT_EQ(body.Find("Torso/Marker"), nullptr);
    // The template itself keeps its colours for the next body.
    EXPECT_EQ(bodyTorso.GetComponent<render::MeshRenderer>()->color, Color::red());
}

TEST_F(KitFixture, DeathWithoutAMissionControllerWarnsAndGoesOn) {
    BuildBasics();
    engine.Destroy(*gameManager);
    // Lets the removal take effect before anything dies, so the death finds no controller.
    Frames(1);
    TestBrain& npc = AddNpc("Lonely", {0, 0, 0}, 2);
    Frames(1);
    // Opened only now, so the warning must come from the hit and not from building the scene. The
    // registry check after it shows that the remaining death steps still run.
    LogCapture log;
    npc.GetComponent<kit::CharacterHealth>()->TakeHit({.amount = 200});
    EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "no mission controller to report the death of 'Lonely'"));
    EXPECT_FALSE(Registry().Contains(npc));
}

TEST_F(KitFixture, SpawnerFlagsItsNpcsAndForgetsTheDead) {
    BuildBasics();
    GameObject& prefab = engine.CreateTemplate("KitSpawnedNpc");
    prefab.AddComponent<TestBrain>()->factionNum = 2;
    prefab.AddComponent<kit::CharacterHealth>();
    GameObject& spawnerObj = engine.CreateObject("Spawner");
    auto spawner = spawnerObj.AddComponent<kit::NpcSpawner>();
    spawner->NPCPrefab = prefab.ref();
    // Only the explicit calls below may spawn; one made at the start would use up one of the two
    // places.
    spawner->spawnOnStart = false;
    spawner->maxActive = 2;
    Frames(1);
    auto a = spawner->SpawnOne();
    auto b = spawner->SpawnOne();
    // At the limit the call returns an empty reference and creates nothing.
    EXPECT_FALSE(spawner->SpawnOne());  // at most two at once
    ASSERT_TRUE(a && b);
    auto brain = a->GetComponent<TestBrain>();
    EXPECT_TRUE(brain->spawned);
    // The link back to the spawner, set on the copy together with the spawned flag and a single
    // spawn call, all before another frame runs.
    EXPECT_EQ(brain->NPCSpawnerComponent.get(), spawner.get());
    EXPECT_EQ(brain->spawnCalls, 1);
    EXPECT_FALSE(prefab.GetComponent<TestBrain>()->spawned);  // the template is left as it was
    Frames(1);
    a->GetComponent<kit::CharacterHealth>()->TakeHit({.amount = 500});
    // No frame passes after the kill, so the count falls from 2 to 1 as part of the death. That
    // frees a place, and the next spawn succeeds.
    EXPECT_EQ(spawner->ActiveCount(), 1);
    EXPECT_TRUE(spawner->SpawnOne());
}

}  // namespace
