/*
 * Builds a truck with two tankers on a height field straight on Bullet, drives it round the course
 * one fixed step at a time and counts the triggers it passes through. The constructor makes the
 * terrain, then the static objects, then the rig, each trailer placed from the pose of the one
 * ahead before the hitches join them. A step works out the drive input, passes braking back along
 * the rig, runs Bullet once and compares the trigger overlaps with those of the step before.
 */
#include "bench/physics/BareLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "sdk/vehicle/HitchJoint.h"

namespace level_bench {


namespace {

btTransform Pose(const Placement& p) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), p.yawDegrees * Mathf::Deg2Rad), ToBt(p.position));
}

// Where a trailer's origin goes so its king pin sits on the fifth wheel, lined up with the tower.
btTransform CoupledPose(const btTransform& tower, Vector3 attachPoint) {
    const btVector3 pin = tower * ToBt(attachPoint);
    // Solves origin + R * hitch = pin for the origin: the trailer shares the tower's rotation, so
    // its hitch offset is turned by that rotation and taken off the pin.
    return btTransform(tower.getRotation(), pin - tower.getBasis() * ToBt(kDefaultTankerHitchPoint));
}

}  // namespace

BareLevel::BareLevel() {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Nothing static moves here: only moving objects need fresh bounds each step.
    world_->setForceUpdateAllAabbs(false);

    // The same height field our TerrainCollider builds: min corner at the origin, centred by Bullet.
    const std::vector<float>& heights = TerrainHeights();
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    const float cell = kTerrainSize / static_cast<float>(kTerrainSamples - 1);
    // Bullet keeps the pointer to the heights and does not copy them, so the array must outlive
    // the shape.
    terrainShape_ = std::make_unique<btHeightfieldTerrainShape>(kTerrainSamples, kTerrainSamples, heights.data(),
                                                                *lo, *hi, 1, false);
    terrainShape_->setLocalScaling(btVector3(cell, 1, cell));
    terrainShape_->buildAccelerator();
    // Bullet puts the shape's origin halfway between the lowest and highest value. With heights
    // from 2 to 10 the body goes up by 6, and the lowest point, 4 below its centre, lands back on
    // 2.
    const btVector3 centre = ToBt(kTerrainOrigin) + btVector3(kTerrainSize / 2, (*lo + *hi) / 2, kTerrainSize / 2);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, terrainShape_.get());
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), centre);
    terrain_ = std::make_unique<btRigidBody>(info);
    world_->addRigidBody(static_cast<btRigidBody*>(terrain_.get()));

    const Layout& layout = GetLayout();
    for (const Placement& p : layout.props)
        AddStatic(std::make_unique<btBoxShape>(ToBt(kPropSize * 0.5f)), Pose(p), false);
    for (const Placement& p : layout.checkpoints)
        AddStatic(std::make_unique<btBoxShape>(ToBt(kCheckpointSize * 0.5f)), Pose(p), true);
    for (Vector3 c : layout.coins) AddStatic(std::make_unique<btSphereShape>(kCoinRadius), Pose({c, 0}), true);

    const btTransform truckPose = Pose(TruckStart());
    MakeVehicle(rig_[0], VehicleSettings::DefaultTruck(), kTruckBoxes, 2, truckPose);
    const btTransform firstPose = CoupledPose(truckPose, kDefaultTruckAttachPoint);
    MakeVehicle(rig_[1], VehicleSettings::DefaultTanker(), &kTankerBox, 1, firstPose);
    MakeVehicle(rig_[2], VehicleSettings::DefaultTanker(), &kTankerBox, 1,
                CoupledPose(firstPose, kDefaultTankerAttachPoint));
    hitches_[0] = HitchJoint::Create(*rig_[0].body, kDefaultTruckAttachPoint, *rig_[1].body, kDefaultTankerHitchPoint);
    hitches_[1] = HitchJoint::Create(*rig_[1].body, kDefaultTankerAttachPoint, *rig_[2].body, kDefaultTankerHitchPoint);
    // True turns off contacts between the two bodies a hitch joins. That covers neighbours only,
    // not the truck and the second tanker.
    for (auto& h : hitches_) world_->addConstraint(h.get(), true);
    for (Vehicle& a : rig_)
        for (Vehicle& b : rig_)
            if (&a != &b) a.wheels->Ignore(b.body.get());

    aids_ = DriveAids();
}

BareLevel::~BareLevel() {
    // Constraints go before the bodies they refer to. Members declared after world_ are destroyed
    // before it, so without these removals the world's own destructor would run through pointers
    // to freed objects.
    for (auto& h : hitches_)
        if (h) world_->removeConstraint(h.get());
    for (Vehicle& v : rig_) {
        if (v.body) world_->removeRigidBody(v.body.get());
    }
    for (StaticObject& s : statics_) world_->removeCollisionObject(s.object.get());
    world_->removeCollisionObject(terrain_.get());
}

void BareLevel::AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, bool trigger) {
    StaticObject s;
    if (trigger) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(shape.get());
        s.object->setWorldTransform(pose);
        s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        // Static: no bounds update each step, and never paired with other static objects.
        world_->addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // addRigidBody puts static bodies to sleep by itself, addCollisionObject does not; left
        // active, a trigger would get fresh bounds in each step.
        s.object->forceActivationState(ISLAND_SLEEPING);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        world_->addRigidBody(body.get());
        s.object = std::move(body);
    }
    s.shape = std::move(shape);
    statics_.push_back(std::move(s));
}

