/*
 * Runs a truck with particle emitters attached and reads their emission rates to see how the
 * effects component drives them. Exhaust depends on the gas, dust and spray on movement and on
 * whether the emitter's wheel is in water. Each test moves through standstill, driving and a
 * change of condition in one world, so the later checks depend on the speed reached before.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "game/vehicle/VehicleEffects.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

class VehicleEffectsTest : public VehicleWorldTest {
protected:
    ParticleSystem* Emitter(VehicleController* truck, const char* name) {
        GameObject* go = w.CreateGameObject(name, &truck->gameObject());
        // The rate starts at 0, so an emission seen later was set by the effects component and not
        // by the emitter's own default.
        return go->AddComponentWith<ParticleSystem>([](ParticleSystem& p) { p.rateOverTime = 0; });
    }
    /// The default truck with one emitter of each kind, dust and spray at wheel `wheel`.
    VehicleEffects* Effects(VehicleController* truck, int wheel) {
        // Dust and spray share one wheel, which lets a test see that one gives way to the other at
        // the same spot.
        VehicleEffects* fx = truck->gameObject().AddComponent<VehicleEffects>();
        fx->exhaust.push_back(Ref<ParticleSystem>(Emitter(truck, "smoke")));
        fx->dust.push_back({Ref<ParticleSystem>(Emitter(truck, "dust")), wheel});
        fx->splash.push_back({Ref<ParticleSystem>(Emitter(truck, "spray")), wheel});
        return fx;
    }
    float Rate(const Ref<ParticleSystem>& p) { return p.get()->rateOverTime; }
};

}  // namespace

TEST_F(VehicleEffectsTest, SmokeFollowsTheGasAndDustTheSpeedOnTheGround) {
    FlatGround();
    VehicleController* truck = Truck();
    VehicleEffects* fx = Effects(truck, 4);
    Simulate(1);
    EXPECT_FLOAT_EQ(Rate(fx->exhaust[0]), fx->exhaustIdleRate);
    EXPECT_EQ(Rate(fx->dust[0].system), 0) << "no dust at a standstill";
    EXPECT_EQ(Rate(fx->splash[0].system), 0) << "no water in this world";
    Drive(truck, Gas(), 4);
    // Full gas adds the whole throttle share to the idle rate, so the sum is exact and not just
    // larger.
    EXPECT_FLOAT_EQ(Rate(fx->exhaust[0]), fx->exhaustIdleRate + fx->exhaustThrottleRate);
    const float fast = Rate(fx->dust[0].system);
    EXPECT_GT(fast, 0);
    EXPECT_LE(fast, fx->dustMaxRate);
    EXPECT_EQ(Rate(fx->splash[0].system), 0);
    // Rolling slower on the brake: less dust. A truck switched off (a cut-scene) idles.
    Drive(truck, Brake(0.5f), 1);
    // Half braking for one second leaves the truck rolling, so this compares two speeds, not
    // driving with standing.
    EXPECT_LT(Rate(fx->dust[0].system), fast);
    truck->SetEnabled(false);
    Simulate(0.1f);
    EXPECT_FLOAT_EQ(Rate(fx->exhaust[0]), fx->exhaustIdleRate);
    EXPECT_EQ(Rate(fx->dust[0].system), 0);
}

TEST_F(VehicleEffectsTest, WheelsBelowTheWaterSurfaceSprayInsteadOfRaisingDust) {
    FlatGround();
    VehicleController* truck = Truck();
    VehicleEffects* fx = Effects(truck, 4);
    fx->waterLevel = 0.3f;  // the ground is at 0: every wheel stands in water
    Simulate(1);
    EXPECT_TRUE(fx->InWater(4));
    EXPECT_EQ(Rate(fx->splash[0].system), 0) << "standing still in water: no spray";
    Drive(truck, Gas(), 3);
    EXPECT_GT(Rate(fx->splash[0].system), 0);
    EXPECT_EQ(Rate(fx->dust[0].system), 0);
    // The spray comes off the surface, not the wheel hub.
    EXPECT_NEAR(fx->splash[0].system.get()->transform().position().y, 0.3f, 1e-4f);
    // The surface is now below the ground at 0. The truck is still rolling from the drive above,
    // so dust must come back within a tenth of a second without more gas.
    fx->waterLevel = -1;
    Simulate(0.1f);
    EXPECT_FALSE(fx->InWater(4));
    EXPECT_EQ(Rate(fx->splash[0].system), 0);
    EXPECT_GT(Rate(fx->dust[0].system), 0);
}
