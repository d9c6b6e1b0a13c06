#pragma once
// Keeps a WheeledBody on a Rigidbody's Bullet body as the body comes and goes
// (objects switched off and on, settings applied again), with its wheel rays
// told what to pass through. Shared by VehicleController and Trailer.

#include <memory>
#include <string>
#include <vector>

#include "sdk/vehicle/WheeledBody.h"

class PhysicsWorld;
class Rigidbody;
class btCollisionObject;

class WheelRig {
public:
    WheelRig() = default;
    ~WheelRig();
    WheelRig(const WheelRig&) = delete;
    WheelRig& operator=(const WheelRig&) = delete;

    /// The wheels on `rb`'s body, built or rebuilt as needed; null while the body is not in the world.
    WheeledBody* Sync(PhysicsWorld& physics, Rigidbody* rb, const VehicleSettings& settings);
    /// The wheels as last synced (may be null).
    WheeledBody* wheels() const { return wheels_.get(); }
    /// Rebuild at the next Sync (settings changed).
    void Invalidate() { dirty_ = true; }
    /// Takes the wheels out of the world.
    void Release();
    /// Wheel rays pass through `object` (kept across rebuilds).
    void Ignore(const btCollisionObject* object);
    void Unignore(const btCollisionObject* object);

    /// Runs one pre-step of the wheels and logs, once per rig, when the guard had
    /// to reset a non-finite body. `who` names the object in that line.
    void Step(const DriveCommand& command, float dt, const std::string& who, const char* component);

private:
    PhysicsWorld* physics_ = nullptr;
    btRigidBody* body_ = nullptr;
    std::unique_ptr<WheeledBody> wheels_;
    std::vector<const btCollisionObject*> ignored_;
    bool dirty_ = true;
    bool reportedNonFinite_ = false;
};
