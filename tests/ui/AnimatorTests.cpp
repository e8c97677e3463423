/*
 * Plays UI animations on a panel in steps of a tenth of a second and compares position, scale and
 * alpha with values worked out by hand. The fixture gives the animator four named states; tests
 * start them with Play, CrossFade or a trigger, let frames pass and read the pose back from the
 * transform and the group. The helper's tweens are linear, so half the time means half the way.
 * The last test builds animators from scene JSON instead and checks that saved states load back
 * unchanged.
 */
#include "UiFixture.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"

using namespace uitest;
using namespace engine;

namespace {

// Panel with a group for its alpha and an animator for its states. The three pointers are borrowed
// from objects that belong to the engine.
class AnimatorTest : public UiTest {
protected:
    AnimatorTest() {
        panel = &Box("TargetPanel", 0, 0, 300, 100);
        group = panel->AddComponent<ui::UIGroup>().get();
        anim = panel->AddComponent<ui::UIAnimator>().get();
        // The two panel moves and "Close" have no start value, so they begin at whatever pose the
        // panel has. "Open" names its start values and looks the same each time it is played.
        anim->states = {
            State("openTargetPanel", {Tween(ui::TweenProperty::Position, {200, 50, 0}, 1.0f)}),
            State("closeTargetPanel", {Tween(ui::TweenProperty::Position, {-200, 50, 0}, 1.0f)}),
            State("Open", {Tween(ui::TweenProperty::Scale, {1, 1, 1}, 0.5f, Vec3{0, 0, 1}),
                           Tween(ui::TweenProperty::Alpha, {1, 0, 0}, 0.5f, Vec3{0, 0, 0})}),
            State("Close", {Tween(ui::TweenProperty::Alpha, {0, 0, 0}, 0.5f)}),
        };
        Frame();  // starts the animator
    }
    // A separate flag marks that a start value was given, since zero is a valid start, as in the
    // fade from alpha 0.
    static ui::UITween Tween(ui::TweenProperty p, Vec3 to, float duration, std::optional<Vec3> from = {}) {
        ui::UITween t;
        t.property = p;
        t.to = to;
        t.duration = duration;
        t.ease = ui::Ease::Linear;
        if (from) {
            t.hasFrom = true;
            t.from = *from;
        }
        return t;
    }
    static ui::UIAnimState State(std::string name, std::vector<ui::UITween> tweens) {
        ui::UIAnimState s;
        s.name = std::move(name);
        s.tweens = std::move(tweens);
        return s;
    }
    void Run(float seconds) {
        // Rounds to whole frames, so a product that lands just under an integer does not lose one.
        // Run(0.6f) is six frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) e.Frame(0.1f);
    }
    Vec3 pos() const { return panel->transform().localPosition; }

