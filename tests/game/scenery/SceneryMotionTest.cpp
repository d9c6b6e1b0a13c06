// The small movers of the scenery: a coin's spin and the filling arm's swing,
// both on game time and both turning only the object they sit on.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "game/scenery/Spinner.h"
#include "game/scenery/SwingIn.h"

namespace {

float YawOf(const GameObject* go) { return Mathf::DeltaAngle(0, go->transform().localEulerAngles().y); }

}  // namespace

TEST(SceneryMotion, ASpinnerTurnsItsObjectAtItsRateOnGameTimeAndLeavesItsParentAlone) {
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    GameObject* coin = w.CreateGameObject("coin");
    coin->transform().SetPosition({3, 1, 4});
    GameObject* disc = w.CreateGameObject("Spin", coin);
    Spinner* spin = disc->AddComponent<Spinner>();
    spin->degreesPerSecond = 90;
    w.RunFor(0.5);
    EXPECT_NEAR(YawOf(disc), 45, 2.5f);
    EXPECT_EQ(coin->transform().position(), (Vector3{3, 1, 4}));
    EXPECT_EQ(coin->transform().rotation(), Quaternion::identity);
    // Paused game time stops it.
    w.time().SetTimeScale(0);
    const float before = spin->angle();
    w.RunFor(0.5);
    EXPECT_FLOAT_EQ(spin->angle(), before);
}

TEST(SceneryMotion, TheArmSwingsInFromItsStartEachTimeItIsShownAndStopsAtRest) {
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    GameObject* arm = w.CreateGameObject("FillingArm");
    arm->transform().SetLocalEulerAngles({0, 30, 0});  // its rest turn
    arm->AddComponentWith<SwingIn>([](SwingIn& s) {
        s.fromEuler = {0, -90, 0};
        s.seconds = 1;
    });
    arm->SetActive(false);
    arm->SetActive(true);
    EXPECT_NEAR(YawOf(arm), -60, 0.5f) << "starts turned away";
    w.RunFor(0.3);
    const float part = YawOf(arm);
    EXPECT_GT(part, -60);
    EXPECT_LT(part, 30);
    w.RunFor(1.5);
    EXPECT_NEAR(YawOf(arm), 30, 0.01f);
    arm->SetActive(false);
    arm->SetActive(true);
    EXPECT_NEAR(YawOf(arm), -60, 0.5f) << "swings again when shown again";
}
