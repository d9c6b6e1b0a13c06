// The driving logic between pedals and wheels: the settings the game tunes at
// run time (brake smoothing, steering locks) and the arcade gear choice.

#include <gtest/gtest.h>

#include "sdk/vehicle/VehicleDrive.h"

namespace {

constexpr float kDt = 0.02f;

DriveCommand Steps(VehicleDrive& drive, const VehicleInput& in, float speedKmh, const DriverAids& aids, int steps) {
    const VehicleSettings settings = VehicleSettings::DefaultTruck();
    DriveCommand cmd;
    for (int i = 0; i < steps; ++i) cmd = drive.Step(in, speedKmh, aids, settings, kDt);
    return cmd;
}

TEST(VehicleDrive, BrakeSmoothingSetsHowFastThePedalTravels) {
    struct Case {
        float smoothing;
        int steps;
        float brake;
    };
    const Case cases[] = {
        {4, 5, 0.4f},   // 4 per second: 0.4 after 0.1 s
        {7, 5, 0.7f},   // a parking level's, 3 more
        {4, 50, 1.0f},  // never past the pedal
        {0, 1, 1.0f},   // 0: instant
        {-1, 1, 1.0f},
    };
    VehicleInput brake;
    brake.brake = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smoothing);
        VehicleDrive drive;
        DriverAids aids;
        aids.brakeSmoothing = c.smoothing;
        EXPECT_NEAR(Steps(drive, brake, 30, aids, c.steps).brake, c.brake, 1e-4f);
    }
    // And back down at the same rate once released.
    VehicleDrive drive;
    DriverAids aids;
    Steps(drive, brake, 30, aids, 50);
    EXPECT_NEAR(Steps(drive, {}, 30, aids, 5).brake, 0.6f, 1e-4f);
}

TEST(VehicleDrive, SteeringLockBlendsFromLowToHighSpeed) {
    struct Case {
        float speedKmh;
        float lock;
    };
    // Low 30, high 8 from 70 km/h (the defaults).
    const Case cases[] = {{0, 30}, {35, 19}, {-35, 19}, {70, 8}, {120, 8}};
    VehicleInput right;
    right.steer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedKmh);
        VehicleDrive drive;
        EXPECT_NEAR(Steps(drive, right, c.speedKmh, {}, 100).steerDegrees, c.lock, 1e-3f);
    }
    // The wheels turn at the settings' steer speed, not at once.
    VehicleDrive drive;
    EXPECT_NEAR(Steps(drive, right, 0, {}, 5).steerDegrees, 90 * 5 * kDt, 1e-3f);
}

TEST(VehicleDrive, BrakeSelectsReverseOnlyAtAStandstill) {
    VehicleInput brake;
    brake.brake = 1;
    VehicleDrive drive;
    DriverAids instant;
    instant.brakeSmoothing = 0;
    DriveCommand cmd = Steps(drive, brake, 20, instant, 10);
    EXPECT_EQ(drive.direction(), 1);
    EXPECT_FLOAT_EQ(cmd.brake, 1);
    EXPECT_FLOAT_EQ(cmd.throttle, 0);

    cmd = Steps(drive, brake, 0.5f, instant, 1);
    EXPECT_EQ(drive.direction(), -1);  // the brake pedal now drives backwards
    EXPECT_EQ(cmd.gear, -1);
    EXPECT_FLOAT_EQ(cmd.throttle, 1);
    EXPECT_FLOAT_EQ(cmd.brake, 0);

    VehicleInput gas;
    gas.throttle = 1;
    cmd = Steps(drive, gas, -10, instant, 1);  // rolling back fast: gas brakes first
    EXPECT_EQ(drive.direction(), -1);
    EXPECT_FLOAT_EQ(cmd.brake, 1);
    cmd = Steps(drive, gas, -1, instant, 1);
    EXPECT_EQ(drive.direction(), 1);
    EXPECT_FLOAT_EQ(cmd.throttle, 1);
}

}  // namespace
