/*
 * Drives the truck into a tagged zone and follows a filling station through its cut-scene: camera
 * on, truck parked, ring filled frame by frame, then the truck released or the level completed.
 * Load builds the scene and has to run before AddPark or AddFuelPark, which put the component on
 * the station it created; EnterZone then sets things going. The names cross over: OilRefainery
 * answers to "Park" zones and OnParkRefinery, OilParkRefainery to "FuelPark" zones and
 * OnOilRefinery.
 */
#include "engine/input/Input.h"
#include "game/level_play/objectives/OilParkRefainery.h"
#include "game/level_play/objectives/OilRefainery.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

constexpr Vector3 kZone{40, 3, 0};
constexpr Vector3 kInZone{40, 0.6f, 0};
// Lies 50 m from kInZone (40 m in x, 30 m in z), so a truck found here was moved by the station
// and did not just stop in the zone.
constexpr Vector3 kParked{80, 0.6f, 30};

/// What a station of either kind shows and uses, as the scene gives it.
struct StationScene {
    GameObject *station, *position, *camera, *animatedObject, *effect, *arrow, *ring;
    Image* fill;
};

class RefineryTest : public LevelPlayScene {
protected:
    /// A level that starts with the tanker, a station of the given kind (its zone tagged "Park"
    /// or "FuelPark" ahead of the truck) and, when asked, a zone of the other kind elsewhere.
    void Load(bool park, bool zoneOfTheOtherKind = false, bool stationActive = true) {
        Choose("challange", 1);
        GameObject* level = LevelContent("Level1", true);
        const char* tag = park ? "Park" : "FuelPark";
        // With park true and the other kind asked for, the tag is "FuelPark"; the station added
        // later is still the Park one, so zone and station do not match.
        Zone(level, zoneOfTheOtherKind ? (park ? "FuelPark" : "Park") : tag, kZone);

        s.station = Object("Station 01", {80, 0, 0}, level);
        s.station->SetActive(stationActive);
        s.position = Object("ParkMarker", kParked, s.station);
        // These objects start switched off, so one found active later was switched on by the
        // station.
        auto hidden = [&](const char* name) {
            GameObject* go = Object(name, {80, 0, 0}, s.station);
            go->SetActive(false);
            return go;
        };
        s.camera = hidden("StationCamera");
        s.animatedObject = hidden("FillingArm");
        s.effect = hidden("Effect");
        s.arrow = hidden("Arrow");
        s.ring = Object("FillingRing");
        s.ring->SetActive(false);
        s.fill = Object("Fill", Vector3::zero, s.ring)->AddComponent<Image>();
        s.fill->type = ImageType::Filled;
        oldmesh = hidden("OldMesh");
        newmesh = hidden("NewMesh");
        patrol = hidden("PatrolPicture");
        ui = MakeUi();
        MakeManager({level});
    }
    // A template because the two station classes are wired alike through fields of the same names;
    // a field renamed in just one of them stops this from compiling.
    template <class T>
    void Wire(T& c) {
        c.position = s.position;
        c.camera = s.camera;
        c.animatedObject = s.animatedObject;
        c.effect = s.effect;
        c.arrow = s.arrow;
        c.fillingImage = s.ring;
        c.driveCamera = driveCamera;
    }
    // isOilRefinery makes the station start when it is enabled, without a zone; isCompleteLevel
    // makes it end the level instead of releasing the truck.
    OilRefainery* AddPark(bool isCompleteLevel = false, bool isOilRefinery = false) {
        return s.station->AddComponentWith<OilRefainery>([&](OilRefainery& r) {
            Wire(r);
            r.isCompleteLevel = isCompleteLevel;
            r.isOilRefinery = isOilRefinery;
        });
    }
    // The mesh change, the animated object and the patrol picture are on in each test that uses
    // this station.
    OilParkRefainery* AddFuelPark(bool isCompleteLevel = false) {
        return s.station->AddComponentWith<OilParkRefainery>([&](OilParkRefainery& r) {
            Wire(r);
            r.isCompleteLevel = isCompleteLevel;
            r.isChangeMesh = true;
            r.oldmesh = oldmesh;
            r.newmesh = newmesh;
            r.isAnimateObject = true;
            r.isPatrollevel = true;
            r.Image_ = patrol;
        });
    }
    /// Drives the truck into the zone and stays there until its ring is full.
    void EnterZone() {
        Frames(5);
        Teleport(kInZone);
        // Ten frames are enough for the zone to raise its event, but the cut-scene waits another
        // half second, so callers simulate further before they look for the camera.
        Frames(10);
    }
    // Both conditions count: the truck must be within a millimetre of the marker and held
    // kinematic, which tells parking apart from merely passing the spot.
    bool Parked() const {
        return Vector3::Distance(truck()->transform().position(), kParked) < 1e-3f && truckBody()->isKinematic();
    }
    // The state lasts until the opposite call, so a short press is down, one frame, then up.
    void Hold(const char* button, bool down) { w.Service<Input>().SetButton(button, down); }

