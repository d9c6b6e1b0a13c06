/*
 * Plays the coupling cut-scene: the truck fills an "Attach" zone, is hidden while a spawned dummy
 * acts under a camera of its own, and comes back at a marker with its trailer coupled and the
 * route one checkpoint further. Load builds the level and has to run first, since the other
 * helpers and the tests use the pointers it sets. Couple starts the sequence, and the tests then
 * compare truck, coupling, route, cameras and UI at its stages. Level 1 differs: there the truck
 * stays off.
 */
#include "game/cameras/SmoothFollow_CE.h"
#include "game/level_play/objectives/TruckAttachHandler.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

constexpr Vector3 kZone{60, 3, 0};
constexpr Vector3 kInZone{60, 0.6f, 0};
// Well away from the zone, 40 m in x and 100 m in z, so the truck can be here only if it was
// placed.
constexpr Vector3 kReappear{100, 0.6f, 100};

/// A cut-scene dummy: an animated model (first child) and the tanker it backs onto.
PrefabRef DummyTemplate(const std::string& name = "Dummy") {
    // The function fills in the root of a spawned dummy. The order of the children matters: the
    // camera follows child 0 in the one-trailer cut-scene and child 1 in the two-trailer one, and
    // the model starts hidden so that showing it can be seen.
    return std::make_shared<Prefab>(name, [](GameObject& root) {
        World& world = root.world();
        world.CreateGameObject("Model", &root)->SetActive(false);
        world.CreateGameObject("DummyTanker", &root);
    });
}

class TruckAttachHandlerTest : public LevelPlayScene {
protected:
    /// A level without trailer: an "Attach" zone, the coupling cut-scene and a route of three checkpoints.
    void Load(int levelNumber, bool secondTruck, int vehicle = 0) {
        // levelNumber counts from 1 and has to be 1 or 2, as two levels are built: level 2 is
        // levels[1]. The vehicle number may lie outside the dummy list, which one test relies on.
        Choose("challange", levelNumber, 0, vehicle);
        std::vector<GameObject*> levels;
        for (int i = 1; i <= 2; ++i) levels.push_back(LevelContent("Level" + std::to_string(i), false));
        GameObject* level = levels[static_cast<size_t>(levelNumber - 1)];
        Zone(level, "Attach", kZone);

        GameObject* routeObj = Object("Route", Vector3::zero, level);
        std::vector<Ref<Checkpoint>> points;
        for (int i = 0; i < 3; ++i) {
            const Vector3 at{0, 0, 50.0f * static_cast<float>(i + 1)};
            GameObject* cp = Object("Checkpoint" + std::to_string(i), at, routeObj);
            // Switched off here, so a checkpoint found active later was turned on by the route.
            cp->SetActive(false);
            points.push_back(cp->AddComponent<Checkpoint>());
        }
        routeObj->AddComponentWith<CheckpointController>([&](CheckpointController& c) { c.CheckpointsList = points; });

        cutSceneCamera = Object("CutSceneCamera", Vector3::zero, level);
        follow = cutSceneCamera->AddComponent<SmoothFollow_CE>();
        cutSceneCamera->SetActive(false);
        GameObject* marker = Object("TruckPosition", kReappear, level);
        GameObject* handlerObj = Object("TruckAttach", {60, 0, -10}, level);
        handler = handlerObj->AddComponentWith<TruckAttachHandler>([&](TruckAttachHandler& h) {
            // The position in the list is the vehicle number, so 0 and 1 have a dummy and 7 falls
            // back to Dummy0.
            h.DummiesTruck = {DummyTemplate("Dummy0"), DummyTemplate("Dummy1")};
            h.camera = cutSceneCamera;
            h.truckPosition = marker;
            h.isSecondTruck = secondTruck;
        });
        ui = MakeUi();
        MakeManager(levels);
        // The dummy is spawned within this call or these frames, and the route's instance is read
        // after them; tests use both before the truck moves.
        Frames(20);
        route = CheckpointController::instance.get();
    }

    /// Drives into the zone and waits for the ring to fill.
    void Couple() {
        // The counter is set up before the teleport so that the event is not missed. A failed
        // ASSERT leaves just this helper, and the calling test carries on.
        EventCount attached(TriggerObject::OnCarAttach, physics);
        Teleport(kInZone);
        ASSERT_TRUE(w.RunUntil([&] { return attached.count == 1; }, 40));
    }
    GameObject* dummy() const { return handler->spawnTruck.get(); }

    TruckAttachHandler* handler = nullptr;
    GameObject* cutSceneCamera = nullptr;
    SmoothFollow_CE* follow = nullptr;
    UIManagerObject* ui = nullptr;
    CheckpointController* route = nullptr;
};

