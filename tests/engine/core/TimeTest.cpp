/*
 * Checks the world's clocks, its fixed steps and the random ranges against exact figures.
 * Simulated frames last 1/60 s unless a test moves the clock, so 60 frames make one real second
 * whatever the time scale.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace {
struct FixedCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST(TimeTest, ClocksAndFixedStepsFollowTheTimeScale) {
    struct Case {
        float scale;
        double gameSeconds;
        int fixedSteps;
    };
    // Fixed steps are 0.02 s of game time: 1 s gives 50, half speed gives 25, and a stopped clock
    // gives none.
    for (Case c : {Case{1, 1, 50}, Case{0.5f, 0.5, 25}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.scale);
        World w;
        auto* counter = w.CreateGameObject("c")->AddComponent<FixedCounter>();
        w.time().SetTimeScale(c.scale);
        w.RunFrames(60);
        EXPECT_NEAR(w.time().time(), c.gameSeconds, 1e-9);
        EXPECT_DOUBLE_EQ(w.time().realtimeSinceStartup(), 1.0);
        EXPECT_NEAR(w.time().unscaledTime(), 1.0, 1e-6);
        EXPECT_EQ(counter->steps, c.fixedSteps);
        EXPECT_EQ(w.time().frameCount(), 60);
    }
}

TEST(TimeTest, LongFramesAreCutAndDeltaTimeInsideFixedStepIsTheStep) {
    World w;
    struct Probe : Component {
        float fixedDt = 0;
        void FixedUpdate() override { fixedDt = time().deltaTime(); }
    };
    auto* probe = w.CreateGameObject("p")->AddComponent<Probe>();
    // The step adds its own 1/60 s to these 5 s. Real time keeps the whole amount, while both
    // frame deltas are cut to 1/3 s.
    w.simulatedClock()->Advance(5.0);  // a five-second hitch
    w.Step();
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(w.time().deltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(w.time().realtimeSinceStartup(), 5.0 + 1.0 / 60, 1e-9);
    // Inside FixedUpdate deltaTime is the fixed step, not the 1/3 s of the frame around it.
    EXPECT_FLOAT_EQ(probe->fixedDt, 0.02f);
}

TEST(TimeTest, BadTimeScaleIsRefusedAndLogged) {
    World w;
    LogCapture log;
    w.time().SetTimeScale(-1);
    // The old scale stays in force.
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(RandomTest, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
    Random r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        sawMin |= v == 0;
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(7, 2), 7);
    for (int i = 0; i < 2000; ++i) {
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Equal seeds must give equal sequences.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
