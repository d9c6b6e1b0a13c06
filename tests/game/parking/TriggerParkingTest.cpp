/*
 * Tests a scan zone whose gauge fills while "Player" colliders are inside; at a full gauge the
 * truck is caught and moved to a hold position while a guard walks his round. Load() builds the
 * scene and must come before Caught(), which puts the truck into the zone and waits for isPark.
 * From there Pause() halts and restarts the guard, and FinishSecurityScan() ends the hold. Tests
 * that use these two first run 0.5 s, so that the guard's delayed start is already past.
 */
#include "game/parking/TriggerParking.h"

#include "engine/anim/Animator.h"
#include "sdk/nav/PathFollower.h"
#include "tests/game/parking/ParkingScene.h"

namespace {

using namespace parking_test;

constexpr Vector3 kZone{0, 3, 40};
constexpr Vector3 kHold{0, 0.6f, 42};

class TriggerParkingTest : public ParkingScene {
protected:
    void Load() {
        ParkingScene::Load([&](GameObject* content) {
            zone = Volume("ScanZone", kZone, {8, 6, 16}, content);
            zone->AddComponent<MeshRenderer>();
            scanner = Object("Scanner", kZone, zone);
            scanner->SetActive(false);
            GameObject* gauge = Object("Gauge", Vector3::zero, content);
            fill = gauge->AddComponent<Image>();
            fill->SetFillAmount(0);
            hold = Object("HoldPosition", kHold, content);
            guard = Object("Guard", {6, 0, 40}, content);
            guardAnim = guard->AddComponent<Animator>();
            // The waypoints form a rectangle, x -6 to 6 and z 30 to 50, with the hold position
            // inside it.
            path = guard->AddComponentWith<PathFollower>([](PathFollower& p) {
                p.waypoints = {{6, 0, 50}, {-6, 0, 50}, {-6, 0, 30}, {6, 0, 30}};
            });
            // Starts disabled, so that a path found enabled later shows that the scan has sent the
            // guard off.
            path->SetEnabled(false);
            gate = Object("Gate", {0, 0, 60}, content);
            gateAnim = gate->AddComponent<Animator>();
            scan = zone->AddComponentWith<TriggerParking>([&](TriggerParking& t) {
                t.image = fill;
                t.playerPosition = hold;
                t.securityGuard = guard;
                t.gate = gate;
            });
        });
    }
    /// Drives the truck into the zone and waits until it is caught.
    void Caught() {
        Frames(5);
        Teleport({0, 0.6f, 38});
        // A failed ASSERT leaves just this helper, so the calling test runs on even if the truck
        // was not caught in time.
        ASSERT_TRUE(w.RunUntil([&] { return scan->isPark; }, 200));
    }
    bool Walking() const { return guardAnim->GetBool("walk"); }

    GameObject *zone = nullptr, *scanner = nullptr, *hold = nullptr, *guard = nullptr, *gate = nullptr;
    Image* fill = nullptr;
    Animator *guardAnim = nullptr, *gateAnim = nullptr;
    PathFollower* path = nullptr;
    TriggerParking* scan = nullptr;
};

TEST_F(TriggerParkingTest, OneColliderFillsTheGaugeIn100StepsAndLeavingKeepsTheFill) {
    Load();
    GameObject* probe = Object("Probe", {0, 20, -40});
    probe->tag = "Player";
    // Being kinematic, the probe does not fall but stays where SetPosition() puts it, and its one
    // box makes it a single feeding collider.
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    probe->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 1, 1}); });
    // Counts the physics steps that fed the gauge, the catch included.
    int fed = 0;
    // Steps the world until the running total `fed` reaches `steps`, the catch happens or 400
    // steps have passed. The total carries over between calls: feed(60) ends at 60, and feed(1000)
    // then goes on for 40 more steps until the catch ends it.
    auto feed = [&](int steps) {
        for (int i = 0; i < 400 && fed < steps && !scan->isPark; ++i) {
            const float before = fill->fillAmount();
            w.Step();
            // The catching step is counted through isPark, so the total does not depend on what
            // the catch does to the fill.
            if (scan->isPark || fill->fillAmount() > before) ++fed;
        }
    };
    Frames(3);
    probe->transform().SetPosition(kZone);
    feed(60);
    // Each step adds 0.02 s of a 2 s scan, that is 0.01, so 60 steps give 0.6.
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-4f);
    probe->transform().SetPosition({0, 20, -40});
    Frames(20);
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-4f) << "the fill stays while nobody is inside";
    EXPECT_FALSE(scan->isPark);
    probe->transform().SetPosition(kZone);
    feed(1000);
    EXPECT_TRUE(scan->isPark);
    EXPECT_EQ(fed, 100) << "2 s at 0.02 s per step";
}

