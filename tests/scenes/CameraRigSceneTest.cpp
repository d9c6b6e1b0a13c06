// The driving camera rig in the built gameplay scene: once the level has
// started, exactly one camera draws, it is the stored choice of the rig, and
// it stands behind and above the truck looking at it, framed for the trailer
// where the level starts coupled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiQuery.h"
#include "game/cameras/CameraChanger.h"
#include "game/cameras/CameraMouseDrag.h"
#include "game/cameras/RigCameraFollow.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/CameraRigPrefab.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "scenes/VehiclePrefabs.h"
#include "sdk/vehicle/TrailerCoupling.h"

namespace {

/// The cameras drawing to the screen (the mini-map's draws into its own texture).
std::vector<Camera*> ScreenCameras(World& w) {
    std::vector<Camera*> out;
    for (Camera* c : Camera::allCameras(w))
        if (!c->targetTexture) out.push_back(c);
    return out;
}

struct RigCase {
    const char* mode;
    int level;
    int vehicle;
    int storedCamera;
    bool coupled;  // the level starts with the tanker
};

class CameraRigScene : public ::testing::TestWithParam<RigCase> {
protected:
    CameraRigScene() { w.simulatedClock()->SetFrameStep(0.02); }
    ScopedPrefStore prefs;
    World w;
};

TEST_P(CameraRigScene, AfterTheStartTheOneDrawingCameraIsBehindAndAboveTheTruckLookingAtIt) {
    const RigCase& c = GetParam();
    PrefsManager::SetGameMode(c.mode);
    PrefsManager::SetLevelMode(std::string(c.mode) == "ParkingMode" ? 1 : 0);
    PrefsManager::SetCurrentLevel(c.level);
    PrefsManager::SetSelectedPlayerValue(c.vehicle);
    if (c.vehicle > 0) PrefsManager::SetPlayerState(c.vehicle, 1);  // a level plays only vehicles the profile owns
    PrefsManager::SetCameraValuePref(c.storedCamera);
    const GameplayScene scene = BuildGamePlayOffroad(w);
    w.RunFrames(75);

    LevelManger* manager = scene.levelManger;
    ASSERT_NE(manager, nullptr);
    GameObject* truck = manager->selectPlayer.get();
    ASSERT_NE(truck, nullptr);
    CameraChanger* changer = CameraChanger::instance.get();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(&changer->gameObject(), manager->drive_camera.get());
    EXPECT_EQ(changer->vehicleController.get(), manager->vehicleController.get());
    ASSERT_EQ(changer->vehicleCameras.size(), 3u);
    EXPECT_EQ(truck->GetComponent<TrailerCoupling>()->IsAttached(), c.coupled);

    const std::vector<Camera*> drawing = ScreenCameras(w);
    ASSERT_EQ(drawing.size(), 1u);
    const Camera& cam = *drawing[0];
    EXPECT_EQ(&cam.gameObject(), changer->vehicleCameras[static_cast<size_t>(c.storedCamera)].get());

    const Transform& t = truck->transform();
    const Vector3 eye = cam.transform().position();
    const Vector3 fromTruck = eye - t.position();
    EXPECT_LT(Vector3::Dot(fromTruck, t.forward()), -3.0f) << "behind";
    EXPECT_GT(fromTruck.y, 1.5f) << "above";
    const Vector3 toTruck = (t.position() - eye).normalized();
    EXPECT_GT(Vector3::Dot(cam.transform().forward(), toTruck), 0.96f) << "looking at it";
    const Vector3 onScreen = cam.WorldToViewportPoint(t.position() + Vector3{0, 1, 0});
    EXPECT_GT(onScreen.z, 0);
    EXPECT_TRUE(onScreen.x > 0.3f && onScreen.x < 0.7f && onScreen.y > 0.2f && onScreen.y < 0.8f)
        << onScreen.x << ", " << onScreen.y;

    // Framed from the chosen vehicle's entry, for the trailer when it is coupled: and shown so
    // already under the objective panel, where game time stands still and no step has moved it.
    const VehicleCameraDef& framing = scene.vehicles[static_cast<size_t>(c.vehicle)].camera;
    EXPECT_EQ(w.time().timeScale(), std::string(c.mode) == "ParkingMode" ? 1.0f : 0.0f);
    const float framed = c.coupled ? framing.trailerDistance : framing.distance;
    EXPECT_LT(Vector3::Dot(fromTruck, t.forward()), -0.8f * framed) << "as far back as the framing asks";
    const auto* chase = changer->vehicleCameras[1]->GetComponent<rig::CameraFollow>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->currentDistance, c.coupled ? framing.trailerDistance : framing.distance);
    EXPECT_TRUE(chase->framing == framing) << "the follow camera keeps the vehicle's framing whole";
    const auto* orbit = changer->vehicleCameras[0]->GetComponent<CameraMouseDrag>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->distanceWithTrailer, framing.trailerDistance);
    EXPECT_GE(orbit->maxDistance, framing.secondTrailerDistance);
    EXPECT_EQ(changer->framing,
              c.coupled ? CameraChanger::Framing::OneTrailer : CameraChanger::Framing::NoTrailer);
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraRigScene,
                         ::testing::Values(RigCase{"challange", 1, 0, 0, true},
                                           RigCase{"challange", 2, 3, 1, false},
                                           RigCase{"free", 1, 11, 0, true},
                                           RigCase{"ParkingMode", 1, 0, 1, false}));

