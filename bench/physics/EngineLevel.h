#pragma once
// The benchmark level in our engine, built as a scene builder would: a
// TerrainCollider, static prop boxes, checkpoint and coin trigger volumes, and
// the player's truck (Rigidbody with box colliders, VehicleController,
// TrailerCoupling) towing a tanker (a child object with its own Rigidbody and a
// Trailer) which tows a second tanker through its own coupling. A small driver
// component steers in FixedUpdate, as the autopilot does, and the rig's objects
// carry a trigger listener, as the truck's objective triggers do.

#include "bench/physics/BareLevel.h"
#include "engine/core/Core.h"

class PhysicsWorld;
class Trailer;
class TrailerCoupling;
class VehicleController;

namespace level_bench {

class EngineLevel {
public:
    EngineLevel();
    ~EngineLevel();
    EngineLevel(const EngineLevel&) = delete;
    EngineLevel& operator=(const EngineLevel&) = delete;

    /// One frame of the world loop with the simulated clock at 0.02 s: exactly one
    /// fixed step (FixedUpdate → physics step → trigger callbacks), and the rest of
    /// the frame with nothing in its lists.
    void Step() { world_.Step(); }

    World& world() { return world_; }
    PhysicsWorld& physics() { return *physics_; }
    Vector3 TruckPosition() const;
    /// km/h along the truck's forward axis.
    float TruckSpeed() const;
    /// Wheels touching the ground, over the whole rig.
    int GroundedWheels() const;
    /// Both tankers still coupled.
    bool Coupled() const;
    const TriggerCounts& triggerCounts() const { return counts_; }

private:
    World world_;
    PhysicsWorld* physics_ = nullptr;
    VehicleController* truck_ = nullptr;
    TrailerCoupling* coupling_ = nullptr;
    Trailer* tankers_[2] = {nullptr, nullptr};
    TriggerCounts counts_;
};

}  // namespace level_bench
