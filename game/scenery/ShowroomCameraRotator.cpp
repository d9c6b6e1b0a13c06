/*
 * Keeps yaw and pitch as numbers and rebuilds the pivot's whole local rotation from them on each
 * drag, with roll 0.
 */
#include "game/scenery/ShowroomCameraRotator.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

Transform* ShowroomCameraRotator::Pivot() const {
    if (GameObject* p = pivot.get()) return &p->transform();
    return transform().parent();
}

void ShowroomCameraRotator::OnEnable() {
    const Transform* p = Pivot();
    if (!p) return;
    const Vector3 e = p->localEulerAngles();
    // Signed angles are needed for the tilt limits: a stored 358 becomes -2, which fits -4..30,
    // where 358 itself would clamp to 30.
    yaw_ = Mathf::DeltaAngle(0, e.y);
    pitch_ = Mathf::Clamp(Mathf::DeltaAngle(0, e.x), minPitch, maxPitch);
}

void ShowroomCameraRotator::Update() {
    Transform* p = Pivot();
    if (!p) return;
    const Input& input = world().Service<Input>();
    Vector2 move;
    if (input.touchCount() == 1) {
        move = input.GetTouch(0).deltaPosition * Input::kMouseAxisPerPixel;
    } else if (input.GetMouseButton(0)) {
        move = {input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
    } else {
        return;
    }
    if (move.x == 0 && move.y == 0) return;
    // Wraps yaw into -180..180: 179 plus 3 gives -178.
    yaw_ = Mathf::Repeat(yaw_ + move.x * yawSpeed + 180, 360) - 180;
    pitch_ = Mathf::Clamp(pitch_ - move.y * pitchSpeed, minPitch, maxPitch);
    p->SetLocalRotation(Quaternion::Euler(pitch_, yaw_, 0));
}
