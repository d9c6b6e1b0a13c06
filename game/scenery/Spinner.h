#pragma once
// Turns its object about its own vertical at a steady rate on game time (a
// coin). Put it on a drawn child, never on an object with a collider: the
// trigger stays where the level put it.

#include "engine/core/Core.h"

class Spinner : public Component {
public:
    /// Degrees per second about the object's local up; negative turns the other way.
    float degreesPerSecond = 120;

    void Update() override;
    /// The turn now, degrees in [0, 360).
    float angle() const { return angle_; }

private:
    float angle_ = 0;
};
