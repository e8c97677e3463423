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
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"

namespace combattest {
namespace {

using combat::WeaponEffects;

// A player whose weapon effects have one entry in each list that is filled, so a choice from a
// list has just one possible result. The maps keep the clips and impact objects by name, and tests
// compare identities rather than names.
struct ImpactTest : CombatFixture {
    WeaponEffects* fx = nullptr;
    kit::ObjectPool* pool = nullptr;
    std::map<std::string, audio::AudioClipRef> clips;
    std::map<std::string, GameObject*> impacts;

    // An impact object per surface, each with two particle children; one clip per sound list; one
    // mark prefab per mark list (pool indices 0..7 in the order below).
    void SetUp() override {
        MakePlayer();
        // Relies on MakePlayer having made the "Weapons" child, so the player has to come first.
        fx = player->transform().Find("Weapons")->gameObject().AddComponent<WeaponEffects>().get();
        for (const char* s : {"dirt", "metal", "wood", "water", "glass", "flesh", "stone"}) {
            GameObject& o = engine.CreateObject(std::string(s) + "Impact");
            // Starts inactive, so a test that later finds it active knows the impact switched it
            // on.
            o.SetActive(false);
            for (int i = 0; i < 2; ++i) {
                GameObject& c = engine.CreateObject("Sparks", &o.transform());
                auto ps = c.AddComponent<fx::ParticleSystem>();
                // Ten particles per burst is the number the blood and re-aiming tests count on: 10
                // for a plain burst, 20 for a doubled one.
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
        // Makes the clip, files it under its name and returns it as a list of one. The assignment
        // yields the stored reference, so the list and the map share the same clip.
        auto list = [&](const std::string& n) { return WeaponEffects::Clips{clips[n] = Clip(n)}; };
        fx->defaultImpactSounds = list("default");
        fx->metalImpactSounds = list("metal");
        fx->woodImpactSounds = list("wood");
        fx->waterImpactSounds = list("water");
        fx->glassImpactSounds = list("glass");
        fx->fleshImpactSounds = list("flesh");
        fx->stoneImpactSounds = list("stone");
        // Water and glass get no melee sounds here. The surface table expects a melee hit on glass
        // to use the ordinary glass sound.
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
            // The prefab has two levels, a holder with the decal beneath it. The holder is what
            // ends up directly under a surface, so its name is the one MarkOn reads.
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
        // No melee marks are given for stone, and the surface table expects a melee hit on stone
        // to leave the dirt melee mark.
        fx->dirtMarksMeleeID = {5};
        fx->metalMarksMeleeID = {6};
        fx->woodMarksMeleeID = {7};
        // One frame lets the new components start before a test uses them.
        Frames(1);
    }
    // The walls all stand at the origin and may overlap. That does no harm because HitOn fills in
    // the collider directly instead of casting a ray.
    GameObject& Surface(const std::string& tag, int layer = 0) {
        GameObject& o = engine.CreateObject("Wall " + tag);
        o.tag = tag;
        o.layer = layer;
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Which mark prefab (by name) the last BulletMarks placed on `surface`, or "" for none.
    std::string MarkOn(GameObject& surface) {
        // Returns at the first child, so the answer is clear only for a surface marked once; the
        // tests make a new surface for each case.
        for (GameObject* c : surface.transform().children()) return c->name;
        return "";
    }
    // A shot on `o` as the guns make it: the player's unless `npc`, a bullet unless `melee`.
    kit::Hit HitOn(GameObject& o, bool melee = false, Vec3 point = {0, 0, -0.5f}, bool npc = false,
                   Vec3 normal = {0, 0, -1}) {
        // Builds the hit by hand. The default point and normal describe the near face of a
        // one-unit box at the origin, seen from negative z. The direction is not set here, so
        // tests that depend on it fill it in themselves.
        kit::Hit h;
        h.collider = o.GetComponent<Collider>();
        h.point = point;
        h.normal = normal;
        h.flags.fromPlayer = !npc;
        h.flags.melee = melee;
        return h;
    }
};

// Runs both effect calls on a new wall per row and compares the outcome with the table. The last
// row is the fallback: a tag without a row of its own shows the metal particles, plays the default
// sound and leaves a dirt mark.
TEST_F(ImpactTest, TheSurfaceTableChoosesParticlesSoundsAndMarks) {
    struct Case {
        std::string tag;
        bool melee;
        std::string impact;  // "" for none
        // Whether the particles are to be turned to the surface normal; expected for dirt, metal,
        // wood and stone, and not for the others.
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
        // The point differs from HitOn's default and from the origin, so the position check below
        // shows that the impact object was really moved to the hit.
        fx->ImpactEffects(HitOn(wall, c.melee, {1, 2, 3}, false, {0, 0, -1}));
        fx->BulletMarks(HitOn(wall, c.melee));
        EXPECT_EQ(fx->impactObj.get(), impacts[c.impact]) << c.tag;
        EXPECT_TRUE(impacts[c.impact]->activeSelf()) << c.tag;
        EXPECT_EQ(impacts[c.impact]->transform().position(), (Vec3{1, 2, 3})) << c.tag;
        EXPECT_EQ(fx->rotateParticle, c.reaim) << c.tag;
        EXPECT_EQ(fx->hitSound, clips[c.sound]) << c.tag;
        // A prefix test, since a clone's name starts with its prefab's name and goes on. An empty
        // prefix matches any name, so rows without a mark need the separate check below.
        EXPECT_EQ(MarkOn(wall).rfind(c.mark, 0) == 0, true) << c.tag << " got '" << MarkOn(wall) << "'";
        if (c.mark.empty()) {
            EXPECT_EQ(MarkOn(wall), "") << c.tag;
        }
    }
}

// Covers four cases: several projectiles are quiet at 0.2, a single semi-automatic shot is full at
// 1, a single automatic one is 0.8, and an enemy's shot is full whatever the player's gun is set
// to.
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
        // The settings go on the player's gun even in the last case. Its 8 projectiles would give
        // 0.2 if an enemy's shot looked at them.
        gun->projectileCount = c.projectiles;
        gun->semiAuto = c.semi;
        fx->ImpactEffects(HitOn(wall, false, {}, c.npc, {0, 0, -1}));
        EXPECT_FLOAT_EQ(fx->hitVolumeAmt, c.volume);
        // The line above checks the computed amount; this one checks that it reached the audio
        // source that plays the sound.
        EXPECT_FLOAT_EQ(VolumeOfLast(clips["wood"]), c.volume);
    }
}

TEST_F(ImpactTest, NoMarkOnExcludedLayersAndTagsAndAnEmptyListIsNotSet) {
    // The tag is one that normally takes a mark, so only the layer can be the reason for there
    // being none.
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
    // Empties both wood lists, so there is nothing to choose from for either the sound or the
    // mark. Both calls must cope with that.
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
    // A child inherits its parent's scale, so the holder has to carry the inverse for the mark to
    // keep its own proportions: 2 times 0.5 and 4 times 0.25 both give 1. Zero has no inverse,
    // which is why one axis is flat here.
    wall.transform().localScale = {2, 0, 4};
    fx->BulletMarks(HitOn(wall));
    // Stops the test here when there is no mark, since the lines below reach into the first child.
    ASSERT_EQ(wall.transform().childCount(), 1);
    Transform& holder = wall.transform().GetChild(0);
    EXPECT_EQ(holder.localScale, (Vec3{0.5f, 1, 0.25f}));  // a zero component counts as 1
    Transform& decal = holder.GetChild(0);
    // The decal's up axis must point along the surface normal, which is negative z for HitOn's
    // default, so the dot product is 1.
    Vec3 up = decal.up();
    EXPECT_NEAR(Vec3::Dot(up, {0, 0, -1}), 1, 1e-3f);
    auto fader = decal.gameObject().GetComponent<kit::DecalFader>();
    float opaque = decal.gameObject().GetComponent<kit::BulletDecal>()->Opacity();
    // The fader's alpha multiplies the decal's own opacity, so half alpha gives half of what was
    // read before.
    fader->alpha = 0.5f;
    EXPECT_FLOAT_EQ(decal.gameObject().GetComponent<kit::BulletDecal>()->Opacity(), opaque * 0.5f);
}

TEST_F(ImpactTest, ABodyPartShowsTheFleshRowWhateverItsTagAndNoMark) {
    Enemy e = MakeEnemy("Guard", {0, 0, 5});
    Frames(1);
    // One point of damage turns 100 into 99, so the shot is a wound and not a kill, and the last
    // check can see that no multiplier was applied.
    gun->damage = 1;
    // Level with the head's centre, so a straight shot along z meets the head sphere at z 4.85.
    gun->transform().SetPosition({0, 1.7f, 0});
    // The player aims through the gun itself here (no camera in this scene).
    auto pc = player->GetComponent<kit::PlayerController>();
    pc->mainCamera = gun->transform().ref();
    Seconds(0.5f);  // the weapon comes up
    ASSERT_TRUE(gun->Fire());
    // Exactly one hit, so the effects checked below can have come only from the head.
    ASSERT_EQ(gun->lastHits.size(), 1u);
    EXPECT_EQ(fx->impactObj.get(), impacts["flesh"]);
    EXPECT_EQ(fx->hitSound, clips["flesh"]);
    // The head starts without children, and a bullet mark would have been added as one.
    EXPECT_EQ(e.head->transform().childCount(), 0);
    EXPECT_FLOAT_EQ(e.health->hitPoints, 99);
}

// The killing shot throws twice the blood (a kill reads from far off); a wounding one, and a shot
// into the body once it is down, burst once.
TEST_F(ImpactTest, TheKillingShotThrowsTwiceTheBlood) {
    Enemy e = MakeEnemy("Guard", {0, 0, 5});
    Frames(1);
    // Only the first of the two emitters is read, so the counts below are those of a single
    // emitter.
    auto blood = impacts["flesh"]->transform().GetChild(0).gameObject().GetComponent<fx::ParticleSystem>();
    kit::Hit hit;
    hit.collider = e.head->gameObject().GetComponent<Collider>();
    // The front of the head sphere: its centre at z 5 less the radius of 0.15.
    hit.point = {0, 1.7f, 4.85f};
    hit.normal = {0, 0, -1};
    hit.direction = {0, 0, 1};
    hit.flags.fromPlayer = true;
    // The effects follow the damage: the hit has been dealt when they are asked.
    auto burst = [&](bool killed) {
        // Cleared first, so the count belongs to this burst alone.
        blood->Clear();
        // Sets the state directly instead of dealing damage, which lets the same hit be replayed
        // as a wound, a kill and a later shot.
        e.health->dead = killed;
        fx->BodyPartImpact(hit);
        return blood->particleCount();
    };
    GameObject& corpse = engine.CreateObject("Body");
    // The body that takes the dead character's place; the blood pool is expected beneath this
    // object.
    e.health->lastReplacement = corpse.ref();
    EXPECT_EQ(burst(false), 10);
    // The first hit that finds the character dead counts as the kill. The same call repeated finds
    // it already dead and goes back to one burst, so the effects must remember the change between
    // hits.
    EXPECT_EQ(burst(true), 20);
    EXPECT_EQ(burst(true), 10);  // into the body once it is down
    // The body left behind gets one pool of blood under it, which goes with it.
    EXPECT_EQ(corpse.GetComponentsInChildren<combat::BloodPool>(true).size(), 1u);
}

// The pool lies on the ground under the body's chest (halfway from its feet to its head), and
// spreads to its full size after the body has come down.
TEST_F(CombatFixture, ABloodPoolSpreadsOnTheGroundUnderTheBodysChest) {
    GameObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<BoxCollider>()->size = {20, 1, 20};
    ground.transform().SetPosition({0, -0.5f, 0});  // its top at 0
    GameObject& body = engine.CreateObject("Body");
    body.transform().SetPosition({2, 0.1f, 3});
    GameObject& head = engine.CreateObject("Head", &body.transform());
    head.transform().SetPosition({2, 0.2f, 4.6f});  // lying along z
    GameObject& o = engine.CreateObject("BloodPool", &body.transform());
    auto pool = o.AddComponent<combat::BloodPool>();
    pool->body = body.transform().ref();
    pool->head = head.transform().ref();
    Frames(2);
    // Collects into a new batch each time, so the result shows what is drawn at this moment and
    // nothing left from an earlier call.
    auto drawn = [&] {
        render::FxBatch batch;
        pool->CollectFx(batch);
        return batch.quads;
    };
    EXPECT_TRUE(drawn().empty());  // not while the body falls
    // A quarter of the spreading time already gives half the full size, so the pool grows quickly
    // at first and then slows, as a square root does.
    Seconds(pool->delay + pool->spread * 0.25f);
    auto half = drawn();
    ASSERT_EQ(half.size(), 1u);
    // The vector reaches from the centre to an edge, so twice its length is the width.
    EXPECT_NEAR(half[0].right.x * 2, pool->size * 0.5f, 0.05f);
    EXPECT_NEAR(half[0].center.x, 2, 1e-3f);
    // Halfway between the feet at z 3 and the head at z 4.6. The height checked next is just above
    // the ground's top, not the body's own 0.1.
    EXPECT_NEAR(half[0].center.z, 3.8f, 1e-3f);
    EXPECT_NEAR(half[0].center.y, 0.02f, 0.01f);
    // Now well past the end of the spreading, so this also shows that the pool stops at its full
    // size.
    Seconds(pool->spread);
    EXPECT_NEAR(drawn()[0].right.x * 2, pool->size, 1e-3f);
    engine.Destroy(body);
    // Destruction is carried out as the engine steps, so a frame has to pass before the lookup.
    Frames(1);
    EXPECT_FALSE(engine.Find("Body"));
}

TEST_F(ImpactTest, ReaimedParticlesTakeTheNormalAtTheirSpeedBands) {
    GameObject& wall = Surface("Dirt");
    // The normal points up, away from HitOn's usual one, so velocities along y can only come from
    // re-aiming.
    fx->ImpactEffects(HitOn(wall, false, {}, false, {0, 1, 0}));
    auto ps = impacts["dirt"]->transform().GetChild(0).gameObject().GetComponent<fx::ParticleSystem>();
    ASSERT_EQ(ps->particleCount(), 10);
    std::vector<fx::Particle> buf(256);
    int n = ps->GetParticles(buf.data(), 256);
    for (int i = 0; i < n; ++i) {
        Vec3 v = buf[static_cast<std::size_t>(i)].velocity;
        float speed = v.magnitude();
        EXPECT_NEAR(v.normalized().y, 1, 1e-4f);
        // Speeds fall in two bands: 0.1 to 1 times the start speed, and 1.25 to 1.75 times. With a
        // start speed of 4 that is 0.4 to 4 and 5 to 7, so a particle at 4.5 would fail.
        bool low = speed >= 0.1f * ps->startSpeed - 1e-3f && speed <= ps->startSpeed + 1e-3f;
        bool high = speed >= 1.25f * ps->startSpeed - 1e-3f && speed <= 1.75f * ps->startSpeed + 1e-3f;
        EXPECT_TRUE(low || high) << speed;
    }
}

// An emitter that asks for it bursts in its own cone around the surface's normal ("Normal") or on
// along the bullet's path ("Shot"), instead of every particle re-aimed onto one line.
TEST_F(ImpactTest, AimedEmittersBurstInTheirConeAroundTheNormalOrTheShot) {
    GameObject& wall = Surface("Stone");
    auto out = impacts["stone"]->transform().GetChild(0).gameObject().GetComponent<fx::ParticleSystem>();
    auto on = impacts["stone"]->transform().GetChild(1).gameObject().GetComponent<fx::ParticleSystem>();
    // The two emitters of one impact get different aims, so the choice must be made per emitter
    // and not once for the whole impact.
    out->aim = "Normal";
    on->aim = "Shot";
    for (auto* ps : {out.get(), on.get()}) {
        ps->coneAngle = 30;
        ps->emissionRate = 40;
    }
    kit::Hit hit = HitOn(wall, false, {}, false, {0, 1, 0});
    // At right angles to the normal, so an emitter that took the wrong axis would fall outside its
    // 30 degree cone.
    hit.direction = {1, 0, 0};
    fx->ImpactEffects(hit);
    std::vector<fx::Particle> buf(64);
    bool spread = false;
    for (auto [ps, axis] : {std::pair{out.get(), Vec3{0, 1, 0}}, std::pair{on.get(), Vec3{1, 0, 0}}}) {
        SCOPED_TRACE(ps->aim);
        int n = ps->GetParticles(buf.data(), 64);
        ASSERT_EQ(n, 40);
        for (int i = 0; i < n; ++i) {
            const Vec3 d = buf[static_cast<std::size_t>(i)].velocity.normalized();
            // A direction is inside the cone when its dot product with the axis is at least the
            // cosine of 30 degrees, about 0.866.
            EXPECT_GE(Vec3::Dot(d, axis), std::cos(30 * engine::Mathf::Deg2Rad) - 1e-4f);
            // Notes whether some particle leaves the axis by more than about 2.6 degrees. Without
            // this, a burst on a single line would pass the cone check as well.
            spread = spread || Vec3::Dot(d, axis) < 0.999f;
        }
    }
    EXPECT_TRUE(spread);
    // A name the emitter does not know is said once, and it bursts as placed.
    out->aim = "Sideways";
    // The same unknown name is used twice, and the single error expected below shows that the
    // complaint is not repeated.
    fx->ImpactEffects(hit);
    fx->ImpactEffects(hit);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// Every shot puffs smoke at its muzzle along the shot: an enemy's from his gun below his eyes,
// the player's ahead of the eye, but not through a scope (it would hang over the target).
TEST_F(ImpactTest, ShotsPuffSmokeAtTheMuzzleExceptThroughAScope) {
    GameObject& npcMuzzle = engine.CreateObject("NpcMuzzle");
    GameObject& playerMuzzle = engine.CreateObject("PlayerMuzzle");
    auto npcSmoke = engine.CreateObject("Smoke", &npcMuzzle.transform()).AddComponent<fx::ParticleSystem>();
    auto ownSmoke = engine.CreateObject("Smoke", &playerMuzzle.transform()).AddComponent<fx::ParticleSystem>();
    for (auto* ps : {npcSmoke.get(), ownSmoke.get()}) {
        ps->emissionRate = 3;
        // Without speed the particles stay where they were emitted, so a particle's position tells
        // where the smoke was placed.
        ps->startSpeed = 0;
    }
    fx->npcMuzzle = npcMuzzle.ref();
    fx->playerMuzzle = playerMuzzle.ref();
    fx->BulletTracers({0, 0, 1}, {0, 1.7f, 0}, 1, 0.5f, false);
    ASSERT_EQ(npcSmoke->particleCount(), 3);
    fx::Particle p;
    npcSmoke->GetParticles(&p, 1);
    // The smoke sits 0.7 ahead of the eye along the shot, though the distance passed in is 1.
    EXPECT_NEAR(p.position.z, 0.7f, 1e-4f);
    EXPECT_LT(p.position.y, 1.7f);
    EXPECT_EQ(ownSmoke->particleCount(), 0);

    Seconds(0.5f);  // the weapon comes up
    fx->BulletTracers({0, 0, 1}, {0, 1.7f, 0}, 1, 0.5f, true);
    EXPECT_EQ(ownSmoke->particleCount(), 3);
    // The sight and the zoom are both set, since the exception is for looking through a scope and
    // not for merely carrying one.
    gun->sight = "scope";
    player->GetComponent<kit::PlayerController>()->zoomed = true;
    fx->BulletTracers({0, 0, 1}, {0, 1.7f, 0}, 1, 0.5f, true);
    // Still the 3 from the shot before. No frame has passed since, so none of them can have died
    // and hidden a new puff.
    EXPECT_EQ(ownSmoke->particleCount(), 3);
}

// Each shot's flash lights what is round its muzzle for a moment; an enemy's shot does not put out
// the player's own flash.
TEST_F(ImpactTest, AShotsFlashLightsItsSurroundingsForAMoment) {
    // Asks the effects for what they would draw now and keeps only the light. A range of zero
    // means that there is none.
    auto light = [&] {
        render::FxBatch batch;
        fx->CollectFx(batch);
        return batch.light;
    };
    EXPECT_EQ(light().range, 0);
    fx->BulletTracers({0, 0, 1}, {0, 1.7f, 0}, 1, 0.5f, true);
    const auto lit = light();
    EXPECT_EQ(lit.range, fx->lightReach);
    EXPECT_GT(lit.position.z, 1);  // ahead of the eye
    EXPECT_GT(lit.color.x, 0);
    // The enemy fires from z 30 while the player's flash is still lit. The light must stay near
    // the player, so its z remains under 5.
    fx->BulletTracers({0, 0, -1}, {0, 1.7f, 30}, 1, 0.5f, false);
    EXPECT_LT(light().position.z, 5);
    Frames(6);  // 0.1 s
    EXPECT_EQ(light().range, 0);
    // The same enemy shot after the player's flash has ended. Now it does light its own muzzle, so
    // the earlier refusal was about precedence and not about enemies.
    fx->BulletTracers({0, 0, -1}, {0, 1.7f, 30}, 1, 0.5f, false);
    EXPECT_GT(light().position.z, 25);
}

TEST_F(ImpactTest, AFirstBreakableHitShowsNothingButSlowsTheGameForTwoSecondsOfGameTime) {
    GameObject& crate = Surface("breakable");
    // A hit costs 10, so 30 drops to 20 and the crate survives this first hit.
    crate.AddComponent<combat::TriangleExplosion>()->totalhealth = 30;
    Frames(1);
    fx->ImpactEffects(HitOn(crate, false, {}, false, {0, 0, -1}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "breakable"));
    // No surface effect has run before in this test, so both references must still be empty after
    // a breakable hit.
    EXPECT_FALSE(fx->impactObj);
    EXPECT_FALSE(fx->hitSound);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);
    EXPECT_EQ(crate.GetComponent<combat::TriangleExplosion>()->totalhealth, 20);
    // At half speed, two seconds of game time take four real ones. The scale is still 0.5 after
    // 3.9 seconds and back to 1 after 4.1.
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
    // One particle per shot, so the first entry read back is the tracer itself.
    fx->playerTracerParticles->emissionRate = 1;
    fx->npcTracerParticles->emissionRate = 1;
    fx->BulletTracers({0, 0, 1}, {0, 1, 0}, 2, 0.5f, true);
    // The emitter is moved along the shot by the given distance: from (0, 1, 0) by 2 along z gives
    // (0, 1, 2).
    EXPECT_EQ(a.transform().position(), (Vec3{0, 1, 2}));
    std::vector<fx::Particle> buf(4);
    ASSERT_EQ(fx->playerTracerParticles->GetParticles(buf.data(), 4), 1);
    // The tracer flies exactly along the shot at the start speed, with no spread.
    EXPECT_EQ(buf[0].velocity, (Vec3{0, 0, fx->playerTracerParticles->startSpeed}));
    fx->BulletTracers({1, 0, 0}, {}, 1, 0.5f, false);
    EXPECT_EQ(fx->npcTracerParticles->particleCount(), 1);
}

// A score keeper on the game manager with the labels, stars and badges it clones from. The tests
// call the crates directly, so no weapon effects or player are needed.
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
        // Three kinds of star, of which one is dropped at a time. Tests add up the clones of all
        // three instead of expecting a particular one.
        for (int i = 0; i < 3; ++i) {
            GameObject& star = engine.CreateTemplate("Star" + std::to_string(i));
            score->starpref.push_back(star.ref());
        }
        score->gun_can_pref = engine.CreateTemplate("GunBadge").ref();
        score->star_can_pref = engine.CreateTemplate("StarBadge").ref();
        // The score keeper sets itself up in this frame, so the level log line and the target text
        // can be checked at once.
        Frames(1);
    }
    // A crate that can shatter, with its health and two bonus flags. The reference it returns dies
    // with the crate, so after the frame in which it breaks a test needs a separate reference to
    // the object.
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
    // The target to reach in quest zero. At 10 points a hit it takes twenty hits without bonuses.
    EXPECT_EQ(score->totl_score, 200);
    EXPECT_EQ(score->total_test->text, "200");
    // Each hit takes 10, whatever the argument: 30 goes to 20, 10 and 0, while 25 goes to 15, 5
    // and -5. Both break on the third, so health may pass below zero.
    for (int health : {30, 25}) {
        // The score carries over from one crate to the next, so the gain is measured from here.
        int before = score->obtained_score;
        auto& crate = Crate(health, true);
        // A reference that turns empty once the object is gone, which is how the destruction is
        // checked below.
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
        // Three hits at 10 each and the crate's bonus of 50.
        EXPECT_EQ(score->obtained_score - before, 30 + 50) << health;
    }
    EXPECT_GT(static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size()), 6);  // flying fragments
}

