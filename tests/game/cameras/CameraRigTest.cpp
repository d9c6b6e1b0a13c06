// The driving camera rig on a real truck in a headless world: which camera
// renders, the change-camera cycle with its stored choice and its bar and
// drag-area rules, the trailer framings, the ground margins and the obstacle
// pull.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraChanger.h"
#include "game/cameras/CameraMouseDrag.h"
#include "game/cameras/InteriorCameraMarker.h"
#include "game/cameras/RigCameraFollow.h"
#include "game/saved_progress/PrefsManager.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

// Builds the ground and the player's truck for every test but leaves the rig to MakeRig, because
// the switcher reads the stored camera choice when it starts. A test that needs a certain choice
// has to store it before calling MakeRig.
class CameraRigTest : public VehicleWorldTest {
protected:
    CameraRigTest() : input(w.Service<Input>()) {
        FlatGround();
        truck = Truck({0, 0.6f, 0}, 0, /*player=*/true);
    }

    /// The rig as the scene has it: orbit, chase and an interior view, tagged,
    /// under a switcher; the bottom bar starts shown, the drag area hidden.
    void MakeRig() {
        bottomBar = Object("BottomBar", Vector3::zero);
        touchpad = Object("touchpad", Vector3::zero);
        touchpad->SetActive(false);
        rigObject = Object("drive_camera", Vector3::zero);
        // The rig stays inactive while its parts are added and is switched on at the end. The
        // switcher then starts with all three cameras, the truck and both screen objects in place.
        rigObject->SetActive(false);
        // The order of creation sets the camera numbers that the choice is stored as: 0 orbit, 1
        // chase, 2 cab.
        cams.push_back(Cam("Orbit"));
        orbit = cams[0]->AddComponentWith<CameraMouseDrag>([&](CameraMouseDrag& d) {
            d.vc = truck;
            d.target = &truck->gameObject();
            // Three different distances, so a test can tell from the number alone which framing is
            // in force: 8 without a trailer, 11 with one, 12.5 with two.
            d.distance = 8;
            d.distanceWithTrailer = 11;
            d.distanceWithSecondTrailer = 12.5f;
        });
        cams.push_back(Cam("Chase"));
        chase = cams[1]->AddComponentWith<rig::CameraFollow>([&](rig::CameraFollow& f) {
            f.vc = truck;
            // Only the two-trailer values are set here. The chase figures of 6, 17 and 2.5 that
            // the tests expect are the component's own defaults.
            f.distanceWithSecondTrailer = 25;
            f.heightWithSecondTrailor = 7.5f;
        });
        cams.push_back(Cam("Cab"));
        cams[2]->AddComponent<InteriorCameraMarker>();
        changer = rigObject->AddComponentWith<CameraChanger>([&](CameraChanger& c) {
            c.vehicleController = truck;
            c.BottomBar = bottomBar;
            c.touchpad = touchpad;
        });
        rigObject->SetActive(true);
    }

    GameObject* Cam(const std::string& name) {
        GameObject* go = Object(name, Vector3::zero, rigObject);
        // Tag, parent, camera and listener go together: the switcher has to find the view, and it
        // turns the listener on and off with the picture.
        go->tag = "VehicleCamera";
        go->AddComponent<Camera>();
        go->AddComponent<AudioListener>();
        return go;
    }

    /// The cameras that draw, in the order the front end draws them.
    std::vector<GameObject*> Rendering() const {
        std::vector<GameObject*> out;
        for (Camera* c : Camera::allCameras(w)) out.push_back(&c->gameObject());
        return out;
    }

    // Uses two steps, one with the control down and one with it up. The second lets the release
    // register, so the next call counts as a new press.
    void PressChangeCamera(bool button = false) {
        if (button)
            input.SetButton("ChangeCamera", true);
        else
            input.SetKey(Key::C, true);
        w.Step();
        input.SetButton("ChangeCamera", false);
        input.SetKey(Key::C, false);
        w.Step();
    }

    /// Holds the pointer down with the drag axes at (x, y) for `steps` frames.
    void Drag(float x, float y, int steps) {
        input.SetMouseButton(0, true);
        input.SetAxis("Mouse X", x);
        input.SetAxis("Mouse Y", y);
        w.RunFrames(steps);
        input.SetAxis("Mouse X", 0);
        input.SetAxis("Mouse Y", 0);
        input.SetMouseButton(0, false);
        // One more frame with the axes at zero and the pointer up, so the drag has really ended
        // before the caller goes on.
        w.Step();
    }

