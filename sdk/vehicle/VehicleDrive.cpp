#include "sdk/vehicle/VehicleDrive.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace {
float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void VehicleDrive::SetNitro(float amount) { nitro_ = Mathf::Clamp(Finite(amount), 0.0f, 100.0f); }

void VehicleDrive::Reset() {
    direction_ = 1;
    brake_ = 0;
    steer_ = 0;
    nitroBurning_ = false;
}

DriveCommand VehicleDrive::Step(const VehicleInput& raw, float speedKmh, const DriverAids& aids,
                                const VehicleSettings& settings, float dt) {
    // Scripts and touch widgets can hand us anything: keep the pedals in range.
    const float throttle = Mathf::Clamp01(Finite(raw.throttle));
    const float brakePedal = Mathf::Clamp01(Finite(raw.brake));
    const float steerInput = Mathf::Clamp(Finite(raw.steer), -1.0f, 1.0f);
    speedKmh = Finite(speedKmh);

    DriveCommand cmd;
    cmd.speedLimit = aids.speedLimit;
    const float steerRate = settings.steerSpeed > 0 ? settings.steerSpeed * dt : 1e9f;

    if (!aids.enabled) {
        // Parked by the game: no drive, wheels held, steering settles straight.
        brake_ = 0;
        nitroBurning_ = false;
        steer_ = Mathf::MoveTowards(steer_, 0.0f, steerRate);
        cmd.gear = direction_;
        cmd.brake = 1;
        cmd.handbrake = true;
        cmd.steerDegrees = steer_;
        return cmd;
    }

    // Arcade gears: the brake pedal becomes the reverse pedal once stopped.
    if (raw.handbrake) {
        // The handbrake holds whatever gear is in.
    } else if (direction_ > 0 && brakePedal > 0.1f && throttle < 0.1f && speedKmh < kGearChangeSpeed)
        direction_ = -1;
    else if (direction_ < 0 && throttle > 0.1f && brakePedal < 0.1f && speedKmh > -kGearChangeSpeed)
        direction_ = 1;

    const float drivePedal = direction_ > 0 ? throttle : brakePedal;
    const float brakeTarget = direction_ > 0 ? brakePedal : throttle;
    brake_ = aids.brakeSmoothing > 0 ? Mathf::MoveTowards(brake_, brakeTarget, aids.brakeSmoothing * dt)
                                     : brakeTarget;

    cmd.gear = direction_;
    cmd.brake = brake_;
    // Both pedals at once: the brake wins.
    cmd.throttle = brakeTarget > 0.05f || raw.handbrake ? 0.0f : drivePedal;
    cmd.handbrake = raw.handbrake;

    nitroBurning_ = raw.nitro && nitro_ > 0 && cmd.throttle > 0.1f && direction_ > 0 && !raw.handbrake;
    if (nitroBurning_) {
        nitro_ = Mathf::Max(0.0f, nitro_ - settings.nitroDrainPerSecond * dt);
        cmd.torqueFactor = settings.nitroTorqueFactor;
    } else {
        nitro_ = Mathf::Min(100.0f, nitro_ + settings.nitroRefillPerSecond * dt);
    }

    const float blend = aids.highSpeedSteerAngleAtSpeed > 0
                            ? Mathf::Abs(speedKmh) / aids.highSpeedSteerAngleAtSpeed
                            : 1.0f;
    // A steering angle the game set to NaN must not reach the wheels.
    const float lock = Finite(Mathf::Lerp(aids.lowSpeedSteerAngle, aids.highSpeedSteerAngle, blend));
    steer_ = Mathf::MoveTowards(steer_, steerInput * lock, steerRate);
    cmd.steerDegrees = steer_;
    return cmd;
}
