// Object pool, decal fader, one-shot audio, waypoint groups and the scene lookups.
#include "KitTestScene.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/Decal.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/WaypointGroup.h"

using namespace kittest;

namespace {

// Exercises the small kit helpers in a live scene: a pool that reuses its copies, a decal that
// fades and returns to it, a self-removing sound, a waypoint list and the scene lookups. Each test
// builds its own objects, lets time pass where the behaviour depends on it, and reads back public
// state. The pool and waypoint tests add their component to an inactive object and switch it on
// last, so that activation meets the finished setup.
TEST_F(KitFixture, ThePoolHandsOutCopiesByIndexAndComesRound) {
    GameObject& mark = engine.CreateTemplate("KitMark");
    GameObject& pooled = engine.CreateObject("Pool");
    pooled.SetActive(false);
    auto pool = pooled.AddComponent<kit::ObjectPool>();
    // The second entry has no template but asks for 3 copies. The child count of 2 below shows
    // that nothing is built for it, and Spawn(1) fails just as an index outside the list does.
    pool->objRegistry = {{mark.ref(), 2}, {{}, 3}};
    pooled.SetActive(true);
    EXPECT_EQ(pool->Capacity(0), 2);
    EXPECT_EQ(pooled.transform().childCount(), 2);
    auto a = pool->Spawn(0, {1, 2, 3}, Quat::identity());
    auto b = pool->Spawn(0, {4, 5, 6}, Quat::identity());
    auto c = pool->Spawn(0, {7, 8, 9}, Quat::identity());
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(c.get(), a.get());  // the oldest comes back round
    EXPECT_EQ(c->transform().position(), (Vec3{7, 8, 9}));
    EXPECT_TRUE(c->activeInHierarchy());
    LogCapture log;
    EXPECT_FALSE(pool->Spawn(1, {}, Quat::identity()));
    EXPECT_FALSE(pool->Spawn(7, {}, Quat::identity()));
    EXPECT_FALSE(pool->Spawn(-1, {}, Quat::identity()));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST_F(KitFixture, ADecalFadesAfterItsLifetimeAndGoesBackToThePool) {
    GameObject& pooled = engine.CreateObject("Pool");
    auto pool = pooled.AddComponent<kit::ObjectPool>();
    GameObject& holder = engine.CreateObject("MarkHolder");
    // The fader sits on the child, but it is the holder above it that is switched off and moved
    // under the pool at the end.
    GameObject& decal = engine.CreateObject("Decal", &holder.transform());
    auto fader = decal.AddComponent<kit::DecalFader>();
    fader->lifetime = 1;
    fader->fadeTime = 0.5f;
    Frames(1);
    fader->InitializeDecal();
    // With a lifetime of 1 and a fade of 0.5 the decal is opaque at 0.9 s, partly faded at 1.2 s
    // (0.2 s into the fade) and put away by 1.7 s, past the end at 1.5 s.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    Seconds(0.3f);
    EXPECT_GT(fader->alpha, 0);
    EXPECT_LT(fader->alpha, 1);
    Seconds(0.5f);
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(holder.transform().parent(), &pooled.transform());
}

TEST_F(KitFixture, AOneShotPlaysWithItsSettingsAndGoesWhenTheClipHasPlayed) {
    audio::Register();
    auto clip = std::make_shared<audio::AudioClip>("KitBeep", 1000, std::vector<float>(500, 0.1f));  // 0.5 s
    auto o = kit::OneShotAudio::PlayClipAt(clip, {1, 0, 2}, 0.6f, 0, 2, 1, 500);
    ASSERT_TRUE(o);
    auto src = o->GetComponent<audio::AudioSource>();
    EXPECT_EQ(o->transform().position(), (Vec3{1, 0, 2}));
    EXPECT_FLOAT_EQ(src->volume, 0.6f);
    EXPECT_FLOAT_EQ(src->spatialBlend, 0);
    EXPECT_FLOAT_EQ(src->pitch, 2);
    EXPECT_FLOAT_EQ(src->minDistance, 1);
    EXPECT_FLOAT_EQ(src->maxDistance, 500);
    Seconds(0.2f);
    EXPECT_TRUE(o);
    Seconds(0.3f);  // 0.5 s at pitch 2 is 0.25 s
    // The reference itself turns false once the object is destroyed, so no lookup is needed.
    EXPECT_FALSE(o);
    EXPECT_FALSE(kit::OneShotAudio::PlayClipAt(nullptr, {}, 1, 1, 1, 1, 500));
}

TEST_F(KitFixture, AWaypointGroupIsItsChildrenInOrder) {
    GameObject& path = engine.CreateObject("Path");
    path.SetActive(false);
    // The names are out of alphabetical order on purpose: waypoint 1 must be C, the first child,
    // and not A.
    for (const char* n : {"C", "A", "B"}) engine.CreateObject(n, &path.transform());
    auto group = path.AddComponent<kit::WaypointGroup>();
    path.SetActive(true);
    ASSERT_EQ(group->wayPoints.size(), 3u);
    // Waypoints count from 1, so with three children 0 and 4 are both out of range and give an
    // empty reference.
    EXPECT_EQ(group->Waypoint(1)->gameObject().name, "C");
    EXPECT_EQ(group->Waypoint(3)->gameObject().name, "B");
    EXPECT_FALSE(group->Waypoint(0));
    EXPECT_FALSE(group->Waypoint(4));
}

// The kit finds the mission controller and the NPC registry by what they are: renamed objects still
// serve; a second registry is an error naming both, told once, and the first serves.
TEST_F(KitFixture, TheKitFindsItsSceneObjectsByWhatTheyAreNotByName) {
    LogCapture log;
    BuildBasics();
    gameManager->name = "Mission";
    npcManager->name = "Registry";
    GameObject& second = engine.CreateObject("Second registry");
    second.AddComponent<kit::NpcRegistry>();
    Frames(1);
    EXPECT_EQ(kit::MissionHooks::Find(), &Mission());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kit::NpcRegistry::Find().get(), &Registry());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "two NPC registries: 'Registry' and 'Second registry'"));

    npcManager->SetActive(false);  // the kept answer is gone: the lookup runs again
    EXPECT_EQ(kit::NpcRegistry::Find().get(), second.GetComponent<kit::NpcRegistry>().get());
    // With both registries switched off the lookup must come back empty rather than repeat its
    // last answer.
    second.SetActive(false);
    EXPECT_FALSE(kit::NpcRegistry::Find());
}

}  // namespace
