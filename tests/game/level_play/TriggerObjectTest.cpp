/*
 * Puts a truck into trigger zones of a simulated level and checks the effect on the ring, the
 * coins, the finish, the camera and the trailers. Load builds the level, its screens and the
 * manager; a test then adds zones, teleports the truck and runs frames or exact physics steps.
 * Ring timing is measured from the step an EnterProbe recorded, not from the teleport, so the
 * counts don't depend on how soon the contact is noticed.
 */
#include "engine/core/Log.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

// kInZone shares x and z with kZone, so a teleport there lands inside a zone placed at kZone.
// kAway is 120 units off in x and 60 in z, far enough to count as having left.
constexpr Vector3 kZone{60, 3, 0};
constexpr Vector3 kInZone{60, 0.6f, 0};
constexpr Vector3 kAway{-60, 0.6f, 60};

class TriggerObjectTest : public LevelPlayScene {
protected:
    /// Level 1 of `mode`, starting with or without the trailer.
    void Load(const std::string& mode, bool trailer) {
        Choose(mode, 1);
        level = LevelContent("Level1", trailer);
        ui = MakeUi();
        MakeManager({level}, {level});
        Frames(20);  // settle on the ground
    }
    GameObject* level = nullptr;
    UIManagerObject* ui = nullptr;
};

// `steps` runs from the physics step that recorded the entry to the step that raises the event, so
// it is a difference and not an absolute step number.
struct ZoneCase {
    const char* tag;
    Event<>* event;
    uint64_t steps;
};

class ZoneFill : public TriggerObjectTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneFill, RingCompletesOnItsExactStepRaisesOnceAndTheZoneGoes) {
    const ZoneCase& c = GetParam();
    Load("challange", false);
    GameObject* zone = Zone(level, c.tag, kZone);
    EnterProbe* probe = zone->GetComponent<EnterProbe>();
    // The zone is destroyed before the last check. The Ref then reads null, while the plain `zone`
    // pointer would dangle and must not be used after the event.
    Ref<GameObject> zoneRef = zone;
    EventCount raised(*c.event, physics);

    EXPECT_FALSE(ringImage->gameObject().activeSelf());
    Teleport(kInZone);
    ASSERT_TRUE(w.RunUntil([&] { return probe->entered; }, 5));
    const uint64_t entered = probe->enterStep;
    StepTo(entered + 1);
    EXPECT_TRUE(ringImage->gameObject().activeSelf()) << "the ring shows while the truck stands in the zone";
    // One step short of the end, step 5 of 6 or 20 of 21: the ring is nearly full but the event
    // must still be missing, which pins the exact step from below.
    StepTo(entered + c.steps - 1);
    EXPECT_EQ(raised.count, 0);
    EXPECT_TRUE(ringImage->gameObject().activeSelf());
    EXPECT_GT(ringImage->fillAmount(), 0.9f);
    StepTo(entered + c.steps);
    EXPECT_EQ(raised.count, 1);
    EXPECT_EQ(raised.step - entered, c.steps);
    EXPECT_FALSE(ringImage->gameObject().activeSelf());
    EXPECT_EQ(ringImage->fillAmount(), 0.0f);

    Frames(30);
    EXPECT_EQ(raised.count, 1);
    EXPECT_EQ(zoneRef.get(), nullptr);  // destroyed: each zone fires once
}

INSTANTIATE_TEST_SUITE_P(TriggerObject, ZoneFill,
                         ::testing::Values(ZoneCase{"Park", &TriggerObject::OnParkRefinery, 6},
                                           ZoneCase{"FuelPark", &TriggerObject::OnOilRefinery, 6},
                                           ZoneCase{"Attach", &TriggerObject::OnCarAttach, 21}),
                         [](const ::testing::TestParamInfo<ZoneCase>& p) { return std::string(p.param.tag); });

TEST_F(TriggerObjectTest, LeavingTheAttachZoneAfterTenStepsStartsTheCountAgain) {
    Load("challange", false);
    GameObject* zone = Zone(level, "Attach", kZone);
    EnterProbe* probe = zone->GetComponent<EnterProbe>();
    EventCount attached(TriggerObject::OnCarAttach, physics);

    Teleport(kInZone);
    ASSERT_TRUE(w.RunUntil([&] { return probe->entered; }, 5));
    StepTo(probe->enterStep + 10);
    // Half full after 10 steps means 0.05 a step, so the ring is full at about step 20 and the
    // event follows on step 21, as in the "Attach" row above.
    EXPECT_NEAR(ringImage->fillAmount(), 0.5f, 1e-4f);
    EXPECT_TRUE(ringImage->gameObject().activeSelf());
    Teleport(kAway);
    Frames(3);
    EXPECT_EQ(ringImage->fillAmount(), 0.0f);
    EXPECT_FALSE(ringImage->gameObject().activeSelf()) << "the ring goes with the truck leaving the zone";

    // The flag has to be cleared by hand. Left set, RunUntil would stop at once and the steps
    // below would be counted from the first visit's enterStep.
    probe->entered = false;
    Teleport(kInZone);
    ASSERT_TRUE(w.RunUntil([&] { return probe->entered; }, 5));
    // Had the first visit's 10 steps been kept, the event would have come about 11 steps into this
    // visit; none by step 20 shows the count began again from zero.
    StepTo(probe->enterStep + 20);
    EXPECT_EQ(attached.count, 0);
    StepTo(probe->enterStep + 21);
    EXPECT_EQ(attached.count, 1);
}

