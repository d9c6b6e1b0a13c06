/*
 * Drives Input the way a platform layer would and checks what game code reads back. Setters only
 * record a change; World::Step samples it, and the getters then report the state of that frame, so
 * the tests alternate feeding, stepping and reading. Down and Up flags, mouse deltas and touch
 * phases describe one frame, while held buttons and set axes persist. Reset is the exception to
 * the rhythm, as it takes effect without a step.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace {
// The world is declared first because input is a reference obtained from it during construction.
// Each test gets a new fixture, so no key or axis state carries over.
struct InputFixture : ::testing::Test {
    World world;
    Input& input = world.Service<Input>();
};
}  // namespace

TEST_F(InputFixture, DownAndUpFlagsLastExactlyOneFrame) {
    input.SetButton("Filling", true);
    input.SetKey(Key::Space, true);
    EXPECT_FALSE(input.GetButton("Filling")) << "changes wait for the next sample";
    world.Step();
    EXPECT_TRUE(input.GetButton("Filling"));
    EXPECT_TRUE(input.GetButtonDown("Filling"));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetButtonDown("Jump")) << "Jump follows Space";
    world.Step();
    EXPECT_TRUE(input.GetButton("Filling"));
    EXPECT_FALSE(input.GetButtonDown("Filling"));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    input.SetButton("Filling", false);
    world.Step();
    EXPECT_FALSE(input.GetButton("Filling"));
    EXPECT_TRUE(input.GetButtonUp("Filling"));
    world.Step();
    EXPECT_FALSE(input.GetButtonUp("Filling"));
    EXPECT_FALSE(input.GetButton("NeverSet"));
}

TEST_F(InputFixture, TapBetweenTwoFramesIsNotLost) {
    // Both changes arrive before a single sample. The press is reported on the first frame and the
    // release is held back to the second; keeping just the latest state would hide the tap
    // entirely.
    input.SetMouseButton(0, true);
    input.SetMouseButton(0, false);
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputFixture, KeyAxesRampFallBackAndSnapThroughZero) {
    // 1/60 s frames at 3 units per second: 20 frames reach full deflection.
    input.SetKey(Key::D, true);
    world.RunFrames(10);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    // Twenty more frames would add another 1.0 to the 0.5 already reached, so this also shows the
    // ramp stopping at 1.
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);

    input.SetKey(Key::D, false);
    // The fall back to zero uses the same rate: five frames at 0.05 take 1.0 down to 0.75, while
    // the raw axis drops to zero at once.
    world.RunFrames(5);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);

    input.SetKey(Key::Left, true);  // reversed while still at +0.75
    world.Step();
    // Reversing first snaps the axis to zero and then takes one step of 0.05. Without the snap it
    // would read +0.70 and the turn would feel late.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);

    // Smoothing runs on real time: a paused game still reads its keys.
    world.time().SetTimeScale(0);
    input.SetKey(Key::Left, false);
    input.SetKey(Key::W, true);
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, SetAxisValuesAreHeldClampedAndAddToKeys) {
    input.SetAxis("SteeringWheel", 0.4f);
    input.SetAxis("Vertical", 2.0f);
    // A NaN must read as zero, because once stored it would spread through later axis arithmetic.
    input.SetAxis("Tilt", std::nanf(""));
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(input.GetAxis("SteeringWheel"), 0.4f) << "a set axis jumps and is held";
    EXPECT_FLOAT_EQ(input.GetAxisRaw("SteeringWheel"), 0.4f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Tilt"), 0.0f);

    // The set value and the key are summed and then clamped: -0.5 plus -1 is -1.5, which reads as
    // -1.
    input.SetAxis("Horizontal", -0.5f);
    input.SetKey(Key::A, true);
    world.Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputFixture, MouseAxesAreDeltasOfOneFrame) {
    // This first sample sets a known starting position, so the next delta is (30, -10) whatever
    // the mouse position was before. The axes report a tenth of that, 3 and -1, while scroll
    // passes through unscaled.
    input.SetMousePosition({100, 100});
    world.Step();
    input.SetMousePosition({130, 90});
    input.AddMouseScroll(0.5f);
    world.Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.5f);
    EXPECT_EQ(input.mousePosition(), (Vector2{130, 90}));
    world.Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputFixture, TouchesBeginMoveEndAndLeave) {
    input.AddTouch(7, {10, 10});
    world.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.MoveTouch(7, {15, 10});
    world.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{5, 0}));
    input.EndTouch(7);
    world.Step();
    // An ended touch stays listed for one more frame so that game code can see the Ended phase;
    // the following step removes it.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.GetTouch(3).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputFixture, ResetReleasesEverythingWithoutUpFlags) {
    input.SetKey(Key::W, true);
    input.SetButton("Gas", true);
    input.SetAxis("SteeringWheel", 1);
    input.AddTouch(1, {5, 5});
    world.RunFrames(10);
    // Confirms the axis really had moved, otherwise the zero after Reset would prove nothing.
    ASSERT_GT(input.GetAxis("Vertical"), 0.0f);
    input.Reset();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("SteeringWheel"), 0.0f);
    EXPECT_EQ(input.touchCount(), 0);
    // Stepping again shows that Reset also dropped the fed state, which a new sample would
    // otherwise bring back, and that the release raises no Up flag.
    world.Step();
    EXPECT_FALSE(input.GetButton("Gas"));
    EXPECT_FALSE(input.GetButtonUp("Gas"));
    EXPECT_FALSE(input.GetKey(Key::W)) << "a key fed before Reset stays released";
}

TEST(KeyNames, RoundTrip) {
    // The loop relies on key values running from 0 without gaps up to Count. Two keys sharing a
    // name would fail here, since one of them would map back to the other.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        ASSERT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_FALSE(KeyFromName("space").has_value());
}
