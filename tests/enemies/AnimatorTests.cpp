// The animator: parameters, transitions, states by name, freezing.
#include <cmath>

#include "EnemyTestScene.h"
#include "platform/anim/HumanoidPoser.h"

namespace enemytest {

struct AnimatorTest : EnemyFixture {
    anim::Animator& Make() {
        GameObject& o = engine.CreateObject("Figure");
        engine.CreateObject("Head", &o.transform());
        auto a = o.AddComponent<anim::Animator>();
        a->states = {
            {"idle", 2, true, false}, {"walk", 1, true, false}, {"hit", 0.5f, false, false}, {"death", 1, false, true}};
        a->transitions = {{"death", "", 0, "Dead", ""},
                          {"hit", "", 0, "", "Hit"},
                          {"idle", "AnimState", 0, "", ""},
                          {"walk", "AnimState", 1, "", ""}};
        o.AddComponent<anim::HumanoidPoser>();
        Frames(1);
        return *a;
    }
};

TEST_F(AnimatorTest, ParametersDriveStatesInGameTime) {
    auto& a = Make();
    EXPECT_EQ(a.currentState(), "idle");
    a.SetInteger("AnimState", 1);
    Frames(1);
    EXPECT_EQ(a.currentState(), "walk");
    Seconds(0.5f);
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 0.03f);
    // A trigger plays a held state to its end before a condition takes over.
    a.SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(a.currentState(), "hit");
    EXPECT_FALSE(a.IsTriggerSet("Hit"));
    Seconds(0.3f);
    EXPECT_EQ(a.currentState(), "hit");
    Seconds(0.3f);
    EXPECT_EQ(a.currentState(), "walk");
    // Nothing leaves a final state.
    a.SetBool("Dead", true);
    Frames(1);
    a.SetInteger("AnimState", 0);
    Seconds(2);
    EXPECT_EQ(a.currentState(), "death");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
}

TEST_F(AnimatorTest, AnUnknownStateIsRefusedWithAWarning) {
    auto& a = Make();
    LogCapture log;
    EXPECT_FALSE(a.Play("dance"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Figure' has no state 'dance'"));
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_TRUE(a.Play("walk"));
    EXPECT_EQ(a.currentState(), "walk");
}

TEST_F(AnimatorTest, DisablingFreezesThePoseAndAPauseHoldsIt) {
    auto& a = Make();
    a.Play("walk");
    Seconds(0.2f);
    float t = a.normalizedTime();
    a.SetEnabled(false);
    Seconds(1);
    EXPECT_EQ(a.normalizedTime(), t);
    a.SetEnabled(true);
    engine.time.Pause();
    Seconds(1);
    EXPECT_EQ(a.normalizedTime(), t);
}

// The poser keeps the rotations it wrote; a part turned by anything else is posed again next frame,
// and a held pose still follows a change of state.
static float DegreesBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::fmin(1.0f, d)) * 57.29578f;
}

TEST_F(AnimatorTest, PoserRewritesAPartTurnedBehindItsBack) {
    auto& a = Make();
    Transform& head = engine.FindPath("Figure/Head")->transform();
    a.SetInteger("AnimState", 1);
    Seconds(0.3f);  // past the cross-fade from idle
    ASSERT_EQ(a.currentState(), "walk");
    EXPECT_LT(DegreesBetween(head.localRotation, Quat::identity()), 0.01f);  // walking keeps the head level
    head.localRotation = Quat::Euler(0, 90, 0);
    Frames(1);
    EXPECT_LT(DegreesBetween(head.localRotation, Quat::identity()), 0.01f);
    a.SetTrigger("Hit");
    Seconds(0.25f);  // half of the hit: the head thrown back furthest
    EXPECT_NEAR(DegreesBetween(head.localRotation, Quat::identity()), 18, 2);
}

// A change of state cross-fades: no part jumps from one frame to the next, and the new pose is
// reached once the fade is over. A body handed a pose mid-stride starts its fall from there.
TEST_F(AnimatorTest, ChangesOfStateFadeWithoutAJump) {
    GameObject& o = engine.CreateObject("Walker");
    GameObject& legs = engine.CreateObject("Legs", &o.transform());
    GameObject& leg = engine.CreateObject("LegL", &legs.transform());
    GameObject& shin = engine.CreateObject("Shin", &leg.transform());
    auto a = o.AddComponent<anim::Animator>();
    a->states = {{"run", 0.6f, true, false}, {"aim", 2, true, false}, {"death", 0.8f, false, true}};
    a->transitions = {{"death", "", 0, "Dead", ""}, {"aim", "AnimState", 3, "", ""}};
    auto poser = o.AddComponent<anim::HumanoidPoser>();
    a->Play("run");
    Seconds(0.3f);  // half a stride: the left leg swinging through, its knee bent high
    const Quat kneeRunning = shin.transform().localRotation;
    EXPECT_GT(DegreesBetween(kneeRunning, Quat::identity()), 20);
    for (const char* next : {"aim", "death"}) {
        SCOPED_TRACE(next);
        if (std::string(next) == "aim")
            a->SetInteger("AnimState", 3);
        else
            a->SetBool("Dead", true);
        Quat last = leg.transform().localRotation, lastKnee = shin.transform().localRotation;
        float biggest = 0;
        const int fadeFrames = static_cast<int>(anim::HumanoidPoser::FadeTime(next) * 60) + 2;
        for (int f = 0; f < fadeFrames; ++f) {
            Frames(1);
            biggest = std::fmax(biggest, DegreesBetween(last, leg.transform().localRotation));
            biggest = std::fmax(biggest, DegreesBetween(lastKnee, shin.transform().localRotation));
            last = leg.transform().localRotation;
            lastKnee = shin.transform().localRotation;
        }
        EXPECT_EQ(a->currentState(), next);
        EXPECT_LT(biggest, 15) << "a part jumped";
    }
    // Posed at once without a fade, the same state gives the pose the fade was heading for.
    const Quat faded = shin.transform().localRotation;
    poser->Pose("death", a->normalizedTime());
    EXPECT_LT(DegreesBetween(faded, shin.transform().localRotation), 0.5f);
}

}  // namespace enemytest
