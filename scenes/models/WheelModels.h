#pragma once
// Wheel models: a tyre with shoulders and a tread band, a dished rim with its
// hub, studs and holes, and twin tyres for the driven axles of the trucks that
// have them. Parts are in the wheel's frame (axle along X, centre at the
// origin) with the rim facing +X; a left wheel's parts are mirrored to face -X.

#include <vector>

#include "scenes/models/VehicleModel.h"

struct WheelStyle {
    /// m.
    float radius = 0.55f, width = 0.4f;
    /// Two tyres side by side, the second inboard of the wheel's position.
    bool twin = false;
    /// On the left side (rim facing -X).
    bool left = false;
    Color rimColour{0.62f, 0.64f, 0.66f};
};

/// The parts of one wheel, built once per style for the process.
std::vector<ModelMesh> WheelParts(const WheelStyle& style);
