// The helicopter flight component on a body high above flat ground.

#include <limits>

#include "sdk/vehicle/HelicopterController.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

// Puts a 2500 kg body 60 m up, so the tests can sink or fall for seconds without touching the
// ground. The world owns the controller; heli only points to it.
class HelicopterTest : public VehicleWorldTest {
protected:
    HelicopterTest() {
        FlatGround();
        GameObject* go = Object("Helicopter", {0, kStartHeight, 0});
        Box(go, {2, 2, 6});
        Body(go, 2500);
        heli = go->AddComponent<HelicopterController>();
    }
    Vector3 Position() const { return heli->transform().position(); }
    Vector3 Velocity() const { return heli->rigidbody()->velocity(); }

    static constexpr float kStartHeight = 60;
    HelicopterController* heli;
};

// Half force hovers, more climbs and less sinks. The cases share one helicopter, so position and
// velocity are reset before each, or the last climb would carry over into the next rise.
TEST_F(HelicopterTest, SliderSetsClimbHoverOrSink) {
    struct Case {
        float engineForce;
        float minRise, maxRise;  // m over 5 s
    };
    const Case cases[] = {
        {0.5f, -0.05f, 0.05f},
        {1.0f, 15, 30},
        {0.75f, 5, 20},
        {0.0f, -30, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineForce);
        heli->engineForce = c.engineForce;
        heli->transform().SetPosition({0, kStartHeight, 0});
        heli->rigidbody()->SetVelocity(Vector3::zero);
        Simulate(5);
        const float rise = Position().y - kStartHeight;
        EXPECT_GE(rise, c.minRise);
        EXPECT_LE(rise, c.maxRise);
        EXPECT_LE(std::abs(Velocity().y), heli->maxVerticalSpeed + 1e-3f);
        EXPECT_GT(heli->transform().up().y, 0.999f);
    }
}

// The speed must settle within 0.5 of boostSpeed from below and not pass it. engineForce stays at
// its default here, so the steady height also shows that the default hovers.
TEST_F(HelicopterTest, BoostThrustsForwardUpToItsTopSpeed) {
    heli->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    heli->boost = true;
    Simulate(3);
    EXPECT_GT(Position().x, 20.0f);
    EXPECT_NEAR(Position().z, 0.0f, 0.1f);
    Simulate(10);
    EXPECT_NEAR(Velocity().magnitude(), heli->boostSpeed, 0.5f);
    EXPECT_LE(Velocity().magnitude(), heli->boostSpeed + 1e-3f);
    EXPECT_NEAR(Position().y, kStartHeight, 0.5f);  // boost alone neither climbs nor sinks

    heli->boost = false;
    Simulate(8);
    EXPECT_LT(Velocity().magnitude(), 0.5f);  // released: it comes to a hover
}

TEST_F(HelicopterTest, SteersFromTheMobileInputOrItsOwnInput) {
    heli->SetInput(Gas(1, 1));  // forward, turning right
    Simulate(1.5f);
    const float yaw = Heading(heli->transform());
    // 90 degrees in 1.5 s is about 60 degrees per second.
    EXPECT_NEAR(yaw, 90.0f, 3.0f);
    EXPECT_GT(Velocity().magnitude(), 3.0f);

    // The world's manager, when there is one, wins over SetInput.
    MobileInputManager& manager = w.Service<MobileInputManager>();
    VehicleInput back;
    back.brake = 1;
    back.steer = -1;
    manager.SetInput(back);
    Simulate(3);
    // Three seconds of full left at that rate turn it about 180 degrees, from 90 to about -90,
    // well below the limit near -60. The Gas input set earlier is still on the helicopter but has
    // no effect.
    EXPECT_LT(Heading(heli->transform()), yaw - 150.0f);
    back.steer = 0;
    manager.SetInput(back);
    Simulate(3);
    // With the steering centred, the brake alone flies it backwards, so the speed along its
    // forward axis is negative.
    EXPECT_LT(Vector3::Dot(Velocity(), heli->transform().forward()), -heli->forwardSpeed * 0.8f);
    EXPECT_LE(Velocity().magnitude(), heli->forwardSpeed + 1e-3f);
}

TEST_F(HelicopterTest, KnockedOverItLevelsItself) {
    heli->transform().SetRotation(Quaternion::Euler(70, 30, 120));
    heli->rigidbody()->SetAngularVelocity({3, 0, -2});
    Simulate(4);
    // An up.y of 0.999 allows a tilt of about 2.6 degrees. The height check then limits how much
    // lift may be lost or gained while it rights itself.
    EXPECT_GT(heli->transform().up().y, 0.999f);
    EXPECT_NEAR(Position().y, kStartHeight, 2.0f);
}

TEST_F(HelicopterTest, NonFiniteInputIsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    VehicleInput in;
    in.throttle = nan;
    in.brake = inf;
    in.steer = -inf;
    heli->SetInput(in);
    heli->engineForce = 0.5f;
    // These steps with a valid 0.5 give the controller a value to fall back on when engineForce
    // turns into NaN.
    Simulate(0.5f);
    heli->engineForce = nan;  // keeps the last sane value: still hovering
    heli->maxVerticalSpeed = inf;
    heli->yawRate = nan;
    heli->boostSpeed = -inf;
    heli->boost = true;
    Simulate(5);
    EXPECT_TRUE(Finite(Position()));
    EXPECT_TRUE(Finite(Velocity()));
    EXPECT_TRUE(Finite(heli->rigidbody()->angularVelocity()));
    EXPECT_FLOAT_EQ(heli->appliedEngineForce(), 0.5f);
    EXPECT_NEAR(Position().y, kStartHeight, 0.1f);
    // Each non-finite control reads as zero, so the whole input equals a default one.
    EXPECT_EQ(heli->lastInput(), VehicleInput{});
}

TEST_F(HelicopterTest, DisabledItFallsWithNoThrust) {
    heli->engineForce = 1;
    // Full force and boost are set on purpose: if either still acted, the fall would be shorter or
    // z would change.
    heli->boost = true;
    heli->SetEnabled(false);
    Simulate(2);
    // Free fall: ½ g t² = 19.6 m.
    EXPECT_NEAR(kStartHeight - Position().y, 19.6f, 0.5f);
    EXPECT_NEAR(Position().z, 0.0f, 1e-3f);
}

}  // namespace