void BareLevel::MakeVehicle(Vehicle& v, const VehicleSettings& settings, const BoxDef* boxes, int boxCount,
                            const btTransform& pose) {
    v.settings = settings;
    v.shape = std::make_unique<btCompoundShape>();
    for (int i = 0; i < boxCount; ++i) {
        // A compound shape does not own its children, so the boxes are kept beside it.
        v.boxes.push_back(std::make_unique<btBoxShape>(ToBt(boxes[i].size * 0.5f)));
        v.shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(boxes[i].center)), v.boxes.back().get());
    }
    btVector3 inertia;
    v.shape->calculateLocalInertia(settings.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(settings.mass, nullptr, v.shape.get(), inertia);
    info.m_startWorldTransform = pose;
    v.body = std::make_unique<btRigidBody>(info);
    // The damping and sleep thresholds our Rigidbody gives a body by default.
    v.body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
    // Bullet scales spin by (1 - damping)^dt, so the angular damping set above, about 0.049, makes
    // it decay as exp(-0.05 t).
    v.body->setSleepingThresholds(0.12f, 0.12f);
    world_->addRigidBody(v.body.get());
    v.wheels = std::make_unique<WheeledBody>(*world_, *v.body, settings);
}

void BareLevel::Step() {
    Vehicle& truck = rig_[0];
    const float speed = truck.wheels->speedKmh();
    const VehicleInput input = DriveInput(TruckPosition(), TruckForward(), speed);
    const DriveCommand cmd = drive_.Step(input, speed, aids_, truck.settings, kDt);
    truck.wheels->PreStep(cmd, kDt);
    // Each trailer brakes with whatever tows it.
    DriveCommand towed;
    // appliedBrake is read after the PreStep of the vehicle ahead, so each trailer gets the brake
    // applied in this same step and not the last one's.
    towed.brake = truck.wheels->appliedBrake();
    towed.handbrake = cmd.handbrake;
    rig_[1].wheels->PreStep(towed, kDt);
    towed.brake = rig_[1].wheels->appliedBrake();
    rig_[2].wheels->PreStep(towed, kDt);
    // With 0 substeps Bullet advances by exactly kDt in one step, with no accumulator or
    // interpolation.
    world_->stepSimulation(kDt, 0);
    TriggerPass();
}

void BareLevel::TriggerPass() {
    pairs_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool t0 = !o0->hasContactResponse(), t1 = !o1->hasContactResponse();
        if (!t0 && !t1) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are still slightly apart; only touching or overlapping
            // ones count.
            if (pt.getDistance() > 0) continue;
            // The trigger goes first whichever side it is on, and the child index comes from the
            // other body's side. A truck with both boxes in one checkpoint thus makes two pairs.
            const Pair p = t0 ? Pair{o0, o1, pt.m_index1} : Pair{o1, o0, pt.m_index0};
            if (pairs_.empty() || !(pairs_.back() == p)) pairs_.push_back(p);
        }
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
    // This step's pairs against the last step's, both sorted.
    size_t a = 0, b = 0;
    // Pairs in both lists stay, those only in the new one enter, those only in the old one exit.
    // With A, B last step and B, C now, A counts an exit, B a stay and C an enter.
    while (a < pairs_.size() || b < lastPairs_.size()) {
        if (b == lastPairs_.size() || (a < pairs_.size() && pairs_[a] < lastPairs_[b])) {
            ++counts_.enters;
            ++a;
        } else if (a == pairs_.size() || lastPairs_[b] < pairs_[a]) {
            ++counts_.exits;
            ++b;
        } else {
            ++counts_.stays;
            ++a;
            ++b;
        }
    }
    // The sorted pairs become the next step's reference; the old buffer is cleared and reused
    // then.
    std::swap(pairs_, lastPairs_);
}

Vector3 BareLevel::TruckPosition() const { return FromBt(rig_[0].body->getWorldTransform().getOrigin()); }

Vector3 BareLevel::TruckForward() const {
    return FromBt(rig_[0].body->getWorldTransform().getBasis().getColumn(2));
}

int BareLevel::GroundedWheels() const {
    int n = 0;
    for (const Vehicle& v : rig_) n += v.wheels->groundedWheels();
    return n;
}

// Measures from the fifth wheel on body i to the king pin on body i + 1, both in world space. The
// rig is built with these points together, so a gap shows how far the joints have given way.
float BareLevel::WorstHitchGap() const {
    float worst = 0;
    const Vector3 attach[2] = {kDefaultTruckAttachPoint, kDefaultTankerAttachPoint};
    for (int i = 0; i < 2; ++i) {
        const btVector3 a = rig_[i].body->getWorldTransform() * ToBt(attach[i]);
        const btVector3 b = rig_[i + 1].body->getWorldTransform() * ToBt(kDefaultTankerHitchPoint);
        worst = std::max(worst, static_cast<float>((a - b).length()));
    }
    return worst;
}

}  // namespace level_bench
