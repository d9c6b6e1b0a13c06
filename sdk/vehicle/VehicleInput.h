#pragma once
// What the driver asks of a vehicle in one fixed step.

struct VehicleInput {
    /// Gas pedal, 0..1.
    float throttle = 0;
    /// Brake pedal, 0..1; held at a standstill it selects reverse.
    float brake = 0;
    /// -1 full left .. 1 full right.
    float steer = 0;
    bool handbrake = false;
    /// Burns nitro while held (and the gas is pressed).
    bool nitro = false;

    friend bool operator==(const VehicleInput&, const VehicleInput&) = default;
};
