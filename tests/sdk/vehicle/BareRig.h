/*
 * Owns the Bullet objects of a small vehicle simulation and advances them by hand in fixed steps.
 * The constructor lays the ground; AddTruck must then come before AddCoupledTanker and before the
 * first Step, because both use the truck, while the tanker may be left out. Input passes through
 * the drive logic to the truck's wheels, the resulting brake goes on to the trailer, and Bullet
 * moves the bodies last. The query methods read straight from the body transforms.
 */
#pragma once
// A bare Bullet world with a height-field ground, a truck and optionally a
// coupled tanker, stepped the way the game steps them: drive logic and wheels
// (WheeledBody::PreStep), one 0.02 s Bullet step. Used to tune the default
// truck without the rest of the engine.

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/BulletMath.h"
#include "sdk/vehicle/HitchJoint.h"
#include "sdk/vehicle/VehicleDrive.h"
#include "sdk/vehicle/WheeledBody.h"

// Bullet keeps plain pointers to shapes and does not own them. Members are destroyed in reverse
// order, so the wheels go first, then the body, then the compound and the box it points to; keep
// this order.
struct BareBody {
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<WheeledBody> wheels;
};

struct BareRig {
    static constexpr float kDt = 0.02f;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
    btCollisionObject terrain;
    BareBody truck, trailer;
    std::unique_ptr<btTypedConstraint> hitch;
    VehicleDrive drive;
    DriverAids aids;
    // Make reads the mass once, so change it before adding the vehicle. Step hands truckSettings
    // to the drive logic anew each time.
    VehicleSettings truckSettings = VehicleSettings::DefaultTruck();
    VehicleSettings tankerSettings = VehicleSettings::DefaultTanker();

    /// Ground 400 m square rising along +z at `slopeDegrees` from z = `slopeStart`.
    explicit BareRig(float slopeDegrees = 0, float slopeStart = 0) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const int n = 201;
        // 201 samples span 200 cells, so a cell is 2 m and row z = 150 lies at 150 * 2 - 200 = 100
        // m.
        const float size = 400, cell = size / (n - 1);
        heights.resize(n * n);
        const float rise = std::tan(slopeDegrees * 3.14159265f / 180.0f);
        float maxH = 0;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float wz = z * cell - size / 2;
                heights[z * n + x] = wz > slopeStart ? (wz - slopeStart) * rise : 0.0f;
                maxH = std::max(maxH, heights[z * n + x]);
            }
        // Bullet reads the heights in place without copying them, so the vector must outlive the
        // shape and must not be resized.
        terrainShape = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.data(), 1.0f, 0.0f, maxH, 1,
                                                                   PHY_FLOAT, false);
        terrainShape->setLocalScaling(btVector3(cell, 1, cell));
        terrain.setCollisionShape(terrainShape.get());
        // Bullet centres a height field between its minimum and maximum height. Raising it by maxH
        // / 2 puts height 0 back at y = 0.
        terrain.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, maxH / 2, 0)));
        world.addCollisionObject(&terrain);
    }
    ~BareRig() {
        // The world is declared before the bodies and so outlives them; everything is taken out of
        // it here while still alive. The constraint goes first because it refers to both bodies.
        if (hitch) world.removeConstraint(hitch.get());
        for (BareBody* b : {&trailer, &truck})
            if (b->body) world.removeRigidBody(b->body.get());
        world.removeCollisionObject(&terrain);
    }

    void Make(BareBody& b, const VehicleSettings& s, Vector3 boxCenter, Vector3 boxSize, btVector3 position) {
        b.box = std::make_unique<btBoxShape>(ToBt(boxSize * 0.5f));
        b.shape = std::make_unique<btCompoundShape>();
        // The compound exists to shift the box: Bullet takes the body's origin as its centre of
        // mass. The truck's box, 1.4 m high and centred at 1.0, spans 0.3 to 1.7 m above that
        // origin.
        b.shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(boxCenter)), b.box.get());
        btVector3 inertia;
        b.shape->calculateLocalInertia(s.mass, inertia);
        b.body = std::make_unique<btRigidBody>(s.mass, nullptr, b.shape.get(), inertia);
        b.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        world.addRigidBody(b.body.get());
        b.wheels = std::make_unique<WheeledBody>(world, *b.body, s);
    }

    void AddTruck(btVector3 position = btVector3(0, 1.0f, 0)) {
        Make(truck, truckSettings, {0, 1.0f, 0.2f}, {2.5f, 1.4f, 7.6f}, position);
    }
    /// A tanker behind the truck, king pin on the fifth wheel, coupled.
    void AddCoupledTanker() {
        const btVector3 pin = truck.body->getWorldTransform() * ToBt(kDefaultTruckAttachPoint);
        // Subtracting the hitch point is enough because Make places bodies unrotated, so the two
        // coupling points start out coincident.
        Make(trailer, tankerSettings, {0, 1.5f, -0.2f}, {2.5f, 2.0f, 9.6f}, pin - ToBt(kDefaultTankerHitchPoint));
        hitch = HitchJoint::Create(*truck.body, kDefaultTruckAttachPoint, *trailer.body, kDefaultTankerHitchPoint);
        // The true flag turns off contacts between the two linked bodies. The wheels are told
        // separately, in both directions.
        world.addConstraint(hitch.get(), true);
        truck.wheels->Ignore(trailer.body.get());
        trailer.wheels->Ignore(truck.body.get());
    }

    void Step(const VehicleInput& input) {
        const DriveCommand cmd = drive.Step(input, truck.wheels->speedKmh(), aids, truckSettings, kDt);
        truck.wheels->PreStep(cmd, kDt);
        if (trailer.body) {
            DriveCommand t;
            // Read after the truck's PreStep, so the trailer gets the brake of this step.
            t.brake = truck.wheels->appliedBrake();
            t.handbrake = cmd.handbrake;
            trailer.wheels->PreStep(t, kDt);
        }
        // At most one substep of exactly kDt, so one call is one physics step.
        world.stepSimulation(kDt, 1, kDt);
    }
    void Run(const VehicleInput& input, float seconds) {
        // Adding 0.5 rounds to the nearest step, so a quotient just under 50 still gives 50 steps.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Step(input);
    }

    Vector3 Position(const BareBody& b) const { return FromBt(b.body->getWorldTransform().getOrigin()); }
    Vector3 Forward(const BareBody& b) const {
        // Column 2 of the rotation is the body's own +z axis in world space.
        return FromBt(b.body->getWorldTransform().getBasis().getColumn(2));
    }
    Vector3 Up(const BareBody& b) const { return FromBt(b.body->getWorldTransform().getBasis().getColumn(1)); }
    /// Distance between the fifth wheel and the king pin (m).
    float HitchGap() const {
        // Needs the coupled tanker: trailer.body is null until it is added.
        const btVector3 a = truck.body->getWorldTransform() * ToBt(kDefaultTruckAttachPoint);
        const btVector3 b = trailer.body->getWorldTransform() * ToBt(kDefaultTankerHitchPoint);
        return static_cast<float>((a - b).length());
    }
};
