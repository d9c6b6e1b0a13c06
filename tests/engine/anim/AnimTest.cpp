/*
 * Plays clips, animator states and particle systems on a World's game time and checks what each
 * reports after a set number of frames. A test adds a component to an object, steps the World and
 * reads the state back, so the results hang on frame counts and not on the machine's clock. The
 * counts rest on the default frame of 1/60 s: 59 frames leave a 1 s clip running and the 60th ends
 * it. Curves are plain values and are evaluated without a World.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Core.h"

TEST(AnimationTest, NonLoopingClipPlaysForItsLengthOnGameTime) {
    World w;
    auto* anim = w.CreateGameObject("cam")->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>(AnimationClip{"CamMove", 1.0f, false, {}});
    int ends = 0;
    // The event sits exactly at the clip's length, so it must still be raised on the frame that
    // ends the clip.
    clip->events.push_back({1.0f, "EndTrigger", [&] { ++ends; }});
    anim->SetDefaultClip(clip);
    ASSERT_TRUE(anim->Play());
    w.RunFrames(59);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(ends, 0);
    w.time().SetTimeScale(0);  // frozen: a paused game holds the clip
    w.RunFrames(120);
    EXPECT_TRUE(anim->isPlaying());
    w.time().SetTimeScale(1);
    // The 120 frozen frames added nothing, so this is the 60th frame that counts.
    w.Step();
    EXPECT_FALSE(anim->isPlaying()) << "ends on the frame its length is reached";
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ((*anim)["CamMove"]->length, 1.0f);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST(AnimationTest, PlaysAutomaticallyWhenEnabledAndLoopsRaiseEventsEachPass) {
    World w;
    auto* go = w.CreateGameObject("tray");
    go->SetActive(false);
    auto clip = std::make_shared<AnimationClip>(AnimationClip{"Spin", 0.5f, true, {}});
    int hits = 0;
    clip->events.push_back({0.25f, "Tick", [&] { ++hits; }});
    // The clip is assigned while the object is inactive, because activation alone starts it; Play
    // is not called here.
    auto* anim = go->AddComponentWith<Animation>([&](Animation& a) { a.clip = clip; });
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    w.RunFor(2.0);
    EXPECT_TRUE(anim->isPlaying()) << "looping clips do not end";
    // Passes of 0.5 s raise the event at 0.25, 0.75, 1.25 and 1.75 s, which makes four in 2 s.
    EXPECT_EQ(hits, 4);
    go->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimatorTest, ParametersAreMadeOnFirstSetAndResetByAControllerSwap) {
    World w;
    LogCapture log;
    auto* a = w.CreateGameObject("valve")->AddComponent<Animator>();
    a->SetBool("Open", true);
    a->SetInteger("val", 1);
    a->SetFloat("Anim", 3);
    a->SetTrigger("Go");
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_EQ(a->GetInteger("val"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("Anim"), 3);
    // A trigger reads as a bool and stays set until it is reset.
    EXPECT_TRUE(a->GetBool("Go"));
    a->ResetTrigger("Go");
    EXPECT_FALSE(a->GetBool("Go"));
    EXPECT_FALSE(a->GetBool("Never"));
    EXPECT_TRUE(log.Lines().empty()) << "undeclared parameters are quiet";

    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "Dummy";
    ctrl->states = {{"Idle", 1, true}, {"Back", 2, false}};
    ctrl->parameters = {{"Open", AnimatorParameterType::Bool, 0, 0, false}, {"walk", AnimatorParameterType::Bool, 0, 0, true}};
    // The swap replaces the whole set: "Open" falls back to its declared false, "walk" takes its
    // declared true, and "val", which the controller does not declare, is gone.
    a->SetRuntimeAnimatorController(ctrl);
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_TRUE(a->GetBool("walk"));
    EXPECT_FALSE(a->HasParameter("val"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->Play("Back");
    EXPECT_EQ(a->currentStateName(), "Back");
    a->Play("Nowhere");
    EXPECT_EQ(a->currentStateName(), "Back");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'valve': controller 'Dummy' has no state 'Nowhere'"));

    // 30 frames are 0.5 s, and the state's time is given in seconds, not as a share of its length.
    w.RunFrames(30);
    const float t = a->currentStateTime();
    EXPECT_NEAR(t, 0.5f, 1e-4f);
    a->SetEnabled(false);  // a disabled animator freezes its pose
    w.RunFrames(30);
    EXPECT_FLOAT_EQ(a->currentStateTime(), t);
}

TEST(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
    World w;
    auto* ps = w.CreateGameObject("nos")->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 1;
        p.rateOverTime = 30;
        p.startLifetime = 0.5f;
    });
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    w.RunFrames(59);
    EXPECT_TRUE(ps->isPlaying());
    w.Step();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()) << "particles already out live on";
    // At 30 a second, only those born in the last 0.5 s are still alive, so 15; the margin of one
    // covers a birth on a frame's edge.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    w.RunFor(0.6);
    EXPECT_FALSE(ps->isAlive());

    ps->Play();
    w.RunFrames(6);
    ps->Pause();
    const int n = ps->particleCount();
    // These frames last a full particle lifetime, so an unchanged count shows that a pause stops
    // deaths as well as births.
    w.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_TRUE(ps->isPaused());
    ps->Stop(true, true);
    EXPECT_TRUE(ps->isStopped());
}

TEST(AnimationCurveTest, EvaluatesBetweenAndHoldsOutsideItsKeys) {
    const AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 10);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // An ease starts flat, so early on it lies below the straight line, and it meets the line
    // again at the midpoint.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}
