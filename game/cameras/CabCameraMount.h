#pragma once
// Carries a rig camera inside the player vehicle's cab (the interior view):
// every frame it sits at `seat` in the vehicle's frame, facing the
// vehicle's forward direction. The vehicle is the rig switcher's (so it
// follows player registrations), else the level manager's.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class CabCameraMount : public Component {
public:
    /// Eye point in the vehicle's frame (m).
    Vector3 seat{0, 2.2f, 2.0f};

    void LateUpdate() override;
};