    StationScene s{};
    GameObject *oldmesh = nullptr, *newmesh = nullptr, *patrol = nullptr;
    UIManagerObject* ui = nullptr;
};

// The number of frames is counted from the moment the ring is armed to the frame in which the
// station switches itself off.
struct FillCase {
    bool park;
    int frames;
};

class RefineryFillTest : public RefineryTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RefineryFillTest, ParksTheTruckFillsTheRingFrameByFrameAndReleasesTheTruck) {
    const FillCase c = GetParam();
    Load(c.park);
    OilRefainery* park = c.park ? AddPark() : nullptr;
    OilParkRefainery* fuel = c.park ? nullptr : AddFuelPark();
    // One of the two pointers is null in each run, so the flag is read through the one that was
    // created.
    auto armed = [&] { return park ? park->isStartFilling : fuel->isStartFillingPark; };
    EnterZone();
    Simulate(0.7f);
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf()) << "the camera rig's controls are off";
    EXPECT_TRUE(ui->CutSceneObject->activeSelf());
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(s.effect->activeSelf());

    ASSERT_TRUE(w.RunUntil(armed, 400));
    EXPECT_TRUE(s.animatedObject->activeSelf());
    EXPECT_EQ(s.fill->fillAmount(), 0.0f);
    int frames = 0;
    // The limit of 400 ends the loop if the station never switches off; the frame count below then
    // fails instead of the test hanging.
    while (s.station->activeSelf() && frames < 400) {
        Frames(1);
        ++frames;
        // In the last frame the station has already switched off its ring and effect along with
        // itself, so they are checked just while it is active.
        if (s.station->activeSelf()) {
            EXPECT_TRUE(s.ring->activeSelf());
            EXPECT_TRUE(s.effect->activeSelf());
        }
    }
    // Exact on purpose: a different fill step, or one frame more or less before the release, shows
    // up here.
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(s.fill->fillAmount(), 1.0f);
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_TRUE(driveCamera->activeSelf());
    EXPECT_FALSE(ui->CutSceneObject->activeSelf());
    EXPECT_FALSE(s.ring->activeSelf());
    EXPECT_FALSE(s.animatedObject->activeSelf());
    EXPECT_FALSE(s.effect->activeSelf());
    EXPECT_FALSE(s.arrow->activeSelf());
    EXPECT_FALSE(truckBody()->isKinematic()) << "the truck drives on";
    // A level-ending station completes one second after filling, so two quiet seconds show that
    // this one does not.
    Simulate(2);
    EXPECT_FALSE(ui->isAnyPanel);
}

// The label becomes part of the test name and has to be unique within the suite, so a second case
// of the same kind needs a label of its own.
INSTANTIATE_TEST_SUITE_P(Stations, RefineryFillTest,
                         ::testing::Values(FillCase{true, 201}, FillCase{false, 250}),
                         [](const auto& p) { return p.param.park ? "Park" : "FuelPark"; });