TEST_F(BreakableTest, AHitInTheFrameItBrokeScoresButPaysAndBurstsOnce) {
    auto& crate = Crate(10, true, true);
    Frames(1);
    // Counts by name prefix and clone suffix, so the templates that carry the same names are left
    // out.
    auto clones = [&](const std::string& prefix) {
        int n = 0;
        for (GameObject* o : engine.AllObjects())
            if (o->name.rfind(prefix, 0) == 0 && o->name.find("(Clone)") != std::string::npos) ++n;
        return n;
    };
    crate.healthcall(15);
    // Counted after the first hit has burst the crate. An equal count after the second shows that
    // no further fragments were thrown.
    int fragments = static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size());
    // No frame has passed, so the broken crate still exists and can take this hit. It earns its 10
    // points but not the bonus again, for 70 in all.
    crate.healthcall(15);
    EXPECT_EQ(score->obtained_score, 10 + 50 + 10);
    EXPECT_EQ(static_cast<int>(engine.FindObjectsOfType<Rigidbody>().size()), fragments);
    EXPECT_EQ(log.Count(LogLevel::Info, "hit layer glass"), 1);
    EXPECT_EQ(clones("StarBadge"), 1);
    EXPECT_EQ(clones("GunBadge"), 1);
    // Which star falls is not fixed, so the three counts are added and must come to one.
    EXPECT_EQ(clones("Star0") + clones("Star1") + clones("Star2"), 1);
    EXPECT_EQ(clones("Label"), 2);
}