TEST(CameraRigSceneCoupling, AfterTheCouplingCutSceneTheRigIsBackFramingTheTrailer) {
    ScopedPrefStore prefs;
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(2);  // starts without the tanker
    PrefsManager::SetSelectedPlayerValue(0);
    PrefsManager::SetCameraValuePref(1);
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    const GameplayScene scene = BuildGamePlayOffroad(w);
    w.RunFrames(10);
    // The objective panel holds the game still until the player closes it.
    ASSERT_TRUE(UiQuery::Press(scene.screens.canvas, "OkButton"));
    GameObject* truck = scene.levelManger->selectPlayer.get();
    ASSERT_NE(truck, nullptr);
    CameraChanger* changer = CameraChanger::instance.get();
    ASSERT_NE(changer, nullptr);
    const auto* chase = changer->vehicleCameras[1]->GetComponent<rig::CameraFollow>();
    const VehicleCameraDef& framing = scene.vehicles[0].camera;
    EXPECT_EQ(chase->currentDistance, framing.distance);

    // Stand the truck in the coupling zone until its ring fills and the cut-scene has run.
    const LevelContent* lc = scene.AllLevelContent[1]->GetComponent<LevelContent>();
    ASSERT_NE(lc->attach.get(), nullptr);
    const Vector3 zone = lc->attach->transform().position();
    truck->transform().SetPositionAndRotation(
        {zone.x, scene.offRoadTerrain->GroundHeight(zone.x, zone.z) + kMarkerHeight, zone.z},
        lc->attach->transform().rotation());
    w.RunFrames(30);
    EXPECT_FALSE(scene.levelManger->drive_camera->activeSelf()) << "the cut-scene has the view";
    w.RunFrames(400);

    ASSERT_TRUE(scene.levelManger->drive_camera->activeSelf());
    ASSERT_TRUE(truck->GetComponent<TrailerCoupling>()->IsAttached());
    EXPECT_EQ(chase->currentDistance, framing.trailerDistance);
    EXPECT_EQ(chase->currentHeight, framing.trailerHeight);
    const std::vector<Camera*> drawing = ScreenCameras(w);
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(&drawing[0]->gameObject(), changer->vehicleCameras[1].get());
    const Vector3 fromTruck = drawing[0]->transform().position() - truck->transform().position();
    EXPECT_LT(Vector3::Dot(fromTruck, truck->transform().forward()), -framing.trailerDistance + 1);
}

}  // namespace
