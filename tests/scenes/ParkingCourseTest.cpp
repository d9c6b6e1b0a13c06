// A parking course as the scene builds it, on the parking fixture's flat yard:
// every piece wired, the truck driven by its physics into a built hurdle and
// into the built bay, and the built scan with its guard, gate and gauge.

#include "scenes/ParkingCourse.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/common/ShowObject.h"
#include "game/parking/ParkingHurdle.h"
#include "game/parking/ParkingPointHandler.h"
#include "game/parking/SceneParts.h"
#include "game/parking/TriggerParking.h"
#include "scenes/LevelContent.h"
#include "scenes/content/EnvironmentDef.h"
#include "sdk/nav/PathFollower.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "tests/game/parking/ParkingScene.h"

namespace {

using namespace parking_test;

/// Flat land at height 0, as the fixture's ground.
std::shared_ptr<EnvironmentTerrain> FlatYard() {
    EnvironmentDef def;
    def.name = "flat";
    def.origin = {-200, 0, -200};
    def.size = {400, 10, 400};
    def.resolution = 9;
    def.baseHeight = 0;
    return std::make_shared<EnvironmentTerrain>(def);
}

LevelPlacement At(float x, float z, float yaw = 0) { return {{x, 0, z}, false, yaw}; }

class ParkingCourseTest : public ParkingScene {
protected:
    /// The fixture's level with `def`'s course built into it (the truck starts at the origin facing +z).
    void Build(const LevelDef& def) {
        Load([&](GameObject* content) {
            course = content->AddComponentWith<::LevelContent>([&](::LevelContent& c) {
                c.def = def;
                c.playerposition = ChildAt(content, 0);  // the fixture's start marker
            });
            BuildParkingCourse(w, def, *yard, content, *course, nullptr);
        });
        // The scene's own views and blinker in place of the fixture's.
        cameras = BuildParkingCameras(w);
        manager->killCam = cameras.killCam;
        manager->parkingEndCamera = cameras.parkingEndCamera;
        blinker = OnBlink::Instance.get();
        Frames(3);
    }
    /// A bay ahead of the start: its mouth 8 m ahead, 12 m deep, entered heading +z.
    static LevelDef Bay() {
        LevelDef def;
        def.parkingSpot = LevelParkingSpotDef{At(0, 14), 4.5f, 12};
        return def;
    }
    static LevelDef WithScan() {
        LevelDef def = Bay();
        def.parkingSpot->at = At(30, 60);
        LevelScanDef s;
        s.zone = {At(0, 20), {7, 4, 14}};
        s.playerPosition = At(0, 20);
        s.path = {At(3, 14), At(3, 26), At(-3, 26), At(-3, 14)};
        s.pauses = {0, 1.5f, 0, 0};
        s.gate = At(0, 34);
        s.gateWidth = 7;
        def.scan = s;
        return def;
    }
    void Drive(float throttle) {
        VehicleInput in;
        in.throttle = throttle;
        w.Service<MobileInputManager>().SetInput(in);
    }
    /// Frames in `seconds` (one physics step of 0.02 s each).
    static int FramesIn(int seconds) { return seconds * 50; }
    int Fails() const { return fails; }
    void CountFails() {
        ui->PhaseChanged().Subscribe([this](LevelOutcome::Phase p) {
            if (p == LevelOutcome::Phase::Failed) ++fails;
        });
    }