TEST_F(BreakableTest, TheGunBonusDropsAStarAndAddsNothing) {
    auto& crate = Crate(10, false, true);
    Frames(1);
    crate.healthcall(9);
    // Just the 10 for the hit: the gun bonus gives a star but no points, unlike the other flag
    // with its 50.
    EXPECT_EQ(score->obtained_score, 10);
    EXPECT_TRUE(log.Has(LogLevel::Info, "hit layer wood"));
    int clones = 0;
    // The prefix also fits "StarBadge", so a total of one rules out a star badge too.
    for (GameObject* o : engine.AllObjects())
        if (o->name.rfind("Star", 0) == 0 && o->name.find("(Clone)") != std::string::npos) ++clones;
    EXPECT_EQ(clones, 1);
}

TEST_F(BreakableTest, TheTwentiethHitInQuestZeroReachesTheTarget) {
    // Enough health to outlast twenty hits, so breaking plays no part in the score.
    auto& crate = Crate(1000);
    Frames(1);
    // Nineteen hits make 190 points, one hit short of the 200 target.
    for (int i = 0; i < 19; ++i) crate.healthcall(0);
    EXPECT_EQ(mission->count("CompleteObjectives"), 0);
    crate.healthcall(0);
    EXPECT_EQ(score->obtained_score, 200);
    EXPECT_EQ(score->obtained_text->text, "200");
    // Exactly one call, made by the hit that reached the target.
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
    // A single mark in the pool, so a mark lost with its crate would leave nothing to spawn in the
    // next round.
    e.count = 1;
    pool->objRegistry.push_back(e);
    poolObj.SetActive(true);
    auto& crate = Crate(10);
    Frames(1);
    for (int round = 0; round < 3; ++round) {
        // The first round uses the crate made above and later rounds make their own, because the
        // previous one has been destroyed.
        auto& c = round == 0 ? crate : Crate(10);
        Frames(1);
        auto mark = pool->Spawn(0, {}, Quat::identity());
        ASSERT_TRUE(mark) << round;  // the pool never drains
        // As a child of the crate the mark would be destroyed with it, unless it is handed back
        // before the crate goes.
        mark->transform().SetParent(&c.transform());
        c.healthcall(0);
        Frames(1);
    }
}

