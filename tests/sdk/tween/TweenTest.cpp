/*
 * Steps a world frame by frame and checks how far a position tween has got at chosen moments.
 * Every test builds its tween with Gate, and some then change its fields directly. Frames convert
 * to progress at 60 to the second, so the half-second delay takes 30 frames and the one-second
 * slide another 60. The tween starts playing without being asked, so Restart is needed only where
 * play must begin anew.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "sdk/tween/TweenAnimation.h"

namespace {
TweenAnimation* Gate(World& w, Ease ease = Ease::Linear) {
    return w.CreateGameObject("gate")->AddComponentWith<TweenAnimation>([&](TweenAnimation& t) {
        t.property = TweenProperty::LocalPosition;
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.duration = 1;
        t.delay = 0.5f;
        t.ease = ease;
    });
}
}  // namespace

TEST(TweenTest, DelayThenDurationThenCompleteOnce) {
    World w;
    auto* t = Gate(w);
    int done = 0;
    t->onComplete = [&] { ++done; };
    // Standing at -5 rather than at `from` shows that the delay leaves the object where it was. By
    // frame 60 the delay has used 0.5 s and the slide is half done, so x is 5.
    t->transform().SetLocalPosition({-5, 0, 0});
    w.RunFrames(29);  // the delay: nothing moves
    EXPECT_EQ(t->transform().localPosition(), (Vector3{-5, 0, 0}));
    w.RunFrames(31);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(t->isPlaying());
    w.RunFrames(30);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->transform().localPosition(), (Vector3{10, 0, 0}));
    // Running on past the end would expose a second call of onComplete.
    w.RunFrames(30);
    EXPECT_EQ(done, 1);
}

TEST(TweenTest, FrozenAtTimeScaleZeroUnlessIgnoringIt) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        World w;
        w.time().SetTimeScale(0);
        auto* t = Gate(w);
        t->ignoreTimeScale = ignore;
        w.RunFrames(90);
        EXPECT_EQ(t->isPlaying(), !ignore);
        EXPECT_NEAR(t->transform().localPosition().x, ignore ? 10.0f : 0.0f, 1e-3f);
    }
}

TEST(TweenTest, EasesShapeTheMiddleAndKeepTheEnds) {
    struct Case {
        Ease ease;
        float mid;
    };
    // Frame 60 is the middle of the slide: InQuad gives 0.5 * 0.5 = 0.25, so x is 2.5, and OutQuad
    // mirrors it at 7.5.
    for (Case c : {Case{Ease::Linear, 5}, Case{Ease::InQuad, 2.5f}, Case{Ease::OutQuad, 7.5f},
                   Case{Ease::OutBack, 10 * Evaluate(Ease::OutBack, 0.5f)}}) {
        World w;
        auto* t = Gate(w, c.ease);
        w.RunFrames(60);
        EXPECT_NEAR(t->transform().localPosition().x, c.mid, 1e-3f);
        w.RunFrames(30);
        EXPECT_NEAR(t->transform().localPosition().x, 10.0f, 1e-4f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "OutBack overshoots";
}

TEST(TweenTest, RewindRestartAndBackwards) {
    World w;
    auto* t = Gate(w);
    w.RunFrames(90);
    // Played back from the end, the tween is halfway after 30 frames, so no delay is waited out
    // first. Restart further down does wait again: it needs 60 frames to reach the same 5.
    t->PlayBackwards();
    w.RunFrames(30);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
    t->Rewind();
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->transform().localPosition(), Vector3::zero);
    w.RunFrames(60);
    EXPECT_EQ(t->transform().localPosition(), Vector3::zero) << "rewound tweens wait to be played";
    t->Restart();
    w.RunFrames(60);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
    t->Pause();
    w.RunFrames(60);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
}

TEST(TweenTest, YoyoLoopsGoBackAndForth) {
    World w;
    auto* t = Gate(w);
    t->delay = 0;
    // Each direction counts as one loop, so two loops are one trip out and one back, ending at
    // `from` after 120 frames.
    t->loops = 2;
    t->loopType = LoopType::Yoyo;
    t->Restart();
    w.RunFrames(60);
    EXPECT_NEAR(t->transform().localPosition().x, 10.0f, 1e-3f);
    w.RunFrames(30);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
    w.RunFrames(30);
    EXPECT_NEAR(t->transform().localPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(t->isPlaying());
}

TEST(TweenTest, RewoundTweenPlaysAgainWhenEnabledButAFinishedOneStays) {
    World w;
    auto* t = Gate(w);
    t->delay = 0;
    w.RunFrames(60);
    ASSERT_FALSE(t->isPlaying());
    t->SetEnabled(false);
    t->SetEnabled(true);
    EXPECT_FALSE(t->isPlaying()) << "finished: enabling again does not replay";
    t->SetEnabled(false);
    // Rewinding clears the finished state, which is what lets the next enable start play.
    t->Rewind();
    t->SetEnabled(true);
    EXPECT_TRUE(t->isPlaying());
    w.RunFrames(30);
    EXPECT_NEAR(t->transform().localPosition().x, 5.0f, 1e-3f);
}
