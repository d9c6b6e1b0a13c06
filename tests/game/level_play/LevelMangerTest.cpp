/*
 * Drives the level manager in a hand-built scene and checks what it activates, spawns and does to
 * the truck afterwards. A test stores its choice first, then builds the levels, the screen
 * controller and the manager, which acts on that choice as it wakes. From there the tests call the
 * manager's methods directly and run frames only where physics or a timer has to advance. The
 * level objects stay in the fixture's lists, so a result can be compared with the very objects
 * handed over.
 */
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

class LevelMangerTest : public LevelPlayScene {
protected:
    /// Three objective levels (the second starts without trailer) and two parking levels.
    void BuildLevels() {
        // Names count from 1 and the index from 0, so i = 1 builds "Level2", the one without
        // trailer.
        for (int i = 0; i < 3; ++i) levels.push_back(LevelContent("Level" + std::to_string(i + 1), i != 1));
        for (int i = 0; i < 2; ++i) parking.push_back(LevelContent("Parking" + std::to_string(i + 1), true));
    }
    // Call Choose before this, since the manager reads the stored choice as it wakes. A test that
    // must add something to a level first runs these steps itself, as the checkpoint test does.
    void Load() {
        BuildLevels();
        MakeUi();
        MakeManager(levels, parking);
    }
    // Keeps the order of the list, so comparing the result with a one-element vector proves both
    // that the right content is on and that no other is.
    std::vector<GameObject*> Active(const std::vector<GameObject*>& list) const {
        std::vector<GameObject*> out;
        for (GameObject* g : list)
            if (g->activeSelf()) out.push_back(g);
        return out;
    }

    std::vector<GameObject*> levels, parking;
};

struct Pick {
    const char* mode;
    int level;
    bool parkingList;
    // Counts from 0 within the chosen list, while `level` counts from 1: level 2 is expected at
    // index 1.
    int expectedIndex;
    // False for a level that has its content, but also for a number above the mode's bound, which
    // goes to level 1 without a message.
    bool logsFallback;
};

class LevelPick : public LevelMangerTest, public ::testing::WithParamInterface<Pick> {};

TEST_P(LevelPick, ActivatesExactlyOneContentAndSpawnsThereTunedByIt) {
    const Pick& p = GetParam();
    Choose(p.mode, p.level);
    // Has to exist before Load, because the fallback is logged while the manager wakes.
    LogCapture log;
    Load();

    const auto& list = p.parkingList ? parking : levels;
    const auto& other = p.parkingList ? levels : parking;
    ASSERT_EQ(Active(list), std::vector<GameObject*>{list[static_cast<size_t>(p.expectedIndex)]});
    EXPECT_TRUE(Active(other).empty());
    EXPECT_EQ(parkingEnv->activeSelf(), p.parkingList);
    EXPECT_EQ(offRoad->activeSelf(), !p.parkingList);
    EXPECT_FALSE(coins->activeSelf());
    EXPECT_FALSE(freeContent->activeSelf());

    ASSERT_NE(truck(), nullptr);
    // No frame has run since the spawn, so gravity has not moved the truck and the distance can be
    // exactly zero.
    EXPECT_EQ(Vector3::Distance(truck()->transform().position(), kStart), 0.0f);
    EXPECT_EQ(manager->CurrentLevelProperties.get(),
              list[static_cast<size_t>(p.expectedIndex)]->GetComponent<LevelProperties>());
    EXPECT_EQ(triggers()->isTrailer, manager->CurrentLevelProperties->isTrailor);
    // LevelContent writes 17 and 44 into the level's properties, so finding them on the controller
    // shows that the level's tuning reached the vehicle.
    EXPECT_EQ(manager->vehicleController->lowSpeedSteerAngle, 17);
    EXPECT_EQ(manager->vehicleController->speedLimit, 44);
    EXPECT_EQ(manager->ArrowSelectedPlayer.get(), triggers()->arrow.get());

    // For "challange" 12 this reads "LEVEL 12 has no prepared objective content (3 levels);
    // playing level 1". The check below works both ways: the text must also be absent where no
    // fallback is expected.
    const std::string fallback = "LevelManger: LEVEL " + std::to_string(p.level) + " has no prepared " +
                                 (p.parkingList ? "parking" : "objective") + " content (" +
                                 std::to_string(list.size()) + " levels); playing level 1";
    EXPECT_EQ(log.Contains(fallback), p.logsFallback);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndLevels, LevelPick,
    ::testing::Values(Pick{"challange", 1, false, 0, false},   // first level
                      Pick{"challange", 2, false, 1, false},   // a level without trailer
                      Pick{"challange", 27, false, 0, false},  // above the bound: silently level 1
                      Pick{"challange", 12, false, 0, true},   // below the bound, beyond the array
                      Pick{"challange", 0, false, 0, true},    // no such level number
                      Pick{"ParkingMode", 2, true, 1, false},
                      Pick{"ParkingMode", 42, true, 0, false},
                      Pick{"ParkingMode", 30, true, 0, true}),
    [](const ::testing::TestParamInfo<Pick>& p) {
        // gtest needs unique names made of letters, digits and underscores. Mode plus level number
        // gives that as long as no pair is listed twice.
        return std::string(p.param.mode) + "Level" + std::to_string(p.param.level);
    });

