// Impact effects by surface, breakables and the destruction score, the shattering effects and
// particle systems.
#include <map>

#include "CombatTestScene.h"
#include "combat/TriangleExplosion.h"
#include "combat/TriangleExplosion1.h"
#include "combat/WeaponEffects.h"
#include "combat/experiencebase.h"
#include "platform/fx/MeshExploder.h"
#include "platform/fx/MeshFilter.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/kit/Decal.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/SlowMotion.h"
#include "platform/render/FxDraw.h"
#include "platform/render/FxSource.h"
#include "platform/render/MeshRenderer.h"

namespace combattest {
namespace {

using combat::WeaponEffects;

struct ImpactTest : CombatFixture {
    WeaponEffects* fx = nullptr;
    kit::ObjectPool* pool = nullptr;
    std::map<std::string, audio::AudioClipRef> clips;
    std::map<std::string, GameObject*> impacts;

    // An impact object per surface, each with two particle children; one clip per sound list; one
    // mark prefab per mark list (pool indices 0..7 in the order below).
    void SetUp() override {
        MakePlayer();
        fx = player->transform().Find("Weapons")->gameObject().AddComponent<WeaponEffects>().get();
        for (const char* s : {"dirt", "metal", "wood", "water", "glass", "flesh", "stone"}) {
            GameObject& o = engine.CreateObject(std::string(s) + "Impact");
            o.SetActive(false);
            for (int i = 0; i < 2; ++i) {
                GameObject& c = engine.CreateObject("Sparks", &o.transform());
                auto ps = c.AddComponent<fx::ParticleSystem>();
                ps->emissionRate = 10;
            }
            impacts[s] = &o;
        }
        fx->dirtImpact = impacts["dirt"]->ref();
        fx->metalImpact = impacts["metal"]->ref();
        fx->woodImpact = impacts["wood"]->ref();
        fx->waterImpact = impacts["water"]->ref();
        fx->glassImpact = impacts["glass"]->ref();
        fx->fleshImpact = impacts["flesh"]->ref();
        fx->stoneImpact = impacts["stone"]->ref();
        auto list = [&](const std::string& n) { return WeaponEffects::Clips{clips[n] = Clip(n)}; };
        fx->defaultImpactSounds = list("default");
        fx->metalImpactSounds = list("metal");
        fx->woodImpactSounds = list("wood");
        fx->waterImpactSounds = list("water");
        fx->glassImpactSounds = list("glass");
        fx->fleshImpactSounds = list("flesh");
        fx->stoneImpactSounds = list("stone");
        fx->defaultImpactSoundsMelee = list("defaultMelee");
        fx->metalImpactSoundsMelee = list("metalMelee");
        fx->woodImpactSoundsMelee = list("woodMelee");
        fx->fleshImpactSoundsMelee = list("fleshMelee");
        fx->stoneImpactSoundsMelee = list("stoneMelee");

        GameObject& poolObj = engine.CreateObject("Pool");
        poolObj.SetActive(false);  // filled when it wakes, after its registry is set
        pool = poolObj.AddComponent<kit::ObjectPool>().get();
        const char* marks[] = {"DirtMark",  "MetalMark", "WoodMark",   "GlassMark",
                               "StoneMark", "DirtMelee", "MetalMelee", "WoodMelee"};
        for (const char* m : marks) {
            GameObject& holder = engine.CreateTemplate(m);
            GameObject& decal = engine.CreateObject("Decal", &holder.transform());
            decal.AddComponent<kit::DecalFader>();
            decal.AddComponent<kit::BulletDecal>();
            kit::PoolEntry e;
            e.prefab = holder.ref();
            e.count = 3;
            pool->objRegistry.push_back(e);
        }
        poolObj.SetActive(true);
        fx->dirtMarksID = {0};
        fx->metalMarksID = {1};
        fx->woodMarksID = {2};
        fx->glassMarksID = {3};
        fx->stoneMarksID = {4};
        fx->dirtMarksMeleeID = {5};
        fx->metalMarksMeleeID = {6};
        fx->woodMarksMeleeID = {7};
        Frames(1);
    }
    GameObject& Surface(const std::string& tag, int layer = 0) {
        GameObject& o = engine.CreateObject("Wall " + tag);
        o.tag = tag;
        o.layer = layer;
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Which mark prefab (by name) the last BulletMarks placed on `surface`, or "" for none.
    std::string MarkOn(GameObject& surface) {
        for (GameObject* c : surface.transform().children()) return c->name;
        return "";
    }
    // A shot on `o` as the guns make it: the player's unless `npc`, a bullet unless `melee`.
    kit::Hit HitOn(GameObject& o, bool melee = false, Vec3 point = {0, 0, -0.5f}, bool npc = false,
                   Vec3 normal = {0, 0, -1}) {
        kit::Hit h;
        h.collider = o.GetComponent<Collider>();
        h.point = point;
        h.normal = normal;
        h.flags.fromPlayer = !npc;
        h.flags.melee = melee;
        return h;
    }
};

TEST_F(ImpactTest, TheSurfaceTableChoosesParticlesSoundsAndMarks) {
    struct Case {
        std::string tag;
        bool melee;
        std::string impact;  // "" for none
        bool reaim;
        std::string sound;
        std::string mark;  // clone name prefix, "" for none
    };
    const Case cases[] = {
        {"Dirt", false, "dirt", true, "default", "DirtMark"},
        {"Metal", false, "metal", true, "metal", "MetalMark"},
        {"Wood", true, "wood", true, "woodMelee", "WoodMelee"},
        {"Stone", true, "stone", true, "stoneMelee", "DirtMelee"},
        {"Glass", true, "glass", false, "glass", "GlassMark"},
        {"Water", false, "water", false, "water", ""},
        {"Flesh", false, "flesh", false, "flesh", ""},
        {"Untagged", false, "metal", false, "default", "DirtMark"},
    };
    for (const Case& c : cases) {
        GameObject& wall = Surface(c.tag);
        Frames(1);
        fx->ImpactEffects(HitOn(wall, c.melee, {1, 2, 3}, false, {0, 0, -1}));
        fx->BulletMarks(HitOn(wall, c.melee));
        EXPECT_EQ(fx->impactObj.get(), impacts[c.impact]) << c.tag;
        EXPECT_TRUE(impacts[c.impact]->activeSelf()) << c.tag;
        EXPECT_EQ(impacts[c.impact]->transform().position(), (Vec3{1, 2, 3})) << c.tag;
        EXPECT_EQ(fx->rotateParticle, c.reaim) << c.tag;
        EXPECT_EQ(fx->hitSound, clips[c.sound]) << c.tag;
        EXPECT_EQ(MarkOn(wall).rfind(c.mark, 0) == 0, true) << c.tag << " got '" << MarkOn(wall) << "'";
        if (c.mark.empty()) {
            EXPECT_EQ(MarkOn(wall), "") << c.tag;
        }
    }
}

TEST_F(ImpactTest, HitVolumeFollowsTheWeapon) {
    GameObject& wall = Surface("Wood");
    Frames(2);
    struct Case {
        int projectiles;
        bool semi, npc;
        float volume;
    };
    for (Case c :
         {Case{8, false, false, 0.2f}, Case{1, true, false, 1}, Case{1, false, false, 0.8f}, Case{8, false, true, 1}}) {
        gun->projectileCount = c.projectiles;
        gun->semiAuto = c.semi;
        fx->ImpactEffects(HitOn(wall, false, {}, c.npc, {0, 0, -1}));
        EXPECT_FLOAT_EQ(fx->hitVolumeAmt, c.volume);
        EXPECT_FLOAT_EQ(VolumeOfLast(clips["wood"]), c.volume);
    }
}

TEST_F(ImpactTest, NoMarkOnExcludedLayersAndTagsAndAnEmptyListIsNotSet) {
    for (int layer : {9, 13}) {
        GameObject& wall = Surface("Dirt", layer);
        fx->BulletMarks(HitOn(wall));
        EXPECT_EQ(MarkOn(wall), "") << layer;
    }
    for (const char* tag : {"NoHitMark", "PickUp", "Usable"}) {
        GameObject& wall = Surface(tag);
        fx->BulletMarks(HitOn(wall));
        EXPECT_EQ(MarkOn(wall), "") << tag;
    }
    fx->woodMarksID.clear();
    fx->woodImpactSounds.clear();
    GameObject& wood = Surface("Wood");
    auto before = fx->hitSound;
    fx->ImpactEffects(HitOn(wood, false, {}, false, {0, 0, -1}));
    EXPECT_EQ(fx->hitSound, before);  // an empty list keeps the previous sound
    fx->BulletMarks(HitOn(wood));
    EXPECT_EQ(MarkOn(wood), "");
}

TEST_F(ImpactTest, AMarkLiesOnTheSurfaceWithInverseScaleAndFades) {
    GameObject& wall = Surface("Metal");
    wall.transform().localScale = {2, 0, 4};
    fx->BulletMarks(HitOn(wall));
    ASSERT_EQ(wall.transform().childCount(), 1);
    Transform& holder = wall.transform().GetChild(0);
    EXPECT_EQ(holder.localScale, (Vec3{0.5f, 1, 0.25f}));  // a zero component counts as 1
    Transform& decal = holder.GetChild(0);
    Vec3 up = decal.up();
    EXPECT_NEAR(Vec3::Dot(up, {0, 0, -1}), 1, 1e-3f);
    auto fader = decal.gameObject().GetComponent<kit::DecalFader>();
    float opaque = decal.gameObject().GetComponent<kit::BulletDecal>()->Opacity();
    fader->alpha = 0.5f;
    EXPECT_FLOAT_EQ(decal.gameObject().GetComponent<kit::BulletDecal>()->Opacity(), opaque * 0.5f);
}

TEST_F(ImpactTest, ABodyPartShowsTheFleshRowWhateverItsTagAndNoMark) {
    Enemy e = MakeEnemy("Guard", {0, 0, 5});
    Frames(1);
    gun->damage = 1;
    gun->transform().SetPosition({0, 1.7f, 0});
    // The player aims through the gun itself here (no camera in this scene).
    auto pc = player->GetComponent<kit::PlayerController>();
    pc->mainCamera = gun->transform().ref();
    Seconds(0.5f);  // the weapon comes up
    ASSERT_TRUE(gun->Fire());
    ASSERT_EQ(gun->lastHits.size(), 1u);
    EXPECT_EQ(fx->impactObj.get(), impacts["flesh"]);
    EXPECT_EQ(fx->hitSound, clips["flesh"]);
    EXPECT_EQ(e.head->transform().childCount(), 0);
    EXPECT_FLOAT_EQ(e.health->hitPoints, 99);
}

TEST_F(ImpactTest, ReaimedParticlesTakeTheNormalAtTheirSpeedBands) {
    GameObject& wall = Surface("Dirt");
    fx->ImpactEffects(HitOn(wall, false, {}, false, {0, 1, 0}));
    auto ps = impacts["dirt"]->transform().GetChild(0).gameObject().GetComponent<fx::ParticleSystem>();
    ASSERT_EQ(ps->particleCount(), 10);
    std::vector<fx::Particle> buf(256);
    int n = ps->GetParticles(buf.data(), 256);
    for (int i = 0; i < n; ++i) {
        Vec3 v = buf[static_cast<std::size_t>(i)].velocity;
        float speed = v.magnitude();
        EXPECT_NEAR(v.normalized().y, 1, 1e-4f);
        bool low = speed >= 0.1f * ps->startSpeed - 1e-3f && speed <= ps->startSpeed + 1e-3f;
        bool high = speed >= 1.25f * ps->startSpeed - 1e-3f && speed <= 1.75f * ps->startSpeed + 1e-3f;
        EXPECT_TRUE(low || high) << speed;
    }
}

TEST_F(ImpactTest, AFirstBreakableHitShowsNothingButSlowsTheGameForTwoSecondsOfGameTime) {
    GameObject& crate = Surface("breakable");
    crate.AddComponent<combat::TriangleExplosion>()->totalhealth = 30;
    Frames(1);
    fx->ImpactEffects(HitOn(crate, false, {}, false, {0, 0, -1}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "breakable"));
    EXPECT_FALSE(fx->impactObj);
    EXPECT_FALSE(fx->hitSound);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);
    EXPECT_EQ(crate.GetComponent<combat::TriangleExplosion>()->totalhealth, 20);
    Seconds(3.9f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
}

TEST_F(ImpactTest, TracersComeFromThePlayersOrTheNpcsEmitter) {
    GameObject& a = engine.CreateObject("PlayerTracer");
    GameObject& b = engine.CreateObject("NpcTracer");
    fx->playerTracerParticles = a.AddComponent<fx::ParticleSystem>();
    fx->npcTracerParticles = b.AddComponent<fx::ParticleSystem>();
    fx->playerTracerParticles->emissionRate = 1;
    fx->npcTracerParticles->emissionRate = 1;
    fx->BulletTracers({0, 0, 1}, {0, 1, 0}, 2, 0.5f, true);
    EXPECT_EQ(a.transform().position(), (Vec3{0, 1, 2}));
    std::vector<fx::Particle> buf(4);
    ASSERT_EQ(fx->playerTracerParticles->GetParticles(buf.data(), 4), 1);
    EXPECT_EQ(buf[0].velocity, (Vec3{0, 0, fx->playerTracerParticles->startSpeed}));
    fx->BulletTracers({1, 0, 0}, {}, 1, 0.5f, false);
    EXPECT_EQ(fx->npcTracerParticles->particleCount(), 1);
}

struct BreakableTest : CombatFixture {
    combat::experiencebase* score = nullptr;
    void SetUp() override {
        GameObject& canvas = engine.CreateObject("Canvas");
        score = gameManager->AddComponent<combat::experiencebase>().get();
        score->canvas = canvas.ref();
        GameObject& label = engine.CreateTemplate("Label");
        label.AddComponent<ui::Text>();
        score->Text_pref = label.ref();
        GameObject& total = engine.CreateObject("Total");
        score->total_test = total.AddComponent<ui::Text>();
        GameObject& got = engine.CreateObject("Obtained");
        score->obtained_text = got.AddComponent<ui::Text>();
        for (int i = 0; i < 3; ++i) {
            GameObject& star = engine.CreateTemplate("Star" + std::to_string(i));
            score->starpref.push_back(star.ref());
        }
        score->gun_can_pref = engine.CreateTemplate("GunBadge").ref();
        score->star_can_pref = engine.CreateTemplate("StarBadge").ref();
        Frames(1);
    }
    combat::TriangleExplosion& Crate(int health, bool bonus = false, bool gunbonus = false) {
        GameObject& o = engine.CreateObject("Crate");
        o.tag = "breakable";
        o.AddComponent<render::MeshRenderer>();
        o.AddComponent<BoxCollider>();
        o.AddComponent<fx::MeshExploder>();
        auto t = o.AddComponent<combat::TriangleExplosion>();
        t->totalhealth = health;
        t->bonus = bonus;
        t->gunbonus = gunbonus;
        return *t;
    }
};

TEST_F(BreakableTest, ThirtyAndTwentyFiveBothBreakOnTheThirdHit) {
    EXPECT_TRUE(log.Has(LogLevel::Info, "level id 0"));
    EXPECT_EQ(score->totl_score, 200);
    EXPECT_EQ(score->total_test->text, "200");
    for (int health : {30, 25}) {
        int before = score->obtained_score;
        auto& crate = Crate(health, true);
        Ref<GameObject> o = crate.gameObject().ref();
        Frames(1);
        crate.healthcall(0);
        crate.healthcall(0);
        EXPECT_FALSE(crate.broken());
        crate.healthcall(0);
        EXPECT_TRUE(crate.broken());
        EXPECT_TRUE(crate.GetComponent<fx::MeshExploder>()->exploded);
        Frames(1);
        EXPECT_FALSE(o);
        EXPECT_EQ(score->obtained_score - before, 30 + 50) << health;
    }
    EXPECT_GT(static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size()), 6);  // flying fragments
}

TEST_F(BreakableTest, AHitInTheFrameItBrokeScoresButPaysAndBurstsOnce) {
    auto& crate = Crate(10, true, true);
    Frames(1);
    auto clones = [&](const std::string& prefix) {
        int n = 0;
        for (GameObject* o : engine.AllObjects())
            if (o->name.rfind(prefix, 0) == 0 && o->name.find("(Clone)") != std::string::npos) ++n;
        return n;
    };
    crate.healthcall(15);
    int fragments = static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size());
    crate.healthcall(15);
    EXPECT_EQ(score->obtained_score, 10 + 50 + 10);
    EXPECT_EQ(static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size()), fragments);
    EXPECT_EQ(log.Count(LogLevel::Info, "hit layer glass"), 1);
    EXPECT_EQ(clones("StarBadge"), 1);
    EXPECT_EQ(clones("GunBadge"), 1);
    EXPECT_EQ(clones("Star0") + clones("Star1") + clones("Star2"), 1);
    EXPECT_EQ(clones("Label"), 2);
}