TEST_F(CombatFixture, ASelfShatteringPieceNamesItsFragmentsByTriangle) {
    GameObject& o = engine.CreateObject("Piece");
    fx::Mesh m;
    // 300 vertices with an index each make 100 triangles. The remainders by 7, 5 and 3 scatter the
    // corners instead of putting them all in one place.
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
            // The same triangle wound both ways, so that a flat fragment can be seen from either
            // side.
            EXPECT_EQ(g->GetComponent<fx::MeshFilter>()->subMeshes[0], (std::vector<int>{0, 1, 2, 2, 1, 0}));
        }
    // Six fragments from 100 triangles, taken at steps of 100/6 and rounded down: 16.67 gives 16,
    // 33.33 gives 33 and 66.67 gives 66. Each is named after the triangle it was cut from.
    EXPECT_EQ(names, (std::vector<std::string>{"Triangle 0", "Triangle 16", "Triangle 33", "Triangle 50", "Triangle 66",
                                               "Triangle 83"}));
    // The piece is hidden as soon as it shatters, but the object itself remains for a while, and
    // so can still be asked here.
    EXPECT_FALSE(o.GetComponent<render::MeshRenderer>()->isEnabled());
    Seconds(1.1f);
    Seconds(6);
    for (GameObject* g : engine.AllObjects()) EXPECT_NE(g->name.rfind("Triangle ", 0), 0u) << "fragments are timed";
    EXPECT_FALSE(engine.Find("Piece"));
}