TEST_F(LevelMangerTest, FreeRoamShowsItsOwnContentAndKeepsTheTemplatesTuning) {
    Choose("free", 3);
    Load();

    EXPECT_TRUE(Active(levels).empty());
    EXPECT_TRUE(Active(parking).empty());
    EXPECT_TRUE(offRoad->activeSelf());
    EXPECT_TRUE(freeContent->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_TRUE(freeTimer->activeSelf());
    EXPECT_FALSE(horn->activeSelf());
    EXPECT_EQ(manager->CurrentLevelProperties.get(), freeContent->GetComponent<LevelProperties>());
    ASSERT_NE(truck(), nullptr);
    EXPECT_EQ(Vector3::Distance(truck()->transform().position(), kFreeStart), 0.0f);
    // The template adds its controller without changing it, so a default-constructed one holds the
    // values to expect.
    EXPECT_EQ(manager->vehicleController->lowSpeedSteerAngle, VehicleController{}.lowSpeedSteerAngle);
}

TEST_F(LevelMangerTest, ObjectiveListHidesTheFlyButtonAndAChosenVehicleBeyondTheListFallsBack) {
    Choose("challange", 1, /*selectMode=*/0, /*vehicle=*/7);
    LogCapture log;
    Load();
    EXPECT_FALSE(fly->activeSelf());
    ASSERT_NE(truck(), nullptr);
    EXPECT_EQ(truck()->name, "Truck0");
    EXPECT_TRUE(log.Contains("LevelManger: SELECTEDPlayer 7 has no vehicle template (2 vehicles); using vehicle 0"));
}

TEST_F(LevelMangerTest, MissingContentLogsAndLeavesNoVehicleButOperationsStaySafe) {
    Choose("challange", 1);
    LogCapture log;
    MakeUi();
    // With both lists empty there is not even a level 1 to fall back to, so no vehicle is spawned.
    MakeManager({});
    EXPECT_TRUE(log.Contains("LevelManger: no prepared objective content for LEVEL 1"));
    EXPECT_EQ(truck(), nullptr);
    Frames(2);
    // None of these calls has a truck to work on. Getting through them is the test, and the coin
    // count at the end shows that the manager still does its other work.
    manager->GamePlayRespawn();
    manager->RespawnNow();
    manager->SetPosition(freeMarker);
    manager->SetPosition(freeMarker, true);
    manager->AfterRefaineryProcess();
    manager->EndAttach(freeMarker, true);
    manager->ResetPlayer();
    manager->AddCoins(50);
    EXPECT_EQ(manager->coinsCounter, 50);
}

class CoinBanking : public LevelMangerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoinBanking, LevelCoinsWaitForTheResultScreenFreeRoamCoinsAreBankedAtOnce) {
    const std::string mode = GetParam();
    PrefsManager::SetCoinsValue(100);
    Choose(mode, 1);
    Load();
    Frames(2);
    manager->AddCoins(50);
    manager->AddCoins(50);
    EXPECT_EQ(manager->coinsCounter, 100);
    // In free roam the store grows to 100 + 50 + 50 = 200. In the other modes it stays at 100, and
    // the 100 collected are only in the counter.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), mode == "free" ? 200 : 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, CoinBanking, ::testing::Values("challange", "ParkingMode", "free"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST_F(LevelMangerTest, RespawnStandingStillOnlyMovesTheTruckBackToTheStart) {
    Choose("challange", 1);
    Load();
    Frames(30);
    Teleport({60, 0.6f, 20});
    Frames(1);
    // The frame after the teleport can leave the truck with some speed, and any speed would lead
    // to the freeze tested below.
    truckBody()->SetVelocity(Vector3::zero);
    truckBody()->SetAngularVelocity(Vector3::zero);

    manager->RespawnNow();
    EXPECT_FALSE(truckBody()->isKinematic());  // no freeze without speed
    EXPECT_EQ(Vector3::Distance(truck()->transform().position(), kStart), 0.0f);
}

TEST_F(LevelMangerTest, RespawnWhileMovingStopsAndFreezesTheTruckForAFifthOfASecond) {
    Choose("challange", 1);
    Load();
    Frames(30);
    // The tanker is a body of its own, so it needs its own speed to show that the respawn stops it
    // too.
    truckBody()->SetVelocity({0, 0, 8});
    tanker()->GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});

    manager->RespawnNow();
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_EQ(truckBody()->velocity().magnitude(), 0.0f);
    EXPECT_EQ(tanker()->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f);
    const Vector3 seat = tanker()->transform().localPosition();
    EXPECT_EQ(seat.x, 0.0f);
    EXPECT_NEAR(seat.z, triggers()->positionOfTrailer.localPosition.z, 1e-4f);
    // At 0.02 s a frame this is 5 frames, within the freeze. The next call adds 8, which makes
    // 0.26 s in all and passes the 0.2 s.
    Simulate(0.1f);
    EXPECT_TRUE(truckBody()->isKinematic());
    Simulate(0.16f);
    EXPECT_FALSE(truckBody()->isKinematic());
}