    GameObject* panel;
    ui::UIGroup* group;
    ui::UIAnimator* anim;
};

TEST_F(AnimatorTest, StatesFinishWhileTheGameIsPaused) {
    e.time.Pause();
    const float gameTime = e.time.time();
    EXPECT_TRUE(anim->Play("Open"));
    EXPECT_FLOAT_EQ(group->alpha, 0);  // "from" is taken at once
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0);
    Run(0.2f);
    // 0.2 of 0.5 seconds is 0.4 of the way from 0 to 1.
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying());
    // 0.6 seconds in total, past the 0.5 the state lasts: the values stop at their targets, and
    // the finished state stays the current one.
    Run(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(panel->transform().localScale, Vec3::one());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_FLOAT_EQ(e.time.time(), gameTime);  // game time never moved
    // On game time instead, a paused game holds the animation.
    anim->useUnscaledTime = false;
    // "Close" fades from the present alpha of 1. A second of paused frames leaves it there; the
    // second after Resume is enough for the whole fade.
    anim->Play("Close");
    Run(1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    e.time.Resume();
    Run(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePoseAtTheCall) {
    anim->Play("openTargetPanel");
    Run(1);
    EXPECT_EQ(pos(), (Vec3{200, 50, 0}));
    EXPECT_TRUE(anim->CrossFade("closeTargetPanel", 0.5f));
    EXPECT_TRUE(anim->isInTransition());
    Run(0.5f);
    // Halfway through the state (from 200 to -200: 0) and at the end of the fade.
    EXPECT_NEAR(pos().x, 0, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(pos().x, -200, 1e-3f);
    // The fade ended after 0.5 seconds, while the state's own tween ran on to a full second.
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_EQ(anim->currentState(), "closeTargetPanel");
    // A fade longer than the state: still blending when the state's own tween is done.
    anim->CrossFade("openTargetPanel", 2.0f);
    Run(1);
    // After one second the state's tween has reached 200, but the two-second fade is only half
    // done. Half of the way from the held pose of -200 to 200 is 0.
    EXPECT_NEAR(pos().x, -200 + (200 - -200) * 0.5f, 1e-3f);
    // The animator counts as playing until the fade is done as well, not just the tween.
    EXPECT_TRUE(anim->isPlaying());
    Run(1);
    EXPECT_NEAR(pos().x, 200, 1e-3f);
}

TEST_F(AnimatorTest, TriggersTakeTheirTransitionAtTheNextUpdate) {
    // Both rows answer to the same trigger. The first holds only while "Open" is current; the
    // second is not tied to a state, so it is the one left once "Close" is current.
    anim->transitions = {{"Hide", "Open", "Close", 0}, {"Hide", "", "closeTargetPanel", 0}};
    anim->Play("Open");
    anim->SetTrigger("Hide");
    // SetTrigger only records the request; the state changes when the animator next updates.
    EXPECT_EQ(anim->currentState(), "Open");
    Frame();
    EXPECT_EQ(anim->currentState(), "Close");  // the transition from "Open" comes first
    anim->SetTrigger("Hide");
    Frame();
    EXPECT_EQ(anim->currentState(), "closeTargetPanel");  // then the one from any state
    anim->SetTrigger("Unused");
    Frame();
    EXPECT_EQ(anim->currentState(), "closeTargetPanel");
    // A trigger that no transition takes is kept, not dropped, so it can fire much later, as soon
    // as a matching row appears.
    anim->transitions.push_back({"Unused", "", "Open", 0});
    Frame();
    EXPECT_EQ(anim->currentState(), "Open");  // the trigger waited
}

TEST_F(AnimatorTest, UnknownStateIsAnErrorAndChangesNothing) {
    anim->Play("openTargetPanel");
    Run(0.5f);
    Vec3 before = pos();
    LogCapture log;
    // The name is checked before anything is touched, so the running state goes on from the same
    // pose. No frame passes in between, which lets the positions be compared exactly.
    EXPECT_FALSE(anim->CrossFade("Wobble", 0.2f));
    EXPECT_TRUE(log.Has(LogLevel::Error, "UIAnimator on 'Canvas/TargetPanel': no state 'Wobble'"));
    EXPECT_EQ(anim->currentState(), "openTargetPanel");
    EXPECT_EQ(pos(), before);
}

TEST_F(AnimatorTest, LoopsPingPongAndChainedStates) {
    ui::UIAnimState pulse = State("Pulse", {Tween(ui::TweenProperty::Scale, {2, 2, 1}, 1.0f, Vec3{1, 1, 1})});
    pulse.wrap = ui::WrapMode::PingPong;
    ui::UIAnimState flash = State("Flash", {Tween(ui::TweenProperty::Alpha, {0, 0, 0}, 0.5f, Vec3{1, 0, 0})});
    flash.next = "Pulse";
    anim->states.push_back(pulse);
    anim->states.push_back(flash);
    anim->Play("Pulse");
    // Scale goes from 1 to 2 in the first second and back in the next, so at 1.5 seconds it is 2 -
    // 0.5 = 1.5.
    Run(1.5f);
    EXPECT_NEAR(panel->transform().localScale.x, 1.5f, 1e-3f);  // on the way back
    EXPECT_TRUE(anim->isPlaying());
    anim->Play("Flash");
    // "Flash" lasts 0.5 seconds, so by 0.6 its follower has taken over without another call to
    // Play.
    Run(0.6f);
    EXPECT_EQ(anim->currentState(), "Pulse");
}

TEST(UiAnimatorScene, StatesAndTweensReadFromASceneFile) {
    // The component types must be registered before the scene is built, because the file refers to
    // them by name.
    ui::Register();
    Engine e;
    json scene = json::parse(R"({ "scene": "T", "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Notice", "components": [ { "type": "Image" }, { "type": "UIAnimator", "fields": {
            "defaultState": "Open",
            "states": [
              { "name": "Open", "tweens": [ { "property": "alpha", "from": 0, "to": 1, "duration": 1, "ease": "linear" } ] },
              { "name": "Close", "wrap": "Once", "tweens": [ { "property": "position", "to": [5, 6] } ] } ] } } ] },
        { "name": "Broken", "components": [ { "type": "UIAnimator", "fields": {
            "states": [ { "name": "X", "tweens": [ { "property": "spin", "to": 1 } ] } ] } } ] },
        { "name": "Broken2", "components": [ { "type": "UIAnimator", "fields": {
            "states": [ { "name": "X", "tweens": [ { "property": "alpha", "to": 1, "duration": -2 } ] } ] } } ] }
      ] } ] })");
    LogCapture log;
    // The builder holds the JSON by reference, so the JSON has to stay alive until the load below
    // has run.
    e.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(e, "T"));
    // Each faulty animator logs its own error, yet the load succeeds and the sound one beside them
    // works.
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "unknown value \"spin\""));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "duration must be a number of seconds >= 0"));
    auto notice = e.FindPath("Canvas/Notice");
    auto anim = notice->GetComponent<ui::UIAnimator>();
    ASSERT_EQ(anim->states.size(), 2u);
    EXPECT_EQ(anim->currentState(), "Open");  // the default state plays on activation
    for (int i = 0; i < 5; ++i) e.Frame(0.1f);
    // Half of a one-second linear fade. "Notice" has no group, so the alpha lands in the image's
    // colour.
    EXPECT_NEAR(notice->GetComponent<ui::Image>()->color.a, 0.5f, 1e-3f);
    // What a dump shows reads back to the same states.
    json saved = SaveFields(*anim);
    // Two numbers were given for the position, and two are written back, without a third for
    // depth.
    EXPECT_EQ(saved["states"][1]["tweens"][0]["to"], json::array({5, 6}));
    auto copy = e.CreateObject("Copy").AddComponent<ui::UIAnimator>();
    LoadContext ctx;
    LoadField(*copy, "states", saved["states"], ctx);
    // Dump is compared with dump, so whatever SaveFields writes for states must also be valid
    // input for LoadField.
    EXPECT_EQ(SaveFields(*copy)["states"], saved["states"]);
}

}  // namespace