TEST_F(CombatFixture, ParticlesFlyInGameTimeFallWithGravityAndHoldAtScaleZero) {
    GameObject& o = engine.CreateObject("Emitter");
    auto ps = o.AddComponent<fx::ParticleSystem>();
    // No cone, so the particle goes straight along z and its distance can be worked out.
    ps->coneAngle = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->Emit(fx::BurstCount(2.5f));  // halves to even: 2
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(fx::BurstCount(3.5f), 4);
    // Thirty frames at scale zero must leave the particle where it was emitted, neither moved nor
    // aged.
    engine.time.SetTimeScale(0);
    Frames(30);
    std::vector<fx::Particle> buf(8);
    ps->GetParticles(buf.data(), 8);
    EXPECT_EQ(buf[0].position, Vec3{});
    engine.time.SetTimeScale(1);
    Frames(30);
    ps->GetParticles(buf.data(), 8);
    // Half a second at speed 2 is 1 unit. Gravity has meanwhile pulled it down by about 1.2, well
    // past the limit checked next.
    EXPECT_NEAR(buf[0].position.z, 1.0f, 0.05f);
    EXPECT_LT(buf[0].position.y, -0.5f);
    // Seventy moving frames in all, about 1.17 seconds, which is past the lifetime of 1.
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
}

