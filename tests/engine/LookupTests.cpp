// Type look-ups through the engine's component index, the passes that skip classes without a hook,
// and world poses worked out from cached parents: each must answer exactly as a walk of the scene
// and a fresh matrix product would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "TestComponents.h"
#include "tests/common/FrameStepping.h"

using namespace engine;
using namespace enginetest;

namespace lookuptest {

struct LookupFixture : testsupport::EngineFixture {};

struct LkBase : Component {
    LS_COMPONENT(LkBase)
};
struct LkFirst : LkBase {
    LS_COMPONENT(LkFirst)
};
struct LkSecond : LkBase {
    LS_COMPONENT(LkSecond)
};
struct LkThird : LkBase {
    LS_COMPONENT(LkThird)
};
struct LkPlain : Component {
    LS_COMPONENT(LkPlain)
};

// "Object/Type" for each handle, in the order given.
template <class T>
std::vector<std::string> Names(const std::vector<Ref<T>>& list) {
    std::vector<std::string> out;
    for (auto& r : list) out.push_back(r->gameObject().name + "/" + r->typeName());
    return out;
}
template <class T>
std::string Name(const Ref<T>& r) {
    return r ? r->gameObject().name + "/" + r->typeName() : "none";
}

TEST_F(LookupFixture, TypeLookupsAnswerInSceneOrderWithActivityTemplatesAndDestroys) {
    GameObject& r1 = engine.CreateObject("R1");
    GameObject& c1 = engine.CreateObject("C1", &r1.transform());
    GameObject& c2 = engine.CreateObject("C2", &r1.transform());
    GameObject& r2 = engine.CreateObject("R2");
    // Added out of scene order, so the index's own order cannot pass for the scene's.
    r2.AddComponent<LkSecond>();
    c2.AddComponent<LkFirst>();
    c1.AddComponent<LkSecond>();
    c1.AddComponent<LkPlain>();
    c1.AddComponent<LkFirst>();
    GameObject& tpl = engine.CreateTemplate("Tpl");
    tpl.AddComponent<LkFirst>();
    Frames(1);

    using V = std::vector<std::string>;
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkBase>()), (V{"C1/LkSecond", "C1/LkFirst", "C2/LkFirst", "R2/LkSecond"}));
    EXPECT_EQ(Name(engine.FindObjectOfType<LkBase>()), "C1/LkSecond");
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkFirst>(true)), (V{"C1/LkFirst", "C2/LkFirst"}));  // never the template
    // Per-object look-ups: a class asked about and refused once is still found where it is.
    EXPECT_FALSE(r2.GetComponent<LkFirst>());
    EXPECT_EQ(Name(c2.GetComponent<LkFirst>()), "C2/LkFirst");
    EXPECT_EQ(Names(c1.GetComponents<LkBase>()), (V{"C1/LkSecond", "C1/LkFirst"}));
    EXPECT_FALSE(r2.GetComponent<LkPlain>());

    // Reordering and reparenting change the answer; a move to where it already is changes nothing.
    c1.transform().SetSiblingIndex(0);
    EXPECT_EQ(Name(engine.FindObjectOfType<LkBase>()), "C1/LkSecond");
    c2.transform().SetSiblingIndex(0);
    EXPECT_EQ(Name(engine.FindObjectOfType<LkBase>()), "C2/LkFirst");
    r2.transform().SetParent(&c2.transform());
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkBase>()), (V{"C2/LkFirst", "R2/LkSecond", "C1/LkSecond", "C1/LkFirst"}));

    // An inactive subtree is skipped unless asked for.
    c2.SetActive(false);
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkBase>()), (V{"C1/LkSecond", "C1/LkFirst"}));
    EXPECT_EQ(Name(engine.FindObjectOfType<LkSecond>(true)), "R2/LkSecond");
    c2.SetActive(true);

    // A destroyed component or object is still found until the end of its frame, not after.
    engine.Destroy(*c1.GetComponent<LkSecond>());
    engine.Destroy(c2);
    EXPECT_EQ(engine.FindObjectsOfType<LkBase>().size(), 4u);
    Frames(1);
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkBase>(true)), (V{"C1/LkFirst"}));

    // A copy of the template joins the scene; so does a class first seen after the question.
    engine.Instantiate(tpl);
    engine.CreateObject("Late").AddComponent<LkThird>();
    EXPECT_EQ(Names(engine.FindObjectsOfType<LkBase>()), (V{"C1/LkFirst", "Tpl(Clone)/LkFirst", "Late/LkThird"}));
    // A class asked about for the first time while one kind has none alive (every LkSecond is
    // gone): that kind is answered once it has one again.
    const std::size_t all = engine.FindObjectsOfType<Component>(true).size();
    engine.CreateObject("Again").AddComponent<LkSecond>();
    EXPECT_EQ(engine.FindObjectsOfType<Component>(true).size(), all + 1);
    EXPECT_EQ(Name(engine.FindObjectOfType<LkSecond>()), "Again/LkSecond");
}

