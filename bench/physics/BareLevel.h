#pragma once
// The benchmark level on bare Bullet, written as a careful hand-made Bullet
// game would: one btDiscreteDynamicsWorld, the height field, compound chassis
// on btRaycastVehicle wheels (the same WheeledBody and drive logic the game's
// vehicle package runs), the hitch joints, trigger volumes as collision-only
// objects, and after each step one pass over the contact manifolds that turns
// trigger overlaps into enter / stay / exit, as our engine's trigger events do.
// No transforms, components or callbacks: the floor our engine is measured against.

#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "bench/physics/LevelLayout.h"
#include "sdk/vehicle/VehicleDrive.h"
#include "sdk/vehicle/VehicleSettings.h"
#include "sdk/vehicle/WheeledBody.h"

namespace level_bench {

/// Trigger events seen by the bodies, for checking that the scene is alive.
struct TriggerCounts {
    long enters = 0;
    long stays = 0;
    long exits = 0;
};

class BareLevel {
public:
    BareLevel();
    ~BareLevel();
    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    /// One fixed step: drive logic and wheel forces, one Bullet step of kDt, the trigger pass.
    void Step();

    btDiscreteDynamicsWorld& world() { return *world_; }
    /// Truck chassis pose origin (m) and heading (unit, world).
    Vector3 TruckPosition() const;
    Vector3 TruckForward() const;
    /// km/h along the truck's forward axis.
    float TruckSpeed() const { return rig_[0].wheels->speedKmh(); }
    /// Wheels touching the ground, over the whole rig.
    int GroundedWheels() const;
    /// Worst distance between a fifth wheel and its king pin (m).
    float WorstHitchGap() const;
    const TriggerCounts& triggerCounts() const { return counts_; }

private:
    struct Vehicle {
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<WheeledBody> wheels;
        VehicleSettings settings;
    };
    struct StaticObject {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };
    // One overlap between a trigger and one child shape of a body.
    struct Pair {
        const btCollisionObject* trigger;
        const btCollisionObject* other;
        int child;
        bool operator<(const Pair& o) const {
            if (trigger != o.trigger) return trigger < o.trigger;
            if (other != o.other) return other < o.other;
            return child < o.child;
        }
        bool operator==(const Pair& o) const = default;
    };

    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, bool trigger);
    void MakeVehicle(Vehicle& v, const VehicleSettings& settings, const BoxDef* boxes, int boxCount,
                     const btTransform& pose);
    void TriggerPass();

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape_;
    std::unique_ptr<btCollisionObject> terrain_;
    std::vector<StaticObject> statics_;
    std::array<Vehicle, 3> rig_;  // truck, first tanker, second tanker
    std::array<std::unique_ptr<btTypedConstraint>, 2> hitches_;
    VehicleDrive drive_;
    DriverAids aids_;
    std::vector<Pair> pairs_, lastPairs_;
    TriggerCounts counts_;
};

}  // namespace level_bench