TEST_F(BreakableTest, TheGunBonusDropsAStarAndAddsNothing) {
    auto& crate = Crate(10, false, true);
    Frames(1);
    crate.healthcall(9);
    EXPECT_EQ(score->obtained_score, 10);
    EXPECT_TRUE(log.Has(LogLevel::Info, "hit layer wood"));
    int clones = 0;
    for (GameObject* o : engine.AllObjects())
        if (o->name.rfind("Star", 0) == 0 && o->name.find("(Clone)") != std::string::npos) ++clones;
    EXPECT_EQ(clones, 1);
}

TEST_F(BreakableTest, TheTwentiethHitInQuestZeroReachesTheTarget) {
    auto& crate = Crate(1000);
    Frames(1);
    for (int i = 0; i < 19; ++i) crate.healthcall(0);
    EXPECT_EQ(mission->count("CompleteObjectives"), 0);
    crate.healthcall(0);
    EXPECT_EQ(score->obtained_score, 200);
    EXPECT_EQ(score->obtained_text->text, "200");
    EXPECT_EQ(mission->count("CompleteObjectives"), 1);
}

TEST_F(BreakableTest, MarksOnABrokenCrateGoBackToThePool) {
    GameObject& poolObj = engine.CreateObject("Pool");
    poolObj.SetActive(false);
    auto pool = poolObj.AddComponent<kit::ObjectPool>();
    GameObject& holder = engine.CreateTemplate("Mark");
    engine.CreateObject("Decal", &holder.transform()).AddComponent<kit::DecalFader>();
    kit::PoolEntry e;
    e.prefab = holder.ref();
    e.count = 1;
    pool->objRegistry.push_back(e);
    poolObj.SetActive(true);
    auto& crate = Crate(10);
    Frames(1);
    for (int round = 0; round < 3; ++round) {
        auto& c = round == 0 ? crate : Crate(10);
        Frames(1);
        auto mark = pool->Spawn(0, {}, Quat::identity());
        ASSERT_TRUE(mark) << round;  // the pool never drains
        mark->transform().SetParent(&c.transform());
        c.healthcall(0);
        Frames(1);
    }
}