    /// Horizontal distance from the truck to `cam` (m).
    float BehindBy(const GameObject* cam) const {
        Vector3 d = cam->transform().position() - truck->transform().position();
        // Dropping the height leaves the distance along the ground. It has no sign, so a camera in
        // front of the truck would give the same figure.
        d.y = 0;
        return d.magnitude();
    }

    Input& input;
    VehicleController* truck = nullptr;
    GameObject *rigObject = nullptr, *bottomBar = nullptr, *touchpad = nullptr;
    std::vector<GameObject*> cams;
    CameraMouseDrag* orbit = nullptr;
    rig::CameraFollow* chase = nullptr;
    CameraChanger* changer = nullptr;
};

TEST_F(CameraRigTest, StoredChoiceTwoStartsThereAndChangeWrapsToTheOrbitCamera) {
    PrefsManager::SetCameraValuePref(2);
    MakeRig();
    w.Step();
    EXPECT_EQ(CameraChanger::instance.get(), changer);
    EXPECT_EQ(changer->currentCamera, 2);
    // Comparing the whole list checks two things at once: the chosen camera draws, and no other
    // one does.
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[2]});
    EXPECT_TRUE(cams[2]->GetComponent<AudioListener>()->enabled());
    EXPECT_FALSE(cams[0]->GetComponent<AudioListener>()->enabled());
    EXPECT_TRUE(bottomBar->activeSelf());  // only a change sets the bar
    EXPECT_FALSE(touchpad->activeSelf());
    // The cab view carries the interior marker, and the truck's sound follows it from the first
    // step, without a camera change.
    EXPECT_TRUE(truck->interiorSound);

    PressChangeCamera();
    EXPECT_EQ(changer->currentCamera, 0);
    EXPECT_EQ(PrefsManager::CameraValuePref(), 0);
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[0]});
    EXPECT_TRUE(touchpad->activeSelf());
    EXPECT_TRUE(bottomBar->activeSelf());
    EXPECT_FALSE(truck->interiorSound);
}

// One press of the control from a stored choice. The last two fields are the visibility of the
// bottom bar and the drag area after the press, not at the start.
struct CycleCase {
    int stored;
    bool button;  // the "ChangeCamera" button instead of the C key
    int startsOn, next;
    bool barAfter, padAfter;
};

class CameraCycle : public CameraRigTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CameraCycle, ChangeCameraStoresTheNextAndSetsBarAndDragArea) {
    const CycleCase& c = GetParam();
    PrefsManager::SetCameraValuePref(c.stored);
    MakeRig();
    w.Step();
    EXPECT_EQ(changer->currentCamera, c.startsOn);
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[static_cast<size_t>(c.startsOn)]});
    // MakeRig hides the drag area, so finding it shown on camera 0 means that the switcher set it
    // at start-up.
    EXPECT_EQ(touchpad->activeSelf(), c.startsOn == 0);

    PressChangeCamera(c.button);
    EXPECT_EQ(changer->currentCamera, c.next);
    EXPECT_EQ(PrefsManager::CameraValuePref(), c.next);
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[static_cast<size_t>(c.next)]});
    // The bar disappears only when the change lands on the cab view: 1 to 2 hides it, while 0 to 1
    // and 2 to 0 leave it shown.
    EXPECT_EQ(bottomBar->activeSelf(), c.barAfter);
    EXPECT_EQ(touchpad->activeSelf(), c.padAfter);
    EXPECT_EQ(truck->interiorSound, c.next == 2);
}

// With three cameras the step runs 0 to 1, 1 to 2 and 2 back to 0. The stored values 7 and -1 lie
// outside 0..2, so both start on 0 and the press stores 1.
INSTANTIATE_TEST_SUITE_P(CameraRig, CameraCycle,
                         ::testing::Values(CycleCase{0, false, 0, 1, true, false},
                                           CycleCase{1, true, 1, 2, false, false},
                                           CycleCase{2, false, 2, 0, true, true},
                                           // A choice stored by a bigger rig starts on the orbit camera.
                                           CycleCase{7, false, 0, 1, true, false},
                                           CycleCase{-1, false, 0, 1, true, false}));