TEST_F(TriggerObjectTest, FinishCompletesOnceStopsTheTruckAndTheClock) {
    Load("challange", true);
    GameObject* finish = Zone(level, "Finish", kZone);
    Object("Flag", Vector3::zero, finish);
    // The markers tell the two finish zones apart: the first goes inactive when its zone is taken,
    // the second must stay active to show its zone was ignored.
    GameObject* marker = Object("Marker", Vector3::zero, finish);
    GameObject* second = Zone(level, "Finish", {-60, 3, 60});
    Object("Flag", Vector3::zero, second);
    GameObject* secondMarker = Object("Marker", Vector3::zero, second);

    Teleport(kInZone);
    Frames(2);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(triggers()->isStop);
    EXPECT_FALSE(manager->vehicleController->enabled());
    EXPECT_TRUE(counterUp->stopTimer);
    EXPECT_FALSE(ui->resetBtn->activeSelf());
    EXPECT_TRUE(ui->isAnyPanel);

    // The finish plays out in stages: controls and clock stop within two frames, the body is
    // kinematic about 1.1 s later, and the complete screen is still closed at about 1.2 s but open
    // by 3.2 s.
    Simulate(1.1f);
    EXPECT_TRUE(truckBody()->isKinematic());
    Teleport(kAway);  // the second destination is ignored
    Frames(2);
    EXPECT_TRUE(secondMarker->activeSelf());
    EXPECT_FALSE(ui->levelComplete);
    Simulate(2.0f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_TRUE(ui->levelCompleteMenu->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf());
}

TEST_F(TriggerObjectTest, LevelCoinsCountOnlyInTheLevelBonusRingsGoStraightToTheBalance) {
    // A balance of 100 keeps the two counts apart: the level coin puts 50 in coinsCounter and
    // leaves 100 here, then the bonus ring makes it 150 and leaves coinsCounter at 50.
    PrefsManager::SetCoinsValue(100);
    Load("challange", false);
    GameObject* coin = Zone(level, "coin", kZone, {4, 4, 4});
    GameObject* ring = Zone(level, "CheckPoint", {-60, 3, 60}, {4, 4, 4});

    Teleport(kInZone);
    Frames(2);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(manager->coinsCounter, 50);  // counted once though two colliders entered
    EXPECT_TRUE(triggers()->coinEffect->activeSelf());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);

    Teleport(kAway);
    Frames(2);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 150);
    EXPECT_EQ(manager->coinsCounter, 50);
    EXPECT_TRUE(ui->DialogShow->activeSelf());
    Simulate(1.1f);
    EXPECT_FALSE(triggers()->coinEffect->activeSelf());
    EXPECT_FALSE(triggers()->CheckpointEffect->activeSelf());
}

TEST_F(TriggerObjectTest, WaterOffersAFreeContinueFromTheSharedBudget) {
    Load("challange", false);
    Zone(level, "Water", kZone);
    Teleport(kInZone);
    Frames(2);
    // The chance is spent as soon as the water is touched, taking the budget from 6 to 5. The
    // panel follows after a delay, hence the 1.1 s wait before it is checked.
    EXPECT_EQ(UIManagerObject::totalChance, 5);
    EXPECT_EQ(ui->failStatment, "Fall From Height.");
    Simulate(1.1f);
    EXPECT_TRUE(ui->freeRevivePanel->activeSelf());
}

TEST_F(TriggerObjectTest, LevelStartingWithATrailerCouplesItAtTheFirstFrames) {
    Load("challange", true);
    EXPECT_TRUE(tanker()->activeSelf());
    EXPECT_TRUE(coupling()->IsAttached());
    EXPECT_EQ(rig->framing, CameraChanger::Framing::OneTrailer);
    EXPECT_NEAR(triggers()->positionOfTrailer.localPosition.z, -8.5f, 1e-3f);
}

TEST_F(TriggerObjectTest, LevelStartingWithoutATrailerSwitchesItOff) {
    Load("challange", false);
    EXPECT_FALSE(tanker()->activeSelf());
    EXPECT_FALSE(coupling()->IsAttached());
    EXPECT_EQ(rig->framing, CameraChanger::Framing::NoTrailer);
}

TEST_F(TriggerObjectTest, SecondTrailerHangsBehindTheFirstAndFlyingDropsTheTrailer) {
    Load("challange", true);
    triggers()->AttachSecondTrailer();
    Frames(2);
    EXPECT_TRUE(secondTanker()->activeSelf());
    EXPECT_NE(coupling()->secondTrailer(), nullptr);
    EXPECT_EQ(rig->framing, CameraChanger::Framing::TwoTrailers);

    // Flying switches the tanker off and takes gravity from the truck; going back to ground must
    // bring the same tanker back, so the two calls are checked as a pair.
    triggers()->ChangeToFly();
    EXPECT_FALSE(tanker()->activeSelf());
    EXPECT_FALSE(truckBody()->useGravity());
    triggers()->ChangeToGround();
    EXPECT_TRUE(tanker()->activeSelf());
}

}  // namespace
