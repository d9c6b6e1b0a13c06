#pragma once
// A Bullet rigid body on raycast wheels: the part of a truck or trailer that
// talks to Bullet. It owns the raycast vehicle and, before each physics step,
// turns a DriveCommand into wheel forces, brakes and steering, plus what keeps a
// heavy body sane: anti-roll bars, drag, a hold that stops creep on slopes while
// braked at rest, speed caps and a guard that puts a body with a non-finite state
// back on its last good pose; then it runs the wheels (ground rays, springs,
// tyre grip) for that step. So a body at rest reads a zero velocity between steps.
//
// Used by VehicleController and Trailer on scene objects, and directly on bare
// Bullet by the tuning tests.

#include <memory>
#include <string>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleDrive.h"
#include "sdk/vehicle/VehicleSettings.h"

class btDynamicsWorld;
class btRigidBody;

class WheeledBody {
public:
    /// Builds the wheels on `chassis` (which must be in `world`).
    /// `centreOfMass` is where the body's own frame sits in the object's frame (m, local):
    /// wheel positions in `settings` are in the object's frame.
    WheeledBody(btDynamicsWorld& world, btRigidBody& chassis, const VehicleSettings& settings,
                Vector3 centreOfMass = Vector3::zero);
    ~WheeledBody();
    WheeledBody(const WheeledBody&) = delete;
    WheeledBody& operator=(const WheeledBody&) = delete;

    btRigidBody& chassis() const { return *chassis_; }
    const VehicleSettings& settings() const { return settings_; }

    /// Wheel rays pass through this object (the vehicle's own bodies, a coupled trailer).
    void Ignore(const btCollisionObject* object);
    void Unignore(const btCollisionObject* object);

    /// Call before each physics step of `dt` seconds, once: it runs the wheels too.
    void PreStep(const DriveCommand& command, float dt);
    /// Puts the body back at its last finite pose, still, when any of its state is
    /// NaN or infinite. True when it had to. PreStep calls it first.
    bool Guard();
    /// Wheels back to their rest state (after a teleport).
    void ResetSuspension();

    /// Signed speed along the body's forward axis (km/h, negative backwards).
    float speedKmh() const;
    int wheelCount() const;
    int groundedWheels() const;
    /// Some wheel touches the ground.
    bool isGrounded() const { return groundedWheels() > 0; }
    /// Brake 0..1 applied in the last step (1 with the handbrake on).
    float appliedBrake() const { return appliedBrake_; }
    /// The slope hold was active in the last step.
    bool holding() const { return holding_; }
    /// Wheel centre in the world (m) and its rotation with steer and spin, for the renderer.
    Vector3 WheelPosition(int index) const;
    Quaternion WheelRotation(int index) const;
    /// Total upward force of the springs in the last step (N).
    float SuspensionForce() const;

private:
    class Raycaster;
    class Vehicle;
    float TorqueFactorAt(float speedFraction) const;
    void ApplyAntiRoll();
    void ApplyResistance(float speedMs, const btVector3& forward);
    void ApplyHold(float dt);

    btDynamicsWorld* world_;
    btRigidBody* chassis_;
    VehicleSettings settings_;
    Vector3 centreOfMass_;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<std::pair<int, int>> axles_;  // left and right wheel of each axle with two wheels
    btTransform lastGood_;
    float appliedBrake_ = 0;
    bool holding_ = false;
    bool anchored_ = false;
    btVector3 anchor_{0, 0, 0};
};