struct LkCounter : Component {
    LS_COMPONENT(LkCounter)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
struct LkInherits : LkCounter {
    LS_COMPONENT(LkInherits)
};
struct LkLateOnly : Component {
    LS_COMPONENT(LkLateOnly)
public:
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

TEST_F(LookupFixture, PassesReachEveryClassWithTheHookAndOnlyThose) {
    const TypeInfo& plain = TypeRegistry::Get().Add<LkPlain>();
    const TypeInfo& inherits = TypeRegistry::Get().Add<LkInherits>();
    const TypeInfo& late = TypeRegistry::Get().Add<LkLateOnly>();
    EXPECT_FALSE(plain.hasUpdate || plain.hasLateUpdate);
    EXPECT_TRUE(inherits.hasUpdate);
    EXPECT_FALSE(inherits.hasLateUpdate);
    EXPECT_FALSE(late.hasUpdate);
    EXPECT_TRUE(late.hasLateUpdate);

    GameObject& o = engine.CreateObject("O");
    o.AddComponent<LkPlain>();
    auto inh = o.AddComponent<LkInherits>();
    auto lo = o.AddComponent<LkLateOnly>();
    Frames(3);
    EXPECT_EQ(inh->updates, 3);
    EXPECT_EQ(lo->lates, 3);
    lo->enabled = false;
    Frames(2);
    EXPECT_EQ(lo->lates, 3);
}

// The world pose as the engine computed it before it kept anything: the whole chain, every time.
Mat4 FreshMatrix(const Transform& t) {
    Mat4 local = Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}
Quat FreshRotation(const Transform& t) {
    return t.parent() ? (FreshRotation(*t.parent()) * t.localRotation).normalized() : t.localRotation;
}
template <class T>
bool IdenticalBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(LookupFixture, WorldPoseFollowsEveryChangeUpTheChainToTheBit) {
    GameObject& top = engine.CreateObject("Top");
    GameObject& mid = engine.CreateObject("Mid", &top.transform());
    GameObject& leaf = engine.CreateObject("Leaf", &mid.transform());
    GameObject& other = engine.CreateObject("Other");
    Transform& t = leaf.transform();
    t.localPosition = {0.3f, 1.7f, -2.1f};
    mid.transform().localPosition = {5, 0, 1};
    mid.transform().localRotation = Quat::Euler(10, 20, 30);
    other.transform().localPosition = {-4, 2, 9};
    other.transform().localScale = {2, 2, 2};
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        {"read twice", [] {}},
        {"grandparent moves",
         [&] {
             top.transform().localPosition = {1, 2, 3};
         }},
        {"grandparent turns", [&] { top.transform().localRotation = Quat::Euler(0, 45, 0); }},
        {"parent scales",
         [&] {
             mid.transform().localScale = {1, 3, 0.5f};
         }},
        {"leaf turns itself", [&] { t.localRotation = Quat::Euler(-30, 0, 12); }},
        {"leaf placed in the world",
         [&] {
             t.SetPosition({7, 7, 7});
         }},
        {"parent placed in the world",
         [&] {
             mid.transform().SetPosition({-1, 0, 4});
         }},
        {"leaf moves to another parent", [&] { t.SetParent(&other.transform()); }},
        {"old parent moves (no effect)",
         [&] {
             mid.transform().localPosition = {100, 0, 0};
         }},
        {"new parent turns",
         [&] {
             other.transform().Rotate(Vec3{0, 90, 0});
         }},
        {"leaf becomes a root", [&] { t.SetParent(nullptr); }},
        {"back under the chain", [&] { t.SetParent(&mid.transform(), false); }},
        {"negative zero",
         [&] {
             top.transform().localPosition = {-0.0f, 0, 0};
         }},
        {"not a number",
         [&] {
             top.transform().localPosition = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
         }},
    };
    for (const Edit& e : edits) {
        const std::uint64_t stampBefore = t.poseStamp();
        const Mat4 before = FreshMatrix(t);
        e.apply();
        Mat4 m = FreshMatrix(t);
        // Whoever skips work while the stamp holds must never miss a change.
        if (!IdenticalBits(m, before)) {
            EXPECT_NE(t.poseStamp(), stampBefore) << e.what;
        }
        EXPECT_TRUE(IdenticalBits(t.localToWorldMatrix(), m)) << e.what;
        EXPECT_TRUE(IdenticalBits(
            t.position(), t.parent() ? FreshMatrix(*t.parent()).MultiplyPoint(t.localPosition) : t.localPosition))
            << e.what;
        EXPECT_TRUE(IdenticalBits(t.rotation(), FreshRotation(t))) << e.what;
        Vec3 p;
        Quat q;
        t.GetPositionAndRotation(p, q);
        EXPECT_TRUE(IdenticalBits(p, t.position()) && IdenticalBits(q, t.rotation())) << e.what;
        EXPECT_TRUE(IdenticalBits(t.worldToLocalMatrix(), m.inverse())) << e.what;
    }
}

}  // namespace lookuptest