TEST_F(CameraRigTest, HiddenTruckSwitchesTheRigOffAndShowingItBringsBackOnlyTheChosenCamera) {
    PrefsManager::SetCameraValuePref(1);
    MakeRig();
    w.Step();
    truck->gameObject().SetActive(false);
    w.Step();
    for (GameObject* cam : cams) EXPECT_FALSE(cam->activeSelf()) << cam->name;
    EXPECT_TRUE(Rendering().empty());

    truck->gameObject().SetActive(true);
    w.Step();
    // All camera objects are active again, yet only one draws. Being active and rendering are
    // separate states, and the next line checks the second one.
    for (GameObject* cam : cams) EXPECT_TRUE(cam->activeSelf()) << cam->name;
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[1]});
}

TEST_F(CameraRigTest, CamerasControlsTakesTheRigOffScreenAndBackToTheChosenCameraOnly) {
    PrefsManager::SetCameraValuePref(1);
    MakeRig();
    w.Step();
    changer->CamerasControls(false);
    w.Step();
    EXPECT_TRUE(Rendering().empty());
    PressChangeCamera();  // the station's camera keeps the view
    EXPECT_TRUE(Rendering().empty());
    changer->CamerasControls(true);
    w.Step();
    // The press while the rig was off the screen still moved the choice from 1 to 2, and that is
    // the view that returns.
    EXPECT_EQ(Rendering(), std::vector<GameObject*>{cams[2]});
}

TEST_F(CameraRigTest, CouplingPullsBothCamerasBackAndReleasingRestoresThem) {
    MakeRig();
    w.RunFrames(5);
    // Without this turn the yaw would already be 0, and the reset checked after coupling would
    // prove nothing.
    Drag(1, 0.4f, 3);  // the player has turned the orbit away
    EXPECT_NE(orbit->yaw(), 0.0f);
    EXPECT_NEAR(BehindBy(cams[1]), 6, 0.05f);
    EXPECT_NEAR(cams[1]->transform().position().y, truck->transform().position().y + 2.5f, 0.05f);

    Coupled(truck);  // the coupling's attach event
    // Checked without a step in between: the attach event changes the target distances at once,
    // while the camera positions need time to follow.
    EXPECT_EQ(chase->currentDistance, 17);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 11);
    EXPECT_EQ(orbit->yaw(), 0);
    EXPECT_EQ(orbit->pitch(), 20);
    EXPECT_EQ(changer->framing, CameraChanger::Framing::OneTrailer);
    // After a second of simulation the cameras have moved out to the new distances. The tolerance
    // of 0.3 m allows for the movement, where the resting camera above is held to 0.05 m.
    Simulate(1);
    EXPECT_NEAR(BehindBy(cams[1]), 17, 0.3f);
    // The orbit distance is measured in a straight line including height, the chase distance only
    // along the ground.
    EXPECT_NEAR(Vector3::Distance(cams[0]->transform().position(), truck->transform().position()), 11, 0.3f);

    // Turns the orbit away again, so the yaw of 0 after the release is a second reset and not left
    // over from the coupling.
    Drag(1, 0, 3);
    Coupling(truck)->Detach();
    EXPECT_EQ(chase->currentDistance, 6);
    EXPECT_EQ(chase->currentHeight, 2.5f);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 8);
    EXPECT_EQ(orbit->yaw(), 0);
    EXPECT_EQ(changer->framing, CameraChanger::Framing::NoTrailer);
    Simulate(1);
    EXPECT_NEAR(BehindBy(cams[1]), 6, 0.3f);
}

TEST_F(CameraRigTest, AttachCameraFramesBothCamerasAndTheSecondTrailerSurvivesTheNextAttachEvent) {
    MakeRig();
    w.Step();
    // Called directly with no trailer on the coupling, so the framing follows from the call alone.
    changer->AttachCamera();
    EXPECT_EQ(chase->currentDistance, 17);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 11);

    changer->AttachSecondCamera();
    EXPECT_EQ(chase->currentDistance, 25);
    EXPECT_EQ(chase->currentHeight, 7.5f);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 12.5f);
    // An ordinary attach event would frame one trailer, at 17 and 11. While two trailers are
    // framed it must not pull the cameras back in.
    TrailerCoupling::OnTraileAttach.Invoke();
    EXPECT_EQ(chase->currentDistance, 25);
    EXPECT_EQ(chase->currentHeight, 7.5f);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 12.5f);
    EXPECT_EQ(changer->framing, CameraChanger::Framing::TwoTrailers);

    // One detach event leads straight from two trailers to none, without stopping at the
    // one-trailer distances.
    TrailerCoupling::OnTraileDeAttach.Invoke();
    EXPECT_EQ(chase->currentDistance, 6);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 8);
}

