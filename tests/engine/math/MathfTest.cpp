/*
 * Pins down the scalar math helpers at the inputs where plausible implementations differ: halves,
 * negative values, wrap-around, equal ends and zero time steps. Most tests are independent calls
 * with worked results. The SmoothDamp tests instead share a fixture that feeds value and velocity
 * from one frame into the next, because that function's behaviour only shows over a run of calls.
 * Exact comparisons are used where a result must land on its target, near ones where rounding is
 * acceptable.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2}, {-0.5f, 0},
                          {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-0.4f, 0}, {7.0f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        // A small negative input may round to -0.0f, which still compares equal to 0.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
    // Truncating towards zero would give -2 for both calls, so the negative input separates floor
    // from a plain cast.
    EXPECT_EQ(Mathf::FloorToInt(-2.5f), -3);
    EXPECT_EQ(Mathf::CeilToInt(-2.5f), -2);
}

// The result lies in [0, length): -1 with length 3 becomes 2, where std::fmod would give -1.
TEST(Mathf, RepeatWrapsNegativeInputsIntoRange) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {{-1.0f, 3.0f, 2.0f},   {-3.0f, 3.0f, 0.0f},    {7.0f, 3.0f, 1.0f},
                          {-0.5f, 1.0f, 0.5f},   {-370.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-5f) << c.t << " in " << c.length;
    }
    // A hair below zero must not come back as length itself.
    const float r = Mathf::Repeat(-1e-8f, 1.0f);
    // In float, 1 - 1e-8 rounds to exactly 1.0, so simply adding length to the negative input
    // would break the upper bound.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
}

// The pattern repeats every 2 * length. With length 2, an input of 5 wraps to 1 and is on the way
// up, 2.5 is on the way down and gives 4 - 2.5 = 1.5, and -1 wraps to 3 and gives 1.
TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    EXPECT_NEAR(Mathf::PingPong(0.5f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(2.5f, 2.0f), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(5.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(-1.0f, 2.0f), 1.0f, 1e-6f);
}

// Results lie in (-180, 180], so an exact half turn is +180 in either direction. From 0 to 190 is
// 190 - 360 = -170.
TEST(Mathf, DeltaAngleIsShortestSignedTurnUpToPlus180) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
                          {180.0f, 0.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f},
                          {0.0f, 190.0f, -170.0f}, {720.0f, 30.0f, 30.0f},  {-45.0f, 45.0f, 90.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, AngleHelpersGoTheShortWayRound) {
    // LerpAngle does not wrap its result: 350 plus half of the 20 degree turn is 360, not 0. In
    // the next call t is clamped to 1, giving 10 - 20 = -10.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // Once the target is within reach it is returned as given, 10 rather than the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -0.5f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
}

TEST(Mathf, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_NEAR(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f, 1e-6f);
    // Reversed ends work too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_NEAR(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f, 1e-6f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 5.0f), 0.0f);
    // Equal ends would divide zero by zero, so 0 is the defined answer.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Mathf, MoveTowardsStopsExactlyOnTarget) {
    float value = 0.0f;
    // Three steps reach about 0.9. The fourth would go to 1.2, so it must return the target
    // itself, which is why the check after it is exact.
    for (int i = 0; i < 3; ++i) {
        value = Mathf::MoveTowards(value, 1.0f, 0.3f);
        EXPECT_LT(value, 1.0f);
    }
    value = Mathf::MoveTowards(value, 1.0f, 0.3f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 1.0f, 0.3f), 1.0f);
    EXPECT_NEAR(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f, 1e-7f);
}

TEST(Mathf, SmoothStepEasesAndClamps) {
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f);
    // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(Mathf::SmoothStep(10.0f, 20.0f, 0.75f), 18.4375f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 2.0f), 1.0f);
}

TEST(Mathf, SmallPredicates) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // A purely relative tolerance shrinks to almost nothing around zero, so this needs an absolute
    // floor.
    EXPECT_TRUE(Mathf::Approximately(1e-7f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    // Zero needs its own check, as the usual n & (n - 1) test would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
}

class SmoothDampTest : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // Runs the spring for `steps` frames and returns the fastest speed seen.
    float Run(int steps, float maxSpeed = Mathf::Infinity) {
        float fastest = 0.0f;
        for (int i = 0; i < steps; ++i) {
            const float next = Mathf::SmoothDamp(value, target, velocity, 0.3f, maxSpeed, kDt);
            // Speed is taken from the distance actually moved, not from the velocity variable, so
            // the cap is tested on visible motion.
            fastest = Mathf::Max(fastest, Mathf::Abs(next - value) / kDt);
            // The value may only climb towards the target, so tests using Run must start at or
            // below it.
            if (next > target || next < value) {
                ADD_FAILURE() << "frame " << i << " went from " << value << " to " << next;
                return fastest;
            }
            value = next;
        }
        return fastest;
    }

    float value = 0.0f;
    float target = 10.0f;
    // SmoothDamp updates this by reference and reads it again on the next frame; tests set it
    // beforehand to start with a given speed.
    float velocity = 0.0f;
};

TEST_F(SmoothDampTest, ConvergesWithoutOvershoot) {
    Run(300);
    EXPECT_NEAR(value, target, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST_F(SmoothDampTest, FastApproachSnapsOntoTargetInsteadOfPassingIt) {
    // 100 lands exactly on the target one frame, 200 would pass it.
    for (float start : {100.0f, 200.0f}) {
        SCOPED_TRACE(start);
        // Both starts share one fixture object, so the state left by the first run has to be
        // cleared.
        value = 0.0f;
        velocity = start;
        Run(60);
        EXPECT_EQ(value, target);
        EXPECT_EQ(velocity, 0.0f);
    }
}

TEST_F(SmoothDampTest, RespectsMaxSpeed) {
    target = 1000.0f;
    // Ten seconds at 5 units per second cover at most about 50 of the 1000 units, so the target
    // stays far away and the cap stays in force.
    const float fastest = Run(600, 5.0f);
    EXPECT_LE(fastest, 5.0f * 1.001f);
    EXPECT_GT(fastest, 0.9f * 5.0f);  // the cap limits speed; it must not stall the follow
}

TEST_F(SmoothDampTest, ZeroDeltaTimeChangesNothing) {
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 0.0f), value);
    EXPECT_EQ(velocity, 3.0f);
    value = target;
    EXPECT_EQ(Mathf::SmoothDamp(value, target, velocity, 0.3f, 0.0f), target);
    EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