TEST_F(CombatFixture, ASelfShatteringPieceNamesItsFragmentsByTriangle) {
    GameObject& o = engine.CreateObject("Piece");
    fx::Mesh m;
    for (int i = 0; i < 300; ++i) {
        m.vertices.push_back({static_cast<float>(i % 7), static_cast<float>(i % 5), static_cast<float>(i % 3)});
        m.normals.push_back(Vec3::up());
        m.uv.push_back({0, 0});
    }
    std::vector<int> indices(300);
    for (int i = 0; i < 300; ++i) indices[static_cast<std::size_t>(i)] = i;
    m.subMeshes = {indices};
    m.materials = {{1, 0, 0, 1}};
    o.AddComponent<fx::MeshFilter>()->SetMesh(m);
    o.AddComponent<render::MeshRenderer>();
    o.AddComponent<combat::TriangleExplosion1>();
    Frames(3);
    std::vector<std::string> names;
    for (GameObject* g : engine.AllObjects())
        if (g->name.rfind("Triangle ", 0) == 0) {
            names.push_back(g->name);
            EXPECT_EQ(g->layer, fx::kParticleLayer);
            EXPECT_TRUE(g->GetComponent<BoxCollider>());
            EXPECT_TRUE(g->GetComponent<Rigidbody>());
            EXPECT_EQ(g->GetComponent<fx::MeshFilter>()->subMeshes[0], (std::vector<int>{0, 1, 2, 2, 1, 0}));
        }
    EXPECT_EQ(names, (std::vector<std::string>{"Triangle 0", "Triangle 16", "Triangle 33", "Triangle 50", "Triangle 66",
                                               "Triangle 83"}));
    EXPECT_FALSE(o.GetComponent<render::MeshRenderer>()->isEnabled());
    Seconds(1.1f);
    Seconds(6);
    for (GameObject* g : engine.AllObjects()) EXPECT_NE(g->name.rfind("Triangle ", 0), 0u) << "fragments are timed";
    EXPECT_FALSE(engine.Find("Piece"));
}

