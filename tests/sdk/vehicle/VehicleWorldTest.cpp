// The vehicle controller on the default truck in a real world: limiter,
// steering, reverse, the enable switch, rest, slopes with a tanker, and the
// player-registered event.

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

TEST_F(VehicleWorldTest, ReachesItsSpeedLimitAndHoldsIt) {
    FlatGround();
    VehicleController* truck = Truck();
    truck->speedLimit = 40;
    Simulate(1);
    Drive(truck, Gas(), 15);
    EXPECT_NEAR(truck->speed(), 40, 1.5f);
    // Seeded outside any speed the truck can reach, so the first sample replaces both. Gas is
    // still held from Drive, and the 250 steps of 0.02 s watch the limiter for 5 s.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 250; ++i) {
        w.Step();
        lo = std::min(lo, truck->speed());
        hi = std::max(hi, truck->speed());
    }
    EXPECT_GT(lo, 38.0f);
    EXPECT_LT(hi, 41.0f);
    EXPECT_EQ(truck->direction(), 1);
    EXPECT_GT(truck->transform().up().y, 0.99f);
}

TEST_F(VehicleWorldTest, DrivesFromItsVeryFirstStep) {
    // No settling time: the wheels' first step must start from a sane state.
    FlatGround();
    LogCapture log;
    VehicleController* truck = Truck();
    Trailer* tanker = Coupled(truck);
    truck->SetInput(Gas());
    // Every one of the 150 steps, 3 s in all, is checked, because a value that is not finite
    // spreads through later steps; the first bad one stops the test and prints its index.
    for (int i = 0; i < 150; ++i) {
        w.Step();
        ASSERT_TRUE(Finite(truck->transform().position()) && Finite(tanker->transform().position())) << i;
    }
    EXPECT_GT(truck->speed(), 15.0f);
    // The upper bounds on speed and distance catch a first step that flings the truck forward.
    EXPECT_LT(truck->speed(), 50.0f);
    EXPECT_LT(truck->transform().position().z, 30.0f);
    EXPECT_GT(truck->transform().up().y, 0.99f);
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST_F(VehicleWorldTest, SteersBothWays) {
    // Two trucks far apart in one world, one per direction.
    FlatGround();
    VehicleController* right = Truck({-60, 0.6f, 0});
    VehicleController* left = Truck({60, 0.6f, 0});
    Simulate(1);
    right->SetInput(Gas(0.6f));
    left->SetInput(Gas(0.6f));
    Simulate(3);
    // Headings after the straight run are the baseline, so only the turn counts. Heading runs from
    // -180 to 180 degrees, so the differences hold only while neither truck turns past straight
    // back.
    const float r0 = Heading(right->transform()), l0 = Heading(left->transform());
    right->SetInput(Gas(0.6f, 1));
    left->SetInput(Gas(0.6f, -1));
    Simulate(3);
    EXPECT_GT(Heading(right->transform()) - r0, 25.0f);
    EXPECT_LT(Heading(left->transform()) - l0, -25.0f);
    for (VehicleController* t : {right, left}) EXPECT_GT(t->transform().up().y, 0.97f);
}

TEST_F(VehicleWorldTest, HeldBrakeAtAStandstillReversesAndGasGoesForwardAgain) {
    FlatGround();
    VehicleController* truck = Truck();
    Simulate(1);
    const float z0 = truck->transform().position().z;
    Drive(truck, Brake(), 5);
    EXPECT_EQ(truck->direction(), -1);
    EXPECT_LT(truck->speed(), -5.0f);
    EXPECT_GT(truck->speed(), -truck->settings().reverseMaxSpeed - 1.0f);
    EXPECT_LT(truck->transform().position().z, z0 - 5.0f);

    // Gas brakes the backward roll first and selects forward only near a standstill, so the 4 s
    // cover stopping as well as pulling away.
    Drive(truck, Gas(), 4);
    EXPECT_EQ(truck->direction(), 1);
    EXPECT_GT(truck->speed(), 5.0f);
}

TEST_F(VehicleWorldTest, DisabledControllerStopsOnTheHandbrakeAndHolds) {
    FlatGround();
    VehicleController* truck = Truck();
    Simulate(1);
    Drive(truck, Gas(), 6);
    ASSERT_GT(truck->speed(), 25.0f);
    truck->SetEnabled(false);  // gas still held: the switch wins
    Simulate(6);
    EXPECT_TRUE(truck->handbrakeApplied());
    EXPECT_FLOAT_EQ(truck->appliedBrake(), 1.0f);
    EXPECT_NEAR(truck->speed(), 0.0f, 0.1f);
    const Vector3 parked = truck->transform().position();
    Simulate(5);
    EXPECT_LT(Vector3::Distance(parked, truck->transform().position()), 0.01f);

    // No new input is sent: the gas from the earlier Drive is still set and takes effect again
    // once the controller is enabled.
    truck->SetEnabled(true);
    Simulate(3);
    EXPECT_GT(truck->speed(), 5.0f);
}

TEST_F(VehicleWorldTest, IdleTruckRestsOnItsSpringsWithoutJitter) {
    FlatGround();
    VehicleController* truck = Truck({0, 1.5f, 0}, 30);  // dropped from a little height
    Simulate(3);
    const Vector3 rest = truck->transform().position();
    float wander = 0, speed = 0;
    for (int i = 0; i < 250; ++i) {
        w.Step();
        // The largest distance from one fixed rest point catches slow creep as well as jitter.
        wander = std::max(wander, Vector3::Distance(rest, truck->transform().position()));
        speed = std::max(speed, truck->rigidbody()->velocity().magnitude());
    }
    EXPECT_LT(wander, 0.005f);
    EXPECT_LT(speed, 0.02f);  // game code asks "is it moving?" of the body's velocity
    ASSERT_NE(truck->wheels(), nullptr);
    EXPECT_EQ(truck->wheels()->groundedWheels(), 6);
    EXPECT_NEAR(rest.y, 0.55f, 0.15f);
}

TEST_F(VehicleWorldTest, ClimbsFifteenDegreesWithTankerThenBrakesToAStopAndHolds) {
    // Flat up to z = 20, then rising by tan 15 degrees, about 0.27 m per metre. A height of 10 m
    // is therefore reached some 37 m beyond the foot, near z = 57.
    Slope(15, 20);
    VehicleController* truck = Truck();
    truck->speedLimit = 25;
    Trailer* tanker = Coupled(truck);
    Simulate(1);
    truck->SetInput(Gas());
    float highest = 0;
    for (int i = 0; i < 1500; ++i) {
        w.Step();
        const float y = truck->transform().position().y;
        // Keeps the highest point so far, so rolling back is caught at any step, even if the truck
        // recovers later. The 0.1 m leaves room for the springs.
        highest = std::max(highest, y);
        ASSERT_GT(y, highest - 0.1f) << "slid back at step " << i;
    }
    EXPECT_GT(truck->transform().position().y, 10.0f);
    EXPECT_GT(tanker->transform().position().y, 5.0f);
    EXPECT_GT(truck->speed(), 10.0f);
    EXPECT_NEAR(std::asin(truck->transform().forward().y) * Mathf::Rad2Deg, 15, 2);
    EXPECT_LT(HitchGap(*Coupling(truck), *tanker), 0.1f);

    Drive(truck, Brake(1, true), 4);
    EXPECT_NEAR(truck->speed(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(tanker->appliedBrake(), 1.0f);  // the trailer brakes with the truck
    const Vector3 parked = truck->transform().position();
    const Vector3 parkedTanker = tanker->transform().position();
    Simulate(10);
    EXPECT_LT(Vector3::Distance(parked, truck->transform().position()), 0.05f);
    EXPECT_LT(Vector3::Distance(parkedTanker, tanker->transform().position()), 0.05f);
    EXPECT_TRUE(Coupling(truck)->IsAttached());
}

TEST_F(VehicleWorldTest, PlayerVehicleRegistersWhenEnabledOrAsked) {
    std::vector<VehicleController*> registered;
    const int id =
        VehicleController::OnRegisterPlayer.Subscribe([&](VehicleController* v) { registered.push_back(v); });
    VehicleController* traffic = Truck({20, 0.6f, 0});
    EXPECT_TRUE(registered.empty());
    // The player flag is set while the component is being added, so the event arrives before Truck
    // returns.
    VehicleController* player = Truck({0, 0.6f, 0}, 0, true);
    EXPECT_EQ(registered, (std::vector<VehicleController*>{player}));
    EXPECT_TRUE(player->isPlayerVehicle());

    traffic->SetAsPlayer();
    EXPECT_EQ(registered.back(), traffic);
    EXPECT_FALSE(player->isPlayerVehicle());
    // Enabling a player vehicle again registers it again, taking the role back from the traffic
    // truck. The list is then player, traffic, player: three entries.
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_EQ(registered.size(), 3u);
    EXPECT_TRUE(player->isPlayerVehicle());

    w.Destroy(&player->gameObject());
    w.Step();
    EXPECT_EQ(VehicleController::activePlayerVehicle.get(), nullptr);
    // The handler captures the local list by reference and the event is static, so it must be
    // removed before the list goes out of scope.
    VehicleController::OnRegisterPlayer.Unsubscribe(id);
}

}  // namespace