TEST_F(TruckAttachHandlerTest, CutSceneHandsBackTheTruckCoupledAtTheMarkerAndMovesTheRouteOn) {
    Load(2, false);
    ASSERT_NE(dummy(), nullptr);
    EXPECT_EQ(route->CheckpointId, 0);
    Couple();

    // No frame runs after Couple returns, so this whole switch to the cut-scene has to be done by
    // the end of the frame in which the event is counted.
    EXPECT_FALSE(truck()->activeSelf());
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(driveCanvas->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf());
    EXPECT_TRUE(ui->CutSceneObject->activeSelf());
    EXPECT_FALSE(ui->AllControlsbuttons->activeSelf());
    EXPECT_TRUE(cutSceneCamera->activeSelf());
    EXPECT_TRUE(dummy()->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(follow->target.get(), &dummy()->transform().GetChild(0)->gameObject());

    Simulate(1.1f);
    EXPECT_EQ(w.time().timeScale(), 0.5f);  // slow motion for half a second of game time
    ASSERT_TRUE(w.RunUntil([&] { return truck()->activeSelf(); }, 400));

    EXPECT_EQ(w.time().timeScale(), 1.0f);
    // Compared with exactly zero, which holds only until physics moves the truck; after the second
    // simulated below, the height is given 0.6 m of room.
    EXPECT_EQ(Vector3::Distance(truck()->transform().position(), kReappear), 0.0f);
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_TRUE(tanker()->activeSelf());
    EXPECT_TRUE(coupling()->IsAttached());
    EXPECT_EQ(coupling()->secondTrailer(), nullptr);
    EXPECT_EQ(rig->framing, CameraChanger::Framing::OneTrailer);
    // The route started at checkpoint 0; coupling counts as reaching it, so number 1 is now
    // current and switched on.
    EXPECT_EQ(route->CheckpointId, 1);
    EXPECT_TRUE(route->CheckpointsList[1]->gameObject().activeSelf());
    EXPECT_TRUE(driveCanvas->activeSelf());
    EXPECT_TRUE(driveCamera->activeSelf());
    EXPECT_FALSE(ui->CutSceneObject->activeSelf());
    EXPECT_FALSE(cutSceneCamera->activeSelf());
    EXPECT_FALSE(dummy()->activeSelf());

    Simulate(1.0f);  // the coupled rig stands on the ground
    EXPECT_TRUE(coupling()->IsAttached());
    EXPECT_LT(std::abs(truck()->transform().position().y - kReappear.y), 0.6f);
}

TEST_F(TruckAttachHandlerTest, AVehicleNumberWithoutADummyShowsVehicle0sAsTheLevelManagerPlaysIt) {
    // Capturing starts before Load because the warning is logged while the level is being set up,
    // not when the truck couples.
    LogCapture log;
    Load(2, false, 7);
    ASSERT_NE(dummy(), nullptr);
    EXPECT_EQ(dummy()->name, "Dummy0");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TruckAttachHandler: SELECTEDPlayer 7 has no cut-scene dummy; showing vehicle 0"));
    Couple();
    EXPECT_TRUE(dummy()->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(follow->target.get(), &dummy()->transform().GetChild(0)->gameObject()) << "the camera has its target";
    ASSERT_TRUE(w.RunUntil([&] { return truck()->activeSelf(); }, 400));
    EXPECT_TRUE(coupling()->IsAttached());
}

TEST_F(TruckAttachHandlerTest, FirstObjectiveLevelLeavesTheTruckOffForItsOwnCutScene) {
    Load(1, false);
    Couple();
    // After 5 s the route has moved on and the cut-scene overlay is gone, yet the camera still
    // runs; by 8 s camera and dummy are off too, and the truck is neither shown nor coupled.
    Simulate(5.0f);
    EXPECT_EQ(route->CheckpointId, 1);
    EXPECT_FALSE(ui->CutSceneObject->activeSelf());
    EXPECT_TRUE(cutSceneCamera->activeSelf());
    Simulate(3.0f);
    EXPECT_FALSE(cutSceneCamera->activeSelf());
    EXPECT_FALSE(dummy()->activeSelf());
    EXPECT_FALSE(truck()->activeSelf());
    EXPECT_FALSE(coupling()->IsAttached());
}

TEST_F(TruckAttachHandlerTest, SecondTruckCutSceneCouplesBothTrailersAndFramesThem) {
    Load(2, true);
    Couple();
    // With two trailers the camera follows the dummy's second child, the tanker, instead of the
    // model.
    EXPECT_EQ(follow->target.get(), &dummy()->transform().GetChild(1)->gameObject());
    ASSERT_TRUE(w.RunUntil([&] { return truck()->activeSelf(); }, 400));
    EXPECT_TRUE(coupling()->IsAttached());
    EXPECT_TRUE(secondTanker()->activeSelf());
    EXPECT_NE(coupling()->secondTrailer(), nullptr);
    EXPECT_EQ(rig->framing, CameraChanger::Framing::TwoTrailers);
    // Another second of physics shows that the second coupling holds and was not just made for one
    // frame.
    Simulate(1.0f);
    EXPECT_NE(coupling()->secondTrailer(), nullptr);
}

TEST_F(TruckAttachHandlerTest, SwitchedOffInSlowMotionTheCutSceneGivesTimeBack) {
    Load(2, false);
    Couple();
    Simulate(1.1f);
    // An ASSERT, because without slow motion running the 1.0 below would prove nothing.
    ASSERT_EQ(w.time().timeScale(), 0.5f);
    // The handler is switched off midway and no frame follows, so normal time has to be restored
    // during the switch-off itself.
    handler->gameObject().SetActive(false);
    EXPECT_EQ(w.time().timeScale(), 1.0f);
}

TEST_F(TruckAttachHandlerTest, CutSceneBindingsShowAndHideTheSpawnedDummysModel) {
    Load(2, false);
    GameObject* model = &dummy()->transform().GetChild(0)->gameObject();
    // Called directly, without zone or truck: the model was hidden by its template, so each check
    // shows the effect of the one call before it.
    handler->AttachForCutScene();
    EXPECT_TRUE(model->activeSelf());
    handler->UnAttachForCutScene();
    EXPECT_FALSE(model->activeSelf());
}

}  // namespace
