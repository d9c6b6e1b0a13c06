// Ten simulated minutes of a truck and coupled tanker under random driving:
// the rig must stay finite, upright and coupled.

#include <algorithm>
#include <random>

#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

TEST_F(VehicleWorldTest, TenMinutesOfRandomDrivingKeepsTheRigWhole) {
    FlatGround(2400);
    VehicleController* truck = Truck();
    Trailer* tanker = Coupled(truck);
    TrailerCoupling* coupling = Coupling(truck);
    CouplingEvents couplings;
    Simulate(1);

    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    constexpr int kSteps = 30000;  // 10 min
    int nextChange = 0;
    VehicleInput in;
    float worstGap = 0, lowestUp = 1;
    int reversals = 0, lastDirection = 1;
    for (int step = 0; step < kSteps; ++step) {
        if (step == nextChange) {
            nextChange += 25 + static_cast<int>(unit(rng) * 75);  // 0.5 to 2 s
            in = {};
            const float pick = unit(rng);
            if (pick < 0.5f)
                in.throttle = 0.3f + 0.7f * unit(rng);
            else if (pick < 0.8f)
                in.brake = 0.5f + 0.5f * unit(rng);  // held on at a standstill: reverse
            else if (pick < 0.87f)
                in.handbrake = true;
            in.steer = unit(rng) < 0.3f ? 0.0f : unit(rng) * 2 - 1;
            in.nitro = unit(rng) < 0.1f;
        }
        // A leash, so the rig stays on the ground: far out, steer back home.
        VehicleInput drive = in;
        const Transform& t = truck->transform();
        const Vector3 home = -t.position();
        if (Vector3(home.x, 0, home.z).magnitude() > 700) {
            const float side = Vector3::Dot(t.right(), home) > 0 ? 1.0f : -1.0f;
            drive.steer = truck->direction() > 0 ? side : -side;
        }
        truck->SetInput(drive);
        w.Step();

        const Transform& tt = tanker->transform();
        ASSERT_TRUE(Finite(t.position()) && Finite(tt.position())) << "step " << step;
        ASSERT_TRUE(Finite(t.up()) && Finite(tt.up())) << "step " << step;
        worstGap = std::max(worstGap, HitchGap(*coupling, *tanker));
        lowestUp = std::min({lowestUp, t.up().y, tt.up().y});
        ASSERT_GT(lowestUp, 0.5f) << "tipped over at step " << step;
        if (truck->direction() != lastDirection) ++reversals;
        lastDirection = truck->direction();
    }
    EXPECT_LT(worstGap, 0.3f);
    EXPECT_TRUE(coupling->IsAttached());
    EXPECT_EQ(couplings.detached, 0);
    EXPECT_GT(reversals, 20);  // the random driving really did reverse, many times
    RecordProperty("worstHitchGapMm", static_cast<int>(worstGap * 1000));
}

}  // namespace
