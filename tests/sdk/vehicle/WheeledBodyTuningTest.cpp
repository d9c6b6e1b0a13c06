// Tuning of the default truck and tanker on bare Bullet: the figures the game's
// feel rests on, checked without the rest of the engine.

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "BareRig.h"

namespace {

VehicleInput Gas(float throttle = 1, float steer = 0) {
    VehicleInput in;
    in.throttle = throttle;
    in.steer = steer;
    return in;
}

TEST(WheeledBodyTuning, SettlesOnItsSpringsWithoutJitter) {
    BareRig rig;
    rig.AddTruck();
    rig.Run({}, 3);
    const Vector3 rest = rig.Position(rig.truck);
    float wander = 0, speed = 0;
    for (int i = 0; i < 100; ++i) {
        rig.Step({});
        wander = std::max(wander, Vector3::Distance(rest, rig.Position(rig.truck)));
        speed = std::max(speed, static_cast<float>(rig.truck.body->getLinearVelocity().length()));
    }
    EXPECT_LT(wander, 0.005f);
    // The springs answer this step's gravity, not the last one's: at rest means still.
    EXPECT_LT(speed, 0.02f);
    EXPECT_EQ(rig.truck.wheels->groundedWheels(), 6);
    // Origin near axle height: wheel radius above the ground.
    EXPECT_NEAR(rest.y, 0.55f, 0.15f);
}

TEST(WheeledBodyTuning, ReachesAndHoldsTheSpeedLimitWithTanker) {
    BareRig rig;
    rig.aids.speedLimit = 35;
    rig.AddTruck();
    rig.AddCoupledTanker();
    rig.Run({}, 1);
    rig.Run(Gas(), 12);
    EXPECT_NEAR(rig.truck.wheels->speedKmh(), 35, 1.5f);
    // The seeds lie outside any real speed, so the first sample sets both. The loop then holds
    // full gas to see that the speed neither sags nor overshoots: it must stay between 33 and 36
    // for a limit of 35.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 250; ++i) {
        rig.Step(Gas());
        lo = std::min(lo, rig.truck.wheels->speedKmh());
        hi = std::max(hi, rig.truck.wheels->speedKmh());
    }
    EXPECT_GT(lo, 33.0f);
    EXPECT_LT(hi, 36.0f);
    EXPECT_LT(rig.HitchGap(), 0.05f);
}

TEST(WheeledBodyTuning, RightSteerTurnsTowardsPlusX) {
    // Each direction gets a fresh rig, so no heading or speed carries over from the other.
    for (float steer : {1.0f, -1.0f}) {
        BareRig rig;
        rig.AddTruck();
        rig.Run(Gas(0.6f), 3);
        rig.Run(Gas(0.6f, steer), 3);
        const Vector3 f = rig.Forward(rig.truck);
        // Multiplying by steer lets one check serve both signs: for a left turn, f.x = -0.5 and
        // steer = -1 give 0.5. The limit of 0.3 is a turn of about 17 degrees from +z.
        EXPECT_GT(f.x * steer, 0.3f) << "steer " << steer;
        EXPECT_GT(rig.Up(rig.truck).y, 0.95f);
    }
}

TEST(WheeledBodyTuning, ClimbsFifteenDegreesWithTankerAndHoldsOnHandbrake) {
    BareRig rig(15, 20);
    rig.aids.speedLimit = 30;
    rig.AddTruck();
    rig.AddCoupledTanker();
    rig.Run({}, 1);
    rig.Run(Gas(), 25);
    const Vector3 p = rig.Position(rig.truck);
    EXPECT_GT(p.z, 40.0f);
    EXPECT_GT(rig.truck.wheels->speedKmh(), 10.0f);
    // Forward is a unit vector, so its y is the sine of the pitch; asin in radians times 57.3
    // gives degrees, and 15 within 2 means the truck lies along the slope.
    EXPECT_NEAR(std::asin(rig.Forward(rig.truck).y) * 57.3f, 15, 2);

    VehicleInput stop;
    stop.brake = 1;
    stop.handbrake = true;
    rig.Run(stop, 4);
    // Positions are taken after 4 s of braking, so the stopping distance is left out and only
    // creep over the next 10 s counts, for each vehicle by itself.
    const Vector3 parked = rig.Position(rig.truck);
    const Vector3 parkedTrailer = rig.Position(rig.trailer);
    rig.Run(stop, 10);
    EXPECT_LT(Vector3::Distance(parked, rig.Position(rig.truck)), 0.03f);
    EXPECT_LT(Vector3::Distance(parkedTrailer, rig.Position(rig.trailer)), 0.03f);
}

}  // namespace