TEST_F(CameraRigTest, TrailerChangesWhileTheRigIsOffAreCaughtUpWhenItComesBack) {
    MakeRig();
    w.Step();
    rigObject->SetActive(false);  // a cut-scene has the view
    // The attach event is raised while the rig is inactive, so the new framing must come from the
    // state of the coupling when the rig is switched on again.
    Trailer* tanker = Coupled(truck);
    ASSERT_NE(tanker, nullptr);
    rigObject->SetActive(true);
    EXPECT_EQ(chase->currentDistance, 17);  // the coupling says a trailer is on

    // Sets the one-trailer framing by a direct call before the rig goes off. The release then
    // happens unseen, and the empty coupling must win over that remembered framing.
    changer->AttachCamera();
    rigObject->SetActive(false);
    Coupling(truck)->Detach();
    rigObject->SetActive(true);
    EXPECT_EQ(chase->currentDistance, 6);
    EXPECT_EQ(orbit->desiredOrbitDistance(), 8);
}

TEST_F(CameraRigTest, WithoutVehicleOrCamerasTheSwitcherLogsAndStaysHarmless) {
    // Has to exist before the component is added, because both messages are logged during the add.
    LogCapture log;
    // The fixture's truck is in the world but is not a parent of this object, and no camera hangs
    // below it, so both searches come back empty.
    GameObject* go = Object("drive_camera", Vector3::zero);
    CameraChanger* bare = go->AddComponent<CameraChanger>();
    EXPECT_TRUE(log.Contains(
        "None of the parents of camera changer contain VehicleController component. Make sure that the camera changer "
        "is amongst the children of VehicleController object."));
    EXPECT_TRUE(log.Contains(
        "No cameras could be found with 'Camera' tag. Either add cameras manually or add them as children to the game "
        "object this script is attached to."));
    // With an empty camera list there is no next camera to go to. The index has to stay 0, also
    // after the frames that follow.
    bare->NextCamera();
    bare->AttachCamera();
    bare->AttachSecondCamera();
    bare->CamerasControls(true);
    w.RunFrames(3);
    EXPECT_EQ(bare->currentCamera, 0);
}

// ---- ground margin and obstacle pull, on a bare target ----

class RigGeometryTest : public CameraRigTest {
protected:
    // The target sits 0.5 m above the ground, which is the base for every expected camera height
    // below.
    static constexpr Vector3 kTarget{0, 0.5f, 0};

    RigGeometryTest() {
        truck->gameObject().SetActive(false);  // nothing in the way but the test's own walls
        target = Object("Target", kTarget);
    }

    // Follows a plain object and leaves the vehicle unset. Occlusion is off unless asked for, so
    // the ground margin can be tested without the obstacle pull.
    GameObject* OrbitOn(float distance, bool occlusion = false) {
        GameObject* cam = Object("Orbit", Vector3::zero);
        cam->AddComponentWith<CameraMouseDrag>([&](CameraMouseDrag& d) {
            d.target = target;
            d.distance = distance;
            d.useOcclusion = occlusion;
        });
        return cam;
    }
    GameObject* ChaseOn(float height, bool occlusion = false) {
        GameObject* cam = Object("Chase", Vector3::zero);
        cam->AddComponentWith<rig::CameraFollow>([&](rig::CameraFollow& f) {
            f.target = target;
            f.height = height;
            f.useOcclusion = occlusion;
        });
        return cam;
    }

    GameObject* target = nullptr;
};

// The float has two meanings, chosen by the orbit flag: a height above the target for the chase
// camera, or a number of drag frames for the orbit camera.
struct MarginCase {
    const char* what;
    bool orbit;
    float heightOrPitchDrag;  // chase: height; orbit: frames of downward drag (5 degrees each)
    float expectedY;
};

