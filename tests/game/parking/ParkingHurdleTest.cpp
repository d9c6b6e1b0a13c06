/*
 * Checks what a hurdle does when it is touched: the truck or its trailer fails the level, while
 * the ground, another hurdle or a cone does not, nor does a touch during pause or after arrival.
 * Each test loads a level through the shared parking scene, brings bodies into contact and lets
 * the physics run. A failing touch first sets the hurdle's flag, freezes the truck and switches to
 * the kill camera; the level itself fails two real seconds later.
 */
#include "game/parking/ParkingHurdle.h"

#include "engine/physics/SphereCollider.h"
#include "game/parking/ParkingPointHandler.h"
#include "tests/game/parking/ParkingScene.h"

namespace {

using namespace parking_test;

/// Counts the collisions its object takes part in.
class CollisionProbe : public Component {
public:
    // Lets a test that expects no failure prove that a contact really took place.
    int count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
};

class ParkingHurdleTest : public ParkingScene {
protected:
    ParkingHurdle* MakeHurdle(Vector3 pos, Vector3 size = {3, 2, 1}) {
        GameObject* go = Hurdle(pos, size, level);
        go->AddComponent<CollisionProbe>();
        return go->AddComponent<ParkingHurdle>();
    }
    /// Counts the level's entries into the Failed phase.
    int FailsSeen() const { return fails; }
    // Counts only failures that come after the call, so the tests call it right after Load(). A
    // second call would count each failure twice.
    void CountFails() {
        ui->PhaseChanged().Subscribe([this](LevelOutcome::Phase p) {
            if (p == LevelOutcome::Phase::Failed) ++fails;
        });
    }
    int fails = 0;
};

TEST_F(ParkingHurdleTest, TheTruckTouchingAHurdleFreezesItAndFailsTheLevelTwoRealSecondsLaterWhateverTheTimeScale) {
    ParkingHurdle* hurdle = nullptr;
    Load([&](GameObject*) { hurdle = MakeHurdle({0, 1, 12}); });
    CountFails();
    Frames(5);
    ASSERT_FALSE(hurdle->_failedCalled);
    // Set down three units short of the hurdle's centre, the truck makes contact without being
    // driven.
    Teleport({0, 0.6f, 9});
    ASSERT_TRUE(w.RunUntil([&] { return hurdle->_failedCalled; }, 5));
    EXPECT_FALSE(ui->AllControlsbuttons->activeSelf());
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(blinker->BlinkObject.get(), &hurdle->gameObject());
    EXPECT_TRUE(killCam->activeSelf());
    EXPECT_LT(Vector3::Distance(killCam->transform().position(), hurdle->transform().position()), 1e-4f);
    EXPECT_FALSE(driveCamera->activeSelf());

    w.time().SetTimeScale(0);  // the fail routine waits on real time
    // The checks fall 1.9 s and 2.1 s after the touch, on either side of the two-second wait. At
    // time scale 0 a wait on game time would never end.
    w.RunFor(1.9);
    EXPECT_FALSE(ui->levelFailed);
    w.RunFor(0.2);
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_EQ(failText->text, "Be careful of the Hurdles");
    EXPECT_EQ(FailsSeen(), 1);
}

TEST_F(ParkingHurdleTest, TwoHurdlesTouchedInARowFailTheLevelOnce) {
    ParkingHurdle *left = nullptr, *right = nullptr;
    Load([&](GameObject*) {
        // Each hurdle is one unit wide with its centre 1.2 from the middle, which leaves a gap of
        // 1.4 that the truck is too wide to pass.
        left = MakeHurdle({-1.2f, 1, 12}, {1, 2, 1});
        right = MakeHurdle({1.2f, 1, 12}, {1, 2, 1});
    });
    CountFails();
    Frames(5);
    Teleport({0, 0.6f, 9});
    // Longer than the two-second wait, so a second failure would have been counted by now.
    Simulate(4);
    // Each hurdle marks its own touch; it is the level that fails only once.
    EXPECT_TRUE(left->_failedCalled);
    EXPECT_TRUE(right->_failedCalled);
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_EQ(FailsSeen(), 1);
    EXPECT_EQ(failText->text, "Be careful of the Hurdles");
}

TEST_F(ParkingHurdleTest, ATrailerTheTruckTowsCountsAsTheTruck) {
    ParkingHurdle* hurdle = nullptr;
    Load([&](GameObject*) { hurdle = MakeHurdle({0, 1, -10}); });  // inside the tanker, clear of the truck
    // No teleport is needed, as the hurdle overlaps the trailer from the start. Three seconds
    // cover the wait before the level fails.
    Simulate(3);
    EXPECT_TRUE(hurdle->_failedCalled);
    EXPECT_TRUE(ui->levelFailed);
}

TEST_F(ParkingHurdleTest, TheGroundAnotherHurdleOrARollingConeNeverFailTheLevel) {
    ParkingHurdle *standing = nullptr, *leaning = nullptr;
    GameObject* cone = nullptr;
    Load([&](GameObject* content) {
        // Loose hurdles settle on the ground and on each other; a cone rolls into them.
        standing = MakeHurdle({30, 1.2f, 30});
        standing->gameObject().AddComponent<Rigidbody>();
        // The hurdles are two units high, so this one starts with its underside at 2.5, just above
        // the other's top at 2.2, and drops onto it.
        leaning = MakeHurdle({30, 3.5f, 30});
        leaning->gameObject().AddComponent<Rigidbody>();
        cone = Object("Cone", {30, 0.5f, 24}, content);
        cone->AddComponent<Rigidbody>();
        cone->AddComponentWith<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.4f); });
    });
    Frames(2);
    // At 8 units per second the cone needs about 0.75 s for the 6 units to the hurdles, well
    // within the four seconds run.
    cone->GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    Simulate(4);
    // Without these counts the checks below would also pass if nothing had touched.
    EXPECT_GE(standing->GetComponent<CollisionProbe>()->count, 2) << "the ground, the other hurdle and the cone";
    EXPECT_GE(leaning->GetComponent<CollisionProbe>()->count, 1);
    EXPECT_FALSE(standing->_failedCalled);
    EXPECT_FALSE(leaning->_failedCalled);
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_TRUE(ui->AllControlsbuttons->activeSelf());
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(killCam->activeSelf());
}