TEST_F(LevelMangerTest, RespawnAfterTheFirstCheckpointFacesBackAlongTheRoute) {
    Choose("challange", 1);
    // Load is not used here because the route has to hang under the first level before the manager
    // wakes.
    BuildLevels();
    GameObject* route = Object("Route", Vector3::zero, levels[0]);
    std::vector<Ref<Checkpoint>> points;
    for (int i = 0; i < 2; ++i) {
        GameObject* cp = Object("Checkpoint" + std::to_string(i), {0, 0.6f, 80.0f * static_cast<float>(i + 1)}, route);
        // Turned so that a truck left heading along +z or -z would fail: its dot product with this
        // direction is about 0.87 or -0.87, not -1.
        cp->transform().SetRotation(Quaternion::Euler(0, 30, 0));
        points.push_back(cp->AddComponent<Checkpoint>());
    }
    route->AddComponentWith<CheckpointController>([&](CheckpointController& c) { c.CheckpointsList = points; });
    MakeUi();
    MakeManager(levels, parking);
    Frames(10);

    CheckpointController::instance->CheckpointActivated();
    // The id is now one past the checkpoint just reached, so the respawn belongs at index 0, at z
    // = 80.
    ASSERT_EQ(CheckpointController::instance->CheckpointId, 1);
    manager->RespawnNow();

    const Transform& cp0 = points[0]->transform();
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), cp0.position()), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(truck()->transform().forward(), cp0.forward()), -1.0f, 1e-4f);
}

TEST_F(LevelMangerTest, LastChanceIsFreeThenTheButtonAsksForAVideoAndOnlyTheRewardRespawns) {
    Choose("challange", 1);
    Load();
    Frames(2);
    EXPECT_EQ(respawnLabel->text, "6");
    // Set by hand to skip the other chances: the next respawn uses up the last free one.
    UIManagerObject::totalChance = 1;

    Teleport({60, 0.6f, 20});
    manager->GamePlayRespawn();
    EXPECT_EQ(UIManagerObject::totalChance, 0);
    EXPECT_EQ(respawnLabel->text, "Ad");
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), kStart), 1e-4f);

    Frames(30);
    Teleport({60, 0.6f, 20});
    LogCapture log;
    manager->GamePlayRespawn();
    EXPECT_TRUE(log.Contains(RewardedAdsController::kNoVideoToast));
    EXPECT_EQ(Data::AdType, 5);
    EXPECT_EQ(UIManagerObject::totalChance, 0);
    EXPECT_EQ(respawnLabel->text, "Ad");
    // The truck was put at x 60, z 20, about 63 from the start. More than 50 therefore means that
    // pressing the button did not bring it back.
    EXPECT_GT(Vector3::Distance(truck()->transform().position(), kStart), 50.0f);

    // Raised by hand in place of a finished video. The respawn hangs on this event and not on the
    // button.
    Data::RewardedAdWatched();
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), kStart), 1e-4f);
}

TEST_F(LevelMangerTest, RefineryParkingFreezesBothBodiesAndOpensTheValveUntilReleased) {
    Choose("challange", 1);
    Load();
    Frames(10);
    GameObject* knob = Object("Valve", Vector3::zero, tanker());
    Animator* valve = knob->AddComponent<Animator>();
    // Starts switched off, so finding it enabled later shows that the manager turned it on.
    valve->SetEnabled(false);
    // The truck template leaves this field unset, so it has to be filled before SetPosition looks
    // for a valve.
    triggers()->truckKnob = knob;
    GameObject* bay = Object("Bay", {30, 0.6f, 30});

    manager->SetPosition(bay);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(tanker()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(Vector3::Distance(truck()->transform().position(), bay->transform().position()), 0.0f);
    EXPECT_EQ(tanker()->transform().localPosition().x, 0.0f);
    EXPECT_TRUE(valve->enabled());
    EXPECT_TRUE(valve->GetBool("Open"));
    EXPECT_FALSE(valve->GetBool("Close"));

    manager->AfterRefaineryProcess();
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_FALSE(tanker()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(valve->GetBool("Open"));
    EXPECT_TRUE(valve->GetBool("Close"));
    // Runs 3.1 / 0.02 = 155 frames, the time allowed for the animator to be switched off after the
    // release.
    Simulate(3.1f);
    EXPECT_FALSE(valve->enabled());
}

TEST_F(LevelMangerTest, ResetPlayerLiftsAndRightsTheTruckKeepingItsHeading) {
    Choose("challange", 1);
    Load();
    Frames(5);
    // Tilted on all three axes. Only the 70 degrees of heading may survive, so (40, 70, 20) has to
    // become (0, 70, 0).
    truck()->transform().SetRotation(Quaternion::Euler(40, 70, 20));
    const Vector3 before = truck()->transform().position();
    manager->ResetPlayer();
    // No frame runs between the two readings, so the lift of 5 is measured before gravity can act.
    EXPECT_NEAR(truck()->transform().position().y, before.y + 5, 1e-4f);
    const Vector3 e = truck()->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, 70, 1e-3f);
}

}  // namespace