// The pool is fixed: sustained fire never grows it past its cap, the oldest making room, and its
// storage is taken once.
TEST_F(CombatFixture, AParticlePoolNeverGrowsPastItsCapUnderSustainedFire) {
    GameObject& o = engine.CreateObject("Emitter");
    auto ps = o.AddComponent<fx::ParticleSystem>();
    ps->maxParticles = 40;
    ps->startLifetime = 5;
    ps->variation = 1;
    ps->Emit(7);
    const std::size_t capacity = ps->poolCapacity();
    // The first burst was only 7, yet room for all 40 is already there, so later bursts need no
    // new storage.
    EXPECT_EQ(capacity, 40u);
    for (int shot = 0; shot < 200; ++shot) {
        ps->Emit(shot % 3 == 0 ? 100 : 7);  // now and then a burst bigger than the pool
        Frames(1);
        ASSERT_LE(ps->particleCount(), 40);
    }
    // The pool ends full, not merely under its limit: old particles made room and the new ones
    // were still added.
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_EQ(ps->poolCapacity(), capacity);
    // A cap of zero is allowed and means that nothing is emitted. The pool is cleared first, so
    // the count cannot come from earlier bursts.
    ps->maxParticles = 0;
    ps->Clear();
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 0);
    // Low shows half of every burst (rounded up).
    ps->maxParticles = 40;
    // The level is shared by the whole program, so it is put back straight after the burst, before
    // a check could fail. Half of 5 is 2.5, which becomes 3.
    const render::GraphicsLevel was = render::CurrentGraphicsLevel();
    render::SetGraphicsLevel(render::GraphicsLevel::Low);
    ps->Emit(5);
    render::SetGraphicsLevel(was);
    EXPECT_EQ(ps->particleCount(), 3);
}