    std::shared_ptr<EnvironmentTerrain> yard = FlatYard();
    ::LevelContent* course = nullptr;
    ParkingCameras cameras;
    int fails = 0;
};

TEST_F(ParkingCourseTest, EveryPieceIsWiredAndEachHurdleFlashesAlone) {
    LevelDef def = WithScan();
    for (const HurdleFootprint& f : kHurdleKinds) def.hurdles.push_back({f.kind, At(-20 + 8 * float(def.hurdles.size()), -30, 30)});
    def.hurdles.push_back({HurdleKind::Cone, At(20, -40)});
    Build(def);

    // Every reference of every piece is set.
    for (Component* piece : level->GetComponentsInChildren<Component>(true)) {
        std::vector<std::string> missing;
        piece->Validate(missing);
        for (const std::string& field : missing) ADD_FAILURE() << piece->gameObject().name << ": " << field << " is unset";
    }
    ASSERT_EQ(course->hurdles.size(), def.hurdles.size());
    for (size_t i = 0; i < def.hurdles.size(); ++i) {
        GameObject* h = course->hurdles[i].get();
        const HurdleFootprint& f = FootprintOf(def.hurdles[i].kind);
        SCOPED_TRACE(f.name);
        ASSERT_NE(h->GetComponent<ParkingHurdle>(), nullptr);
        // The collider owns the hurdle's object, matches the footprint across and along, stands on the ground.
        if (f.round) {
            const CapsuleCollider* c = h->GetComponent<CapsuleCollider>();
            ASSERT_NE(c, nullptr);
            EXPECT_FLOAT_EQ(c->radius() * 2, f.size.x);
            EXPECT_NEAR(c->center().y - c->height() * 0.5f, 0, 1e-4f);
            EXPECT_GE(c->height(), f.size.y);
        } else {
            const BoxCollider* b = h->GetComponent<BoxCollider>();
            ASSERT_NE(b, nullptr);
            EXPECT_FLOAT_EQ(b->size().x, f.size.x);
            EXPECT_FLOAT_EQ(b->size().z, f.size.z);
            EXPECT_NEAR(b->center().y - b->size().y * 0.5f, 0, 1e-4f);
        }
        EXPECT_NEAR(h->transform().position().y, 0, 1e-4f);
        EXPECT_NEAR(h->transform().eulerAngles().y, def.hurdles[i].at.yaw, 0.01f) << "turned to the file's heading";
        EXPECT_NE(h->GetComponentInChildren<MeshRenderer>(), nullptr);
    }
    // Two cones share a material until the blinker paints one: then only that one changes.
    MeshRenderer* touched = course->hurdles[0]->GetComponentInChildren<MeshRenderer>();
    MeshRenderer* other = course->hurdles.back()->GetComponentInChildren<MeshRenderer>();
    const Color before = other->sharedMaterial()->color();
    blinker->Blink(course->hurdles[0].get());
    w.RunFor(0.3);
    EXPECT_EQ(touched->sharedMaterial()->color(), Color::red);
    EXPECT_EQ(other->sharedMaterial()->color(), before);

    // The bay's trigger is the strip at the far end, facing the way in, with its handler.
    const BayTrigger strip = BayTriggerOf(*def.parkingSpot);
    GameObject* trigger = course->parkingTrigger.get();
    ASSERT_NE(trigger, nullptr);
    const Vector3 expected = course->parkingSpot->transform().TransformPoint({0, 0, strip.offset});
    EXPECT_NEAR(Vector3::Distance(trigger->transform().position(), expected + Vector3{0, strip.size.y * 0.5f, 0}), 0, 1e-3f);
    EXPECT_EQ(trigger->GetComponent<BoxCollider>()->size(), strip.size);
    EXPECT_TRUE(trigger->GetComponent<BoxCollider>()->isTrigger());
    ParkingPointHandler* handler = trigger->GetComponent<ParkingPointHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->arrows->activeSelf());
    EXPECT_FALSE(handler->confetti->activeSelf());

