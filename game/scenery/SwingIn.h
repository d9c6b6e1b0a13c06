#pragma once
// Swings its object into place each time it is switched on: from `fromEuler`
// (local degrees) to its rest turn over `seconds` of game time, easing out
// (the station's filling arm coming over the tanker). Drawn parts only.

#include "engine/core/Core.h"

class SwingIn : public Component {
public:
    /// Local Euler angles (degrees) it starts each swing from.
    Vector3 fromEuler = Vector3::zero;
    /// Length of the swing (s).
    float seconds = 1.5f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Quaternion rest_ = Quaternion::identity;
    float elapsed_ = 0;
};
