#pragma once
// Steering tuning for the tight parking courses, on each vehicle model: in a
// mode whose rules widen the steering (the parking mode) the vehicle's first
// frame widens both steering locks and smooths its braking; in any other mode
// the component switches itself off and changes nothing.

#include "engine/core/Core.h"

class VehicleController;

class ParkingModeControls : public Component {
public:
    /// Added to the high-speed steering lock on top of turnAngle (degrees).
    static constexpr float kHighSpeedExtra = 10;
    /// Added to the brake smoothing (pedal travel per second).
    static constexpr float kBrakeSmoothingExtra = 3;

    /// The vehicle's physics component; taken from the vehicle when the scene leaves it unset.
    Ref<VehicleController> _vehicleController;
    /// Added to the low-speed steering lock (degrees), and with kHighSpeedExtra to the high-speed one.
    float turnAngle = 0;

    void Start() override;
};
