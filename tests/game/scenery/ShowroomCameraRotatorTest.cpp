/*
 * Checks that dragging with the mouse or a finger turns the pivot, the parent of the camera that
 * carries the rotator. Input set on the service keeps its value over the frames that follow, and
 * the tests then read the pivot's angles.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/scenery/ShowroomCameraRotator.h"

namespace {

class ShowroomCameraRotatorTest : public ::testing::Test {
protected:
    ShowroomCameraRotatorTest() {
        pivot = w.CreateGameObject("Pivot");
        GameObject* cam = w.CreateGameObject("Camera", pivot);
        cam->transform().SetLocalPosition({0, 2, -10});
        rotator = cam->AddComponent<ShowroomCameraRotator>();
    }
    // DeltaAngle() from 0 gives a signed angle, so a turn stored as 350 degrees reads as -10.
    float Yaw() const { return Mathf::DeltaAngle(0, pivot->transform().localEulerAngles().y); }
    float Pitch() const { return Mathf::DeltaAngle(0, pivot->transform().localEulerAngles().x); }

    World w;
    Input& input = w.Service<Input>();
    GameObject* pivot = nullptr;
    ShowroomCameraRotator* rotator = nullptr;
};

}  // namespace

TEST_F(ShowroomCameraRotatorTest, ADragTurnsThePivotAndAMoveWithoutTheButtonDoesNot) {
    input.SetAxis("Mouse X", 0.5f);
    w.RunFrames(3);
    EXPECT_NEAR(Yaw(), 0, 1e-3f) << "no button held";

    input.SetMouseButton(0, true);
    w.RunFrames(4);
    // Each frame adds axis times yawSpeed, so four frames at 0.5 turn the pivot by twice yawSpeed.
    EXPECT_NEAR(Yaw(), 4 * 0.5f * rotator->yawSpeed, 0.01f);
    // Up and down tilts it, within its limits.
    input.SetAxis("Mouse X", 0);
    // A negative vertical axis raises the pitch, and 200 frames are enough to run into the limit.
    input.SetAxis("Mouse Y", -1);
    w.RunFrames(200);
    EXPECT_NEAR(Pitch(), rotator->maxPitch, 0.01f);
    input.SetAxis("Mouse Y", 1);
    w.RunFrames(200);
    EXPECT_NEAR(Pitch(), rotator->minPitch, 0.01f);
}

TEST_F(ShowroomCameraRotatorTest, ATouchDragsLikeTheMouseAndReEnablingKeepsAMoveThatTurnedThePivot) {
    input.AddTouch(1, {100, 100});
    w.Step();
    input.MoveTouch(1, {140, 100});  // 40 px: 4 axis units
    w.Step();
    EXPECT_NEAR(Yaw(), 4 * rotator->yawSpeed, 0.01f);
    input.EndTouch(1);
    w.Step();

    // A camera move turns the pivot while the rotator is off; the next drag goes on from there.
    rotator->SetEnabled(false);
    pivot->transform().SetLocalEulerAngles({10, 80, 0});
    rotator->SetEnabled(true);
    input.SetMouseButton(0, true);
    input.SetAxis("Mouse X", 1);
    w.Step();
    // One frame at axis 1 adds yawSpeed to the 80 degrees set meanwhile; a rotator that resumed
    // from its own old yaw would jump back.
    EXPECT_NEAR(Yaw(), 80 + rotator->yawSpeed, 0.01f);
    EXPECT_NEAR(Pitch(), 10, 0.01f);
}