TEST_F(TriggerParkingTest, EachColliderOfTheTruckAddsItsOwnFill) {
    Load();
    Frames(5);
    Teleport({0, 0.6f, 38});
    const uint64_t start = physics.stepCount();
    ASSERT_TRUE(w.RunUntil([&] { return scan->isPark; }, 200));
    // The truck's body and cab both carry the "Player" tag.
    EXPECT_NEAR(static_cast<double>(physics.stepCount() - start), 50.0, 2.0);
}

TEST_F(TriggerParkingTest, TheScanCatchesTheTruckOnceAndHoldsItWhileTheGuardWalks) {
    Load();
    Caught();
    EXPECT_EQ(scan->player.get(), truck());
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), kHold), 1e-3f);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(tanker()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(fill->gameObject().activeSelf());
    EXPECT_FALSE(zone->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(scanner->activeSelf());
    EXPECT_FALSE(ui->AllControlsbuttons->activeSelf());
    EXPECT_FALSE(path->enabled()) << "the guard sets off 0.1 s later";
    Simulate(0.12f);
    EXPECT_TRUE(path->enabled());
    EXPECT_TRUE(Walking());
    EXPECT_EQ(zone->GetComponent<BoxCollider>(), nullptr) << "the zone reacts no more";

    // Held inside what was the zone, the truck is never caught again.
    const float after = fill->fillAmount();
    // Three seconds is well over the one second that the truck's two colliders needed for the
    // first catch.
    Simulate(3);
    EXPECT_EQ(fill->fillAmount(), after);
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), kHold), 1e-3f);
}

TEST_F(TriggerParkingTest, FinishingTheScanReleasesTheTruckAndItsTrailerAndOpensTheGate) {
    Load();
    Caught();
    Simulate(0.5f);
    scan->FinishSecurityScan();
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_FALSE(tanker()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(gateAnim->GetBool("Open"));
    EXPECT_FALSE(scanner->activeSelf());
    EXPECT_FALSE(path->enabled());
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(ui->AllControlsbuttons->activeSelf());
}

TEST_F(TriggerParkingTest, PauseZeroStopsTheGuardUntilAPositivePause) {
    Load();
    Caught();
    Simulate(0.5f);
    scan->Pause(0);
    EXPECT_TRUE(path->isPaused());
    EXPECT_FALSE(Walking());
    Simulate(10);
    EXPECT_TRUE(path->isPaused());
    EXPECT_FALSE(Walking());
    // A positive pause on a guard who is already stopped starts the resume timer: he still stands
    // after 0.9 s and walks by 1.1 s.
    scan->Pause(1);
    Simulate(0.9f);
    EXPECT_FALSE(Walking());
    Simulate(0.2f);
    EXPECT_FALSE(path->isPaused());
    EXPECT_TRUE(Walking());
}

TEST_F(TriggerParkingTest, ASecondPauseReplacesThePendingResume) {
    Load();
    Caught();
    Simulate(0.5f);
    scan->Pause(1);
    Simulate(0.5f);
    scan->Pause(2);
    // Counted from the first Pause(), this reaches 1.5 s, past its resume at 1 s. The second call
    // came at 0.5 s, so its own resume is due at 2.5 s, and the last check is made at 2.6 s.
    Simulate(1.0f);
    EXPECT_TRUE(path->isPaused()) << "the first resume was replaced";
    EXPECT_FALSE(Walking());
    Simulate(1.1f);
    EXPECT_FALSE(path->isPaused());
    EXPECT_TRUE(Walking());
}

TEST_F(TriggerParkingTest, FinishingTheScanDropsAPendingResume) {
    Load();
    Caught();
    Simulate(0.5f);
    scan->Pause(1);
    scan->FinishSecurityScan();
    // Two seconds outlast the 1 s pause, so a resume still pending would have set "walk" again by
    // now.
    Simulate(2);
    EXPECT_FALSE(Walking()) << "the guard's round is over";
}

TEST_F(TriggerParkingTest, ValidateNamesTheGaugeTheHoldPositionTheGuardAndTheGate) {
    Load();
    std::vector<std::string> missing;
    scan->Validate(missing);
    EXPECT_TRUE(missing.empty());
    // None of its references is set, so each required one is reported, in the order of the list
    // below.
    TriggerParking bare;
    bare.Validate(missing);
    EXPECT_EQ(missing, (std::vector<std::string>{"image", "playerPosition", "securityGuard", "gate"}));
}

}  // namespace