    // The scan zone: its renderer, its switched-off first child, the gauge shown while it is live.
    GameObject* zone = course->scanZone.get();
    ASSERT_NE(zone, nullptr);
    TriggerParking* scan = zone->GetComponent<TriggerParking>();
    ASSERT_NE(scan, nullptr);
    EXPECT_NE(zone->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_FALSE(ChildAt(zone, 0)->activeSelf());
    EXPECT_TRUE(scan->image->gameObject().activeSelf());
    EXPECT_EQ(scan->securityGuard.get(), course->securityGuard.get());
    EXPECT_EQ(scan->gate.get(), course->gate.get());
    EXPECT_FALSE(course->securityGuard->GetComponent<PathFollower>()->enabled());
    level->SetActive(false);
    EXPECT_FALSE(scan->image->gameObject().activeSelf()) << "the gauge goes with its level";
}

TEST_F(ParkingCourseTest, TheScanHoldsTheTruckTheGuardStopsWherePausedAndTheGateOpensAtHisRoundsEnd) {
    Build(WithScan());
    TriggerParking* scan = course->scanZone->GetComponent<TriggerParking>();
    GameObject* guard = course->securityGuard.get();
    PathFollower* path = guard->GetComponent<PathFollower>();
    Animator* walk = guard->GetComponent<Animator>();
    GateBoom* boom = course->gate->GetComponent<GateBoom>();
    Teleport({0, 0.6f, 18});
    ASSERT_TRUE(w.RunUntil([&] { return scan->isPark; }, FramesIn(5)));
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(scan->image->gameObject().activeSelf());
    EXPECT_TRUE(ChildAt(course->scanZone.get(), 0)->activeSelf()) << "the scanner works";
    EXPECT_TRUE(boom->blocker->enabled()) << "the lane is shut during the scan";
    EXPECT_EQ(course->gate->GetComponentInChildren<ParkingHurdle>(), nullptr) << "the gate stops, it does not fail";

    // At waypoint 1 (a pause of 1.5 s) he stands; then walks on.
    ASSERT_TRUE(w.RunUntil([&] { return path->currentWaypoint() == 2; }, FramesIn(20)));
    EXPECT_TRUE(path->isPaused());
    EXPECT_FALSE(walk->GetBool("walk"));
    w.RunFor(1.0);
    EXPECT_TRUE(path->isPaused());
    w.RunFor(0.7);
    EXPECT_FALSE(path->isPaused());
    EXPECT_TRUE(walk->GetBool("walk"));
    const float stride = std::fabs(guard->GetComponent<GuardGait>()->legAngle());
    w.RunFor(0.15);
    EXPECT_GT(std::fabs(guard->GetComponent<GuardGait>()->legAngle()) + stride, 1.0f) << "his legs swing";

    // The end of his round: the truck is free and the boom lifts off the lane.
    ASSERT_TRUE(w.RunUntil([&] { return path->isFinished(); }, FramesIn(30)));
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_TRUE(course->gate->GetComponent<Animator>()->GetBool("Open"));
    EXPECT_FALSE(ChildAt(course->scanZone.get(), 0)->activeSelf());
    w.RunFor(0.1);
    EXPECT_FALSE(boom->blocker->enabled());
    const Vector3 tipBefore = boom->boom->transform().TransformPoint({7, 0, 0});
    w.RunFor(2);
    EXPECT_GT(boom->boom->transform().TransformPoint({7, 0, 0}).y, tipBefore.y + 4) << "the boom stands up";
}

TEST_F(ParkingCourseTest, ArrivingInTheBuiltBayFreezesTheTruckAndShowsTheWinFourSecondsLaterFromTheEndCamera) {
    Build(Bay());
    ParkingPointHandler* handler = course->parkingTrigger->GetComponent<ParkingPointHandler>();
    Drive(0.5f);
    ASSERT_TRUE(w.RunUntil([&] { return Frozen(); }, FramesIn(30))) << "the truck never reached the far end";
    const double arrived = w.time().time();
    EXPECT_GT(truck()->transform().position().z, 14.0f) << "past the bay's middle";
    EXPECT_FALSE(handler->arrows->activeSelf());
    EXPECT_TRUE(handler->confetti->activeSelf());
    EXPECT_TRUE(cameras.parkingEndCamera->activeSelf());
    w.RunFor(0.5);
    const ParticleSystem* confetti = handler->confetti->GetComponent<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->isEmitting());
    EXPECT_GT(confetti->particleCount(), 10) << "the confetti bursts out";
    EXPECT_FALSE(driveCamera->activeSelf());
    ASSERT_TRUE(w.RunUntil([&] { return ui->levelComplete; }, FramesIn(6)));
    EXPECT_NEAR(w.time().time() - arrived, 4, 0.1);
    // The end camera's view: the truck ahead of it.
    const Transform& eye = cameras.parkingEndCamera->GetComponentInChildren<LookAtConstraint>()->transform();
    const Vector3 toTruck = (truck()->transform().position() - eye.position()).normalized();
    EXPECT_GT(Vector3::Dot(eye.forward(), toTruck), 0.99f);
    EXPECT_GT(Vector3::Distance(eye.position(), truck()->transform().position()), 8.0f);
}

/// Driving into a hurdle of each kind, low ones included (the truck's body stands above a cone).
class ParkingCourseHurdleTest : public ParkingCourseTest, public ::testing::WithParamInterface<HurdleKind> {};

TEST_P(ParkingCourseHurdleTest, DrivingIntoABuiltHurdleFailsTheLevelOnce) {
    LevelDef def = Bay();
    def.parkingSpot->at = At(40, 80);
    def.hurdles = {{GetParam(), At(0, 16, 90)}, {GetParam(), At(0.5f, 19)}};
    Build(def);
    CountFails();
    Drive(0.5f);
    ASSERT_TRUE(w.RunUntil([&] { return course->hurdles[0]->GetComponent<ParkingHurdle>()->_failedCalled; }, FramesIn(20)));
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(cameras.killCam->activeSelf());
    // Its camera looks down at the touched hurdle from a few metres off.
    const Transform& eye = cameras.killCam->GetComponentInChildren<Camera>()->transform();
    const Vector3 toHurdle = course->hurdles[0]->transform().position() - eye.position();
    EXPECT_GT(Vector3::Dot(eye.forward(), toHurdle.normalized()), 0.9f);
    EXPECT_GT(eye.position().y, 3.0f);
    EXPECT_EQ(blinker->BlinkObject.get(), course->hurdles[0].get());
    w.RunFor(2.5);
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_EQ(failText->text, "Be careful of the Hurdles");
    EXPECT_EQ(Fails(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParkingCourseHurdleTest,
                         ::testing::Values(HurdleKind::Cone, HurdleKind::Barrier, HurdleKind::Bollard,
                                           HurdleKind::Container, HurdleKind::Vehicle),
                         [](const auto& p) { return std::string(FootprintOf(p.param).name); });

}  // namespace