TEST_F(CombatFixture, ParticlesFlyInGameTimeFallWithGravityAndHoldAtScaleZero) {
    GameObject& o = engine.CreateObject("Emitter");
    auto ps = o.AddComponent<fx::ParticleSystem>();
    ps->coneAngle = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->Emit(fx::BurstCount(2.5f));  // halves to even: 2
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(fx::BurstCount(3.5f), 4);
    engine.time.SetTimeScale(0);
    Frames(30);
    std::vector<fx::Particle> buf(8);
    ps->GetParticles(buf.data(), 8);
    EXPECT_EQ(buf[0].position, Vec3{});
    engine.time.SetTimeScale(1);
    Frames(30);
    ps->GetParticles(buf.data(), 8);
    EXPECT_NEAR(buf[0].position.z, 1.0f, 0.05f);
    EXPECT_LT(buf[0].position.y, -0.5f);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

TEST(FxPassBuild, BillboardsFaceTheCameraStreaksFadeToTheTailAndMarksLieFlat) {
    render::FxBatch batch;
    batch.billboards.push_back({{0, 0, 5}, 0.2f, {1, 0, 0, 1}});
    batch.streaks.push_back({{0, 0, 2}, {0, 0, 8}, 0.1f, {1, 1, 1, 1}});
    batch.quads.push_back({{0, -1, 5}, {0.05f, 0, 0}, {0, 0, 0.05f}, {0, 0, 0, 0.5f}});
    batch.streaks.push_back({{1, 1, 1}, {1, 1, 1}, 0.1f, {1, 1, 1, 1}});  // no length: skipped
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 18u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].z, 5);  // in the camera's plane
        EXPECT_LE(std::fabs(v[static_cast<std::size_t>(i)].x), 0.1f + 1e-6f);
    }
    // The streak's tail (at `from`) is transparent, its head opaque, its width across the view.
    for (int i = 6; i < 12; ++i) {
        const auto& p = v[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(p.a, p.z == 2 ? 0.0f : 1.0f);
        EXPECT_NEAR(std::fabs(p.x) + std::fabs(p.y), 0.05f, 1e-5f);
    }
    for (int i = 12; i < 18; ++i) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].y, -1);
}

TEST(FxPassBuild, ParticlesAtTheEyeFadeOutInsteadOfFillingTheScreen) {
    render::FxBatch batch;
    batch.billboards.push_back({{0, 0, 0.2f}, 0.12f, {0.6f, 0, 0, 1}});   // at the eye: not drawn
    batch.billboards.push_back({{0, 0, 0.65f}, 0.12f, {0.6f, 0, 0, 1}});  // close: see-through
    batch.billboards.push_back({{0, 0, 3}, 0.12f, {0.6f, 0, 0, 1}});      // in the scene: as it is
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[0].a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(v[6].a, 1.0f);
}

}  // namespace
}  // namespace combattest
