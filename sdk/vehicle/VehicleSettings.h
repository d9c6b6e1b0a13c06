#pragma once
// Tuning of a wheeled body (a truck, or a trailer without drive). Plain data,
// filled from the vehicle's content JSON; VehicleController::Apply and
// Trailer::Apply build the runtime vehicle from it.
//
// Frames: positions are local to the body's object (X right, Y up, Z forward).
// The object's origin is the body's centre of mass unless centreOfMassOffset
// moves it; keep the origin low (about axle height) so a loaded truck does not
// roll over in a hard turn.

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

struct WheelSettings {
    /// Top of the suspension on the body (m, local). The wheel hangs below it.
    Vector3 position;
    /// m.
    float radius = 0.55f;
    /// m, for the renderer and ground probes only.
    float width = 0.4f;
    /// Turns with the steering input.
    bool steered = false;
    /// Receives engine torque.
    bool driven = false;
    /// Length of the unloaded suspension (m); the ground ray reaches this plus the radius.
    float suspensionRestLength = 0.45f;
    /// Spring rate (N/m).
    float stiffness = 180000.0f;
    /// Damping while the spring is compressed (N·s/m).
    float dampingCompression = 20000.0f;
    /// Damping while the spring extends (N·s/m).
    float dampingRelaxation = 28000.0f;
    /// How far the suspension moves either side of its rest length (m).
    float maxTravel = 0.3f;
    /// Tyre grip: friction coefficient, about 1 on dry ground.
    float frictionSlip = 1.2f;
    /// 0..1: how much of the sideways tyre force rolls the body (0 none, 1 physical).
    float rollInfluence = 0.08f;
};

/// Torque available at one point of the speed range: speed as a fraction of
/// maxSpeed (0..1) and the share of engineTorque (0..1).
struct TorquePoint {
    float speedFraction = 0;
    float torqueFactor = 1;
};

struct VehicleSettings {
    std::string name = "vehicle";
    /// kg.
    float mass = 8000.0f;
    /// Centre of mass relative to the object's origin (m, local); Apply sets it on
    /// the Rigidbody (a coupled trailer's hitch keeps its points when it changes).
    Vector3 centreOfMassOffset;
    /// Total torque at the driven wheels at full throttle (N·m); 0 for a trailer.
    float engineTorque = 26000.0f;
    /// Share of engineTorque by speed; between points it is interpolated, past the
    /// last point it holds the last factor. Empty: flat torque.
    std::vector<TorquePoint> torqueCurve{{0.0f, 1.0f}, {0.4f, 0.9f}, {0.8f, 0.6f}, {1.0f, 0.45f}};
    /// km/h; the engine gives no torque above it.
    float maxSpeed = 90.0f;
    /// km/h, in reverse.
    float reverseMaxSpeed = 20.0f;
    /// Braking torque of each wheel at full brake (N·m).
    float brakeTorque = 9000.0f;
    /// Braking torque of each wheel with the handbrake on (N·m).
    float handbrakeTorque = 14000.0f;
    /// How fast the front wheels turn towards the wanted angle (degrees per second).
    float steerSpeed = 90.0f;
    /// Torque multiplier while nitro burns.
    float nitroTorqueFactor = 1.6f;
    /// Nitro spent per second while burning (of 100).
    float nitroDrainPerSecond = 20.0f;
    /// Nitro regained per second while not burning (of 100).
    float nitroRefillPerSecond = 2.0f;
    /// Anti-roll bar of each axle (N per m of difference between left and right compression).
    float antiRollStiffness = 120000.0f;
    /// Air drag area: drag force (N) = 0.6 × dragArea × speed² (m/s).
    float dragArea = 4.0f;
    /// Rolling resistance coefficient of free-rolling wheels.
    float rollingResistance = 0.012f;
    /// Extra downward force per (m/s)² of speed (N), keeping a fast truck planted.
    float downforce = 15.0f;
    /// Hard caps against solver explosions (m/s, rad/s).
    float maxLinearSpeed = 70.0f;
    float maxAngularSpeed = 6.0f;
    std::vector<WheelSettings> wheels;

    /// An 8-tonne three-axle truck (steered front axle, two driven rear axles),
    /// origin at axle height, fifth wheel over the rear axles at (0, 0.6, -1.9).
    static VehicleSettings DefaultTruck();
    /// A loaded 7.5-tonne two-axle tanker semi-trailer: no drive, king pin at
    /// (0, 0.6, 4.2), origin at axle height, own fifth wheel at (0, 0.6, -3.6)
    /// for a second trailer.
    static VehicleSettings DefaultTanker();

    /// Adds a pair of wheels like `base` at `z` along the body, `halfTrack` either
    /// side of the centre line, at the stock suspension mount height.
    void AddAxle(float z, float halfTrack, bool steered, bool driven, const WheelSettings& base);
};

/// Where a default truck carries its fifth wheel, and where a default tanker
/// carries its king pin and its own fifth wheel (m, local).
inline constexpr Vector3 kDefaultTruckAttachPoint{0.0f, 0.6f, -1.9f};
inline constexpr Vector3 kDefaultTankerHitchPoint{0.0f, 0.6f, 4.2f};
inline constexpr Vector3 kDefaultTankerAttachPoint{0.0f, 0.6f, -3.6f};