// Each particle lives its own life within the variation, and none outlives it; a puff grows to
// its end size and comes up from clear; an emitter with a rate keeps itself going.
TEST_F(CombatFixture, ParticlesDieOnTimeGrowAndFadeAsTheyAgeAndARateKeepsEmitting) {
    GameObject& o = engine.CreateObject("Emitter");
    auto ps = o.AddComponent<fx::ParticleSystem>();
    ps->startLifetime = 1;
    ps->variation = 0.4f;  // lives of 0.8 to 1.2 s
    ps->startSpeed = 0;
    ps->Emit(50);
    // Just short of the shortest life of 0.8 seconds, so all 50 must still be there. Half a second
    // later, at 1.25, even the longest life of 1.2 is over.
    Seconds(0.75f);
    EXPECT_EQ(ps->particleCount(), 50);
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);

    // No variation from here on, so size and fade can be checked against exact ages.
    ps->variation = 0;
    ps->sizeOverLife = 3;
    ps->fadeIn = 0.2f;
    ps->fadeOut = false;
    ps->startSize = 0.5f;
    ps->Emit(1);
    auto drawn = [&] {
        render::FxBatch batch;
        ps->CollectFx(batch);
        return batch.billboards;
    };
    EXPECT_TRUE(drawn().empty());  // born clear
    std::vector<float> sizes, alphas;
    // The waits add up, so the particle is looked at when it is 0.1 and then 0.5 seconds old.
    for (float wait : {0.1f, 0.4f}) {
        Seconds(wait);
        auto b = drawn();
        ASSERT_EQ(b.size(), 1u);
        sizes.push_back(b[0].size);
        alphas.push_back(b[0].color.a);
        EXPECT_EQ(b[0].shape, render::FxShape::Puff);
    }
    // Size grows evenly from 1 to 3 times over a life of one second: 1.2 times at age 0.1 and 2
    // times at 0.5. The fade-in takes 0.2 seconds, so the opacities are 0.5 and then 1.
    EXPECT_NEAR(sizes[0], 0.5f * 1.2f, 0.02f);
    EXPECT_NEAR(sizes[1], 0.5f * 2.0f, 0.02f);
    EXPECT_NEAR(alphas[0], 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(alphas[1], 1);

    ps->Clear();
    ps->ratePerSecond = 20;
    // Longer than the second that follows, so none dies and the count equals the rate.
    ps->startLifetime = 10;
    Seconds(1);
    EXPECT_NEAR(ps->particleCount(), 20, 1);

    // A chimney is already smoking when the scene shows: a whole lifetime's column, spread out.
    GameObject& c = engine.CreateObject("Chimney");
    auto chimney = c.AddComponent<fx::ParticleSystem>();
    chimney->ratePerSecond = 2;
    chimney->startLifetime = 5;
    chimney->startSpeed = 1;
    chimney->coneAngle = 0;
    chimney->prewarm = true;
    Frames(1);
    // Two a second over a lifetime of 5 seconds makes 10, present after a single frame.
    EXPECT_NEAR(chimney->particleCount(), 10, 1);
    std::vector<fx::Particle> column(16);
    const int n = chimney->GetParticles(column.data(), 16);
    ASSERT_GT(n, 1);
    // The first particle is the oldest and has risen farthest. At speed 1 a column of ages from 0
    // to 5 seconds is nearly 5 long, while a burst at one moment would have no length.
    EXPECT_GT(column[0].position.z - column[static_cast<std::size_t>(n - 1)].position.z, 3.5f);
}