TEST_F(ParkingHurdleTest, ATouchWhileThePauseMenuIsOpenIsIgnored) {
    ParkingHurdle* hurdle = nullptr;
    Load([&](GameObject*) { hurdle = MakeHurdle({0, 1, 12}); });
    Frames(5);
    ui->gamePaused = true;  // as the pause menu leaves it; time keeps running here so the contact happens
    Teleport({0, 0.6f, 9});
    // Outlasts the two-second wait, so a failure that was merely delayed would show.
    Simulate(3);
    EXPECT_FALSE(hurdle->_failedCalled);
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_FALSE(killCam->activeSelf());
}

TEST_F(ParkingHurdleTest, TheTrailerSwingingIntoAHurdleAfterArrivalKeepsTheLevelWon) {
    GameObject* spot = nullptr;
    Load([&](GameObject* content) {
        spot = Volume("ParkingSpot", {0, 3, 40}, {6, 6, 6}, content);
        spot->AddComponentWith<ParkingPointHandler>([&](ParkingPointHandler& h) {
            h.arrows = Object("Arrows", Vector3::zero, content);
            h.confetti = Object("Confetti", Vector3::zero, content);
        });
    });
    Frames(5);
    Teleport({0, 0.6f, 40});
    // The truck was set down inside the spot's volume; the end camera coming on marks the arrival,
    // and only then is the hurdle added.
    ASSERT_TRUE(w.RunUntil([&] { return endCamera->activeSelf(); }, 5));
    Frames(5);
    // The tanker's end swings into a hurdle beside the spot.
    ParkingHurdle* hurdle = MakeHurdle(tanker()->transform().TransformPoint({0, 1, -3}));
    // The hurdle was placed in the tanker's own coordinates, so it meets the tanker wherever the
    // truck came to rest. Five seconds would let a wrongly started fail routine finish.
    Simulate(5);
    EXPECT_GE(hurdle->GetComponent<CollisionProbe>()->count, 1);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_FALSE(killCam->activeSelf()) << "the celebration keeps its camera";
    EXPECT_TRUE(endCamera->activeSelf());
}

}  // namespace