class RefineryTagTest : public RefineryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefineryTagTest, AZoneOfTheOtherKindNeverStartsTheStation) {
    const bool park = GetParam();
    Load(park, /*zoneOfTheOtherKind=*/true);
    if (park)
        AddPark();
    else
        AddFuelPark();
    // Both counters exist before the truck moves, so the event cannot slip by uncounted. Without
    // the count, a zone that never fired would let the test pass for the wrong reason.
    EventCount parkEvents(TriggerObject::OnParkRefinery, physics);
    EventCount fuelEvents(TriggerObject::OnOilRefinery, physics);
    EnterZone();
    EXPECT_EQ(park ? fuelEvents.count : parkEvents.count, 1) << "the zone itself did fill";
    Simulate(8);
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(Parked());
    EXPECT_TRUE(s.station->activeSelf());
    EXPECT_FALSE(s.ring->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Stations, RefineryTagTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Park" : "FuelPark"; });

TEST_F(RefineryTest, HoldingFillingOnlyCountsOnceTheStationHasBegunAndThenFillsBeforeTheTruckIsParked) {
    Load(true);
    OilRefainery* station = AddPark();
    // The button stays down for the whole test, so the same hold that is ignored here has to take
    // effect once the station has begun.
    Hold("Filling", true);
    Frames(30);
    EXPECT_FALSE(station->isStartFilling) << "held on the way, far from the station";
    EXPECT_FALSE(s.ring->activeSelf());

    Teleport(kInZone);
    // Stops in the first frame with the camera on, before the truck is moved; two more frames are
    // then enough for the held button to arm the ring.
    ASSERT_TRUE(w.RunUntil([&] { return s.camera->activeSelf(); }, 20));
    ASSERT_FALSE(Parked());
    Frames(2);
    EXPECT_FALSE(Parked());
    EXPECT_TRUE(station->isStartFilling);
    EXPECT_TRUE(s.ring->activeSelf());
    EXPECT_TRUE(s.effect->activeSelf());
    EXPECT_GT(s.fill->fillAmount(), 0.0f);
}

TEST_F(RefineryTest, APressOfFillingParkAtTheStationFillsToTheEnd) {
    Load(false);
    OilParkRefainery* station = AddFuelPark();
    Frames(2);
    Hold("FillingPark", true);
    Frames(1);
    Hold("FillingPark", false);
    Frames(5);
    EXPECT_FALSE(station->isStartFillingPark) << "pressed on the way, far from the station";
    EnterZone();
    Simulate(1.5f);  // parked, before the sequence arms the ring itself
    ASSERT_TRUE(Parked());
    ASSERT_FALSE(station->isStartFillingPark);
    // The old mesh was hidden in Load, so the station itself has shown it by now; it gives way to
    // the new one when filling starts.
    EXPECT_TRUE(oldmesh->activeSelf());
    EXPECT_FALSE(patrol->activeSelf()) << "the patrol picture shows only at the start";
    Hold("FillingPark", true);
    Frames(1);
    Hold("FillingPark", false);
    Frames(9);
    EXPECT_TRUE(station->isStartFillingPark);
    // The frame of the press counts as well: 1 with the button down and 9 with it up make 10
    // steps, so filling goes on after the release.
    EXPECT_NEAR(s.fill->fillAmount(), 10 * OilParkRefainery::kFillStep, 1e-5f);
    EXPECT_FALSE(oldmesh->activeSelf());
    EXPECT_TRUE(newmesh->activeSelf());
    EXPECT_TRUE(s.effect->activeSelf());
}

TEST_F(RefineryTest, ThePatrolPictureShowsUntilTheTruckIsParked) {
    Load(false);
    AddFuelPark();
    EventCount fuelEvents(TriggerObject::OnOilRefinery, physics);
    Frames(5);
    Teleport(kInZone);
    // Waits for the event itself, not a fixed number of frames, because the half second is
    // measured from here: 0.56 s is just past it.
    ASSERT_TRUE(w.RunUntil([&] { return fuelEvents.count == 1; }, 20));
    EXPECT_TRUE(patrol->activeSelf());
    EXPECT_FALSE(s.camera->activeSelf()) << "the cut-scene waits half a second";
    Simulate(0.56f);
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(patrol->activeSelf());
    Simulate(0.6f);
    EXPECT_FALSE(patrol->activeSelf());
}

TEST_F(RefineryTest, AStationMarkedToStartByItselfRunsTheMomentItIsEnabled) {
    // The station is inactive when its component is added, so its enabling is put off until the
    // test switches it on. The truck never enters the zone.
    Load(true, false, /*stationActive=*/false);
    AddPark(false, /*isOilRefinery=*/true);
    Frames(5);
    EXPECT_FALSE(s.camera->activeSelf());
    s.station->SetActive(true);
    // No frame runs in between: the cut-scene has to start inside SetActive, without the
    // half-second wait that follows a zone.
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(ui->CutSceneObject->activeSelf());
    Simulate(0.2f);
    EXPECT_TRUE(Parked());
}

class RefineryCompleteTest : public RefineryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefineryCompleteTest, ALevelEndingStationKeepsTheTruckParkedAndCompletesASecondLater) {
    const bool park = GetParam();
    Load(park);
    if (park)
        AddPark(/*isCompleteLevel=*/true);
    else
        AddFuelPark(/*isCompleteLevel=*/true);
    EnterZone();
    ASSERT_TRUE(w.RunUntil([&] { return !s.station->activeSelf(); }, 1000));
    EXPECT_TRUE(Parked());
    // 0.9 s and then 1.1 s after the station switches off enclose the one-second delay from both
    // sides.
    Simulate(0.9f);
    EXPECT_FALSE(ui->levelComplete);
    Simulate(0.2f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(driveCamera->activeSelf()) << "the camera rig stays off";
}

INSTANTIATE_TEST_SUITE_P(Stations, RefineryCompleteTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Park" : "FuelPark"; });

}  // namespace
