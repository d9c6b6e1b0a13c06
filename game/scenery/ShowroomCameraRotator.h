#pragma once
// Turns the showroom around the shown vehicle: while the left mouse button is
// held (or one finger is down) the pointer's movement ("Mouse X", "Mouse Y",
// or the touch's own movement) turns `pivot`, the camera's parent, about the
// vehicle: sideways movement turns it about the vertical, up and down tilts
// it within minPitch..maxPitch. Keyboard and pad players keep the set view.
//
// Enabling it takes the pivot's current turn as the start, so a camera move
// that turned the pivot (the Play move) is not undone by the next drag.

#include "engine/core/Core.h"

class ShowroomCameraRotator : public Component {
public:
    /// The transform turned; the camera's parent when unset.
    Ref<GameObject> pivot;
    /// Degrees per unit of mouse axis (the axes give 0.1 a pixel, so 3 turns 0.3 degrees a pixel).
    float yawSpeed = 3;
    float pitchSpeed = 2;
    /// Tilt limits, degrees; positive looks down on the vehicle from above.
    float minPitch = -4;
    float maxPitch = 30;

    void OnEnable() override;
    void Update() override;

    /// The turn now (degrees): about the vertical, and the tilt.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    Transform* Pivot() const;
    float yaw_ = 0, pitch_ = 0;
};