class GroundMargin : public RigGeometryTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(GroundMargin, KeepsTheCameraAboveTheGround) {
    const MarginCase& c = GetParam();
    GameObject* cam = c.orbit ? OrbitOn(5) : ChaseOn(c.heightOrPitchDrag);
    // One step before the drag, so the orbit camera is already running at its pitch of 20 degrees
    // when the pointer goes down.
    w.Step();
    if (c.orbit && c.heightOrPitchDrag > 0) Drag(0, 1, static_cast<int>(c.heightOrPitchDrag));
    w.RunFrames(20);
    EXPECT_NEAR(cam->transform().position().y, c.expectedY, 0.02f) << c.what;
}

// The ground is at 0 and the target at 0.5. Orbit at pitch 20: 0.5 + 5 * sin 20° = 2.21, which is
// clear. Four drag frames take off 4 * 5 = 20 degrees, giving 0.5, lifted to 1. Chase: 0.5 + 2.5 =
// 3.0 is clear, while 0.5 + 0.1 = 0.6 is lifted to 0.8. The tests are named by index because the
// descriptions contain spaces, which test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    CameraRig, GroundMargin,
    ::testing::Values(MarginCase{"orbit at pitch 20 is clear", true, 0, 0.5f + 5 * 0.34202f},
                      MarginCase{"orbit level with the target is lifted to 1", true, 4, 1.0f},
                      MarginCase{"orbit pushed under the ground comes back to 1", true, 20, 1.0f},
                      MarginCase{"chase high enough is clear", false, 2.5f, 3.0f},
                      MarginCase{"chase 0.6 above is lifted to 0.8", false, 0.1f, 0.8f},
                      MarginCase{"chase at the target's height is lifted to 0.8", false, 0, 0.8f}),
    [](const ::testing::TestParamInfo<MarginCase>& p) { return std::to_string(p.index); });

// A wall pulls the camera in only when it is solid and not part of the target; the two flags in
// the middle each switch off one of these conditions.
struct PullCase {
    const char* what;
    bool orbit;
    bool trigger;       // the wall is a trigger volume
    bool targetsOwn;    // the wall is part of the target
    bool pulled;
};

class ObstaclePull : public RigGeometryTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(ObstaclePull, BringsTheCameraInFrontOfAWall) {
    const PullCase& c = GetParam();
    // A wall across the line of sight, 3 m behind the target (its near face at z = -2.8).
    GameObject* wall = Object("Wall", {0, 2, -3}, c.targetsOwn ? target : nullptr);
    // The box is 0.4 m deep around z = -3, which puts the near face at -2.8. It is wide and high
    // enough that the line to either camera crosses it.
    Box(wall, {10, 8, 0.4f}, c.trigger);
    GameObject* cam = c.orbit ? OrbitOn(6, true) : ChaseOn(2.5f, true);
    w.RunFrames(10);
    const Vector3 p = cam->transform().position();
    if (c.pulled) {
        // The camera stops 0.2 m in front of the near face, at z = -2.6.
        EXPECT_NEAR(p.z, -2.8f + 0.2f, 0.02f) << c.what;
        const Vector3 toTarget = (kTarget - p).normalized();
        // A dot product above 0.95 keeps the view within about 18 degrees of the target, so the
        // pulled camera must still look at it.
        EXPECT_GT(Vector3::Dot(cam->transform().forward(), toTarget), 0.95f) << c.what;
    } else {
        // Left alone, the orbit camera stands at 6 * cos 20° = 5.64 m behind the target and the
        // chase camera at 6 m, both beyond the limit of 5.
        EXPECT_LT(p.z, -5.0f) << c.what;
    }
}

// A solid wall is tried on both cameras. The trigger volume is tried with the orbit camera and the
// target's own collider with the chase camera, so each exception is covered for one of the two.
INSTANTIATE_TEST_SUITE_P(CameraRig, ObstaclePull,
                         ::testing::Values(PullCase{"orbit, wall", true, false, false, true},
                                           PullCase{"chase, wall", false, false, false, true},
                                           PullCase{"orbit, trigger volume", true, true, false, false},
                                           PullCase{"chase, the target's own collider", false, false, true, false}),
                         [](const ::testing::TestParamInfo<PullCase>& p) { return std::to_string(p.index); });

}  // namespace
