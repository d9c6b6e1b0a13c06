/*
 * Checks that the component retunes steering and brakes in one game mode and leaves them alone in
 * the others. The single test body runs once for each mode listed at the end and compares the
 * vehicle's values before and after the component is added.
 */
#include "game/parking/ParkingModeControls.h"

#include "tests/game/parking/ParkingScene.h"

namespace {

using namespace parking_test;

struct ModeCase {
    const char* mode;
    bool tuned;
};

class ParkingModeControlsTest : public ParkingScene, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ParkingModeControlsTest, WidensTheSteeringAndSmoothsTheBrakesOnlyInTheParkingMode) {
    const ModeCase c = GetParam();
    Load([](GameObject*) {}, c.mode);
    VehicleController* vc = manager->vehicleController.get();
    ASSERT_NE(vc, nullptr);
    // Read before the component is added, because it changes these fields in place.
    const float low = vc->lowSpeedSteerAngle, high = vc->highSpeedSteerAngle, brake = vc->brakeSmoothing;
    ParkingModeControls* controls =
        truck()->AddComponentWith<ParkingModeControls>([](ParkingModeControls& p) { p.turnAngle = 10; });
    Frames(3);
    EXPECT_EQ(vc->lowSpeedSteerAngle, c.tuned ? low + 10 : low);
    // With a `turnAngle` of 10 the low-speed angle gains 10 and this one 20.
    EXPECT_EQ(vc->highSpeedSteerAngle, c.tuned ? high + 20 : high);
    EXPECT_EQ(vc->brakeSmoothing, c.tuned ? brake + 3 : brake);
    // Where there is nothing to tune, the component ends up disabled.
    EXPECT_EQ(controls->enabled(), c.tuned);
}

// "Parking" names no mode: it plays as the objective mode, and so untuned.
INSTANTIATE_TEST_SUITE_P(Modes, ParkingModeControlsTest,
                         ::testing::Values(ModeCase{"ParkingMode", true}, ModeCase{"challange", false},
                                           ModeCase{"free", false}, ModeCase{"Parking", false}),
                         [](const auto& p) { return std::string(p.param.mode); });

}  // namespace
