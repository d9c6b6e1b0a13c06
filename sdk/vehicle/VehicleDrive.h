#pragma once
// The arcade driving logic between the pedals and the wheels: gear choice
// (brake to a standstill and keep braking to reverse; gas to go forward
// again), brake smoothing, speed-dependent steering lock, the speed limiter
// and nitro. Pure arithmetic on the vehicle's speed, so it is the same for
// every body and testable on its own.

#include "sdk/vehicle/VehicleInput.h"
#include "sdk/vehicle/VehicleSettings.h"

/// Wheel-level orders for one step, in the gear already chosen.
struct DriveCommand {
    /// Engine demand 0..1, applied in `gear`.
    float throttle = 0;
    /// 1 forward, -1 reverse.
    int gear = 1;
    /// Service brake 0..1.
    float brake = 0;
    /// Front wheel angle (degrees, positive to the right).
    float steerDegrees = 0;
    bool handbrake = false;
    /// Torque multiplier (nitro), 1 normally.
    float torqueFactor = 1;
    /// km/h; 0 or less: no limiter beyond the vehicle's own top speed.
    float speedLimit = 0;
};

/// Driver-facing settings the game changes at run time (VehicleController fields).
struct DriverAids {
    /// Steering lock at a standstill (degrees).
    float lowSpeedSteerAngle = 30;
    /// Steering lock from highSpeedSteerAngleAtSpeed upwards (degrees).
    float highSpeedSteerAngle = 8;
    /// km/h.
    float highSpeedSteerAngleAtSpeed = 70;
    /// km/h; 0 or less: none.
    float speedLimit = 0;
    /// Brake pedal travel per second (0 or less: instant).
    float brakeSmoothing = 4;
    bool enabled = true;
};

class VehicleDrive {
public:
    /// Below this speed (km/h) a held brake selects reverse and held gas selects forward.
    static constexpr float kGearChangeSpeed = 1.5f;

    /// One fixed step: `speedKmh` is the signed speed along the body's forward axis.
    DriveCommand Step(const VehicleInput& input, float speedKmh, const DriverAids& aids,
                      const VehicleSettings& settings, float dt);

    /// 1 forward, -1 reverse.
    int direction() const { return direction_; }
    /// 0..100.
    float nitro() const { return nitro_; }
    void SetNitro(float amount);
    bool nitroBurning() const { return nitroBurning_; }
    /// Current front wheel angle (degrees).
    float steerDegrees() const { return steer_; }
    /// Back to forward gear, brake released, wheels straight (respawns).
    void Reset();

private:
    int direction_ = 1;
    float brake_ = 0;
    float steer_ = 0;
    float nitro_ = 100;
    bool nitroBurning_ = false;
};