TEST_F(CombatFixture, AParticleShapeIsDrawnByNameAndAnUnknownOneIsSaidOnce) {
    GameObject& o = engine.CreateObject("Emitter");
    auto ps = o.AddComponent<fx::ParticleSystem>();
    struct Case {
        const char* shape;
        bool streaks;
        render::FxShape drawn;
    };
    // A shape given by name wins over the streak setting. An empty name falls back to a spark for
    // streaks and a puff otherwise, without an error. An unknown name is drawn as a puff, and its
    // second use adds no further error.
    const Case cases[] = {{"", false, render::FxShape::Puff},       {"", true, render::FxShape::Spark},
                          {"Chip", false, render::FxShape::Chip},   {"Droplet", true, render::FxShape::Droplet},
                          {"Glint", false, render::FxShape::Glint}, {"Square", false, render::FxShape::Puff},
                          {"Square", false, render::FxShape::Puff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ps->shape = c.shape;
        ps->streaks = c.streaks;
        EXPECT_EQ(ps->Shape(), c.drawn);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

// Build needs no engine: it turns a batch and a camera, given as position, right and up, into
// plain triangles. Six vertices make a sprite, so the mark, the billboard and the one streak with
// length give 18.
TEST(FxPassBuild, BillboardsFaceTheCameraStreaksFadeToTheTailAndMarksLieFlat) {
    render::FxBatch batch;
    batch.billboards.push_back({{0, 0, 5}, 0.2f, {1, 0, 0, 1}});
    batch.streaks.push_back({{0, 0, 2}, {0, 0, 8}, 0.1f, {1, 1, 1, 1}});
    batch.quads.push_back({{0, -1, 5}, {0.05f, 0, 0}, {0, 0, 0.05f}, {0, 0, 0, 0.5f}});
    batch.streaks.push_back({{1, 1, 1}, {1, 1, 1}, 0.1f, {1, 1, 1, 1}});  // no length: skipped
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 18u);
    // The mark first: it lies on its surface, under whatever flies in front.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].y, -1);
    for (int i = 6; i < 12; ++i) {
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].z, 5);  // in the camera's plane
        // Half of the billboard's size of 0.2, measured from its centre.
        EXPECT_LE(std::fabs(v[static_cast<std::size_t>(i)].x), 0.1f + 1e-6f);
    }
    // The streak's tail (at `from`) is transparent, its head opaque, its width across the view.
    for (int i = 12; i < 18; ++i) {
        const auto& p = v[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(p.a, p.z == 2 ? 0.0f : 1.0f);
        // Half of the streak's width of 0.1. The streak runs along the view axis, so its corners
        // can be offset only across it.
        EXPECT_NEAR(std::fabs(p.x) + std::fabs(p.y), 0.05f, 1e-5f);
    }
}

TEST(FxPassBuild, ParticlesAtTheEyeFadeOutInsteadOfFillingTheScreen) {
    render::FxBatch batch;
    batch.billboards.push_back({{0, 0, 0.2f}, 0.12f, {0.6f, 0, 0, 1}});   // at the eye: not drawn
    batch.billboards.push_back({{0, 0, 0.65f}, 0.12f, {0.6f, 0, 0, 1}});  // close: see-through
    batch.billboards.push_back({{0, 0, 3}, 0.12f, {0.6f, 0, 0, 1}});      // in the scene: as it is
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    // Two sprites of the three: the one at the eye adds no vertices at all rather than transparent
    // ones.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].a, 1.0f);  // the far one first
    // The nearer sprite at 0.65 is drawn second at half opacity. Its given alpha is 1, so the
    // halving comes from the distance.
    EXPECT_NEAR(v[6].a, 0.5f, 1e-4f);
}

// Sprites blend over each other from the farthest to the nearest, whatever order their sources
// gave; each carries its shape and whether it adds light, and its corners as -1..1 for the shader.
TEST(FxPassBuild, SpritesAreDrawnFarToNearWithTheirShapeAndBlend) {
    render::FxBatch batch;
    batch.billboards.push_back({{0, 0, 2}, 0.2f, {1, 1, 1, 1}, render::FxShape::Chip});
    batch.billboards.push_back({{0, 0, 9}, 0.2f, {1, 1, 1, 1}, render::FxShape::Puff});
    // Runs from depth 4 to 6 and is sorted by its middle at 5, between the far puff and the
    // falling drop.
    batch.streaks.push_back({{0, 0, 4}, {0, 0, 6}, 0.1f, {1, 1, 1, 1}, render::FxShape::Spark, true});
    batch.streaks.push_back({{0, 1, 3}, {0, 0.5f, 3}, 0.1f, {0.5f, 0, 0, 0.8f}, render::FxShape::Droplet});
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 24u);
    // Reads the first vertex of a sprite, six vertices apart. The value holds the shape's number,
    // with 8 added when the sprite adds light.
    auto kind = [&](int sprite) { return v[static_cast<std::size_t>(sprite * 6)].kind; };
    EXPECT_FLOAT_EQ(kind(0), static_cast<float>(render::FxShape::Puff));       // 9 m
    EXPECT_FLOAT_EQ(kind(1), static_cast<float>(render::FxShape::Spark) + 8);  // 5 m, adds light
    EXPECT_FLOAT_EQ(kind(2), static_cast<float>(render::FxShape::Droplet));    // 3 m
    EXPECT_FLOAT_EQ(kind(3), static_cast<float>(render::FxShape::Chip));       // 2 m
    // A falling drop keeps its colour end to end; a spark fades to its tail.
    for (int i = 12; i < 18; ++i) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].a, 0.8f);
    for (int i = 0; i < 6; ++i) {
        const auto& p = v[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(std::fabs(p.u), 1);
        EXPECT_FLOAT_EQ(std::fabs(p.v), 1);
        // The sprite is 0.2 wide, so a corner at 1 lies 0.1 to the right of its centre.
        EXPECT_NEAR(p.x, p.u * 0.1f, 1e-5f);  // u runs along the camera's right
    }
}

TEST(FxPassBuild, MoreSpritesThanTheCapKeepTheNearest) {
    render::FxBatch batch;
    const std::size_t n = render::FxPass::kMaxSprites + 10;
    // Added from near to far, at depths 2, 3, 4 and so on, so the ten beyond the cap are the
    // farthest.
    for (std::size_t i = 0; i < n; ++i)
        batch.billboards.push_back({{0, 0, 2.0f + static_cast<float>(i)}, 0.1f, {1, 1, 1, 1}});
    std::vector<render::FxPass::Vertex> v;
    render::FxPass::Build(batch, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), render::FxPass::kMaxSprites * 6);
    // The kept sprites are still drawn far to near: the first vertex belongs to the farthest one
    // kept and the last to the nearest, at depth 2.
    EXPECT_FLOAT_EQ(v.front().z, 2.0f + static_cast<float>(render::FxPass::kMaxSprites - 1));
    EXPECT_FLOAT_EQ(v.back().z, 2.0f);
}

}  // namespace
}  // namespace combattest
