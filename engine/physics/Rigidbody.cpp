/*
 * Holds one object's mass, drag, constraints and motion, and turns them into calls on a Bullet
 * body. Setters store their value first and touch Bullet only while body_ exists, so settings made
 * earlier are there for ApplySettings and RebuildShape to read later. ApplySettings derives mass,
 * flags, gravity, damping and frozen axes from the stored fields, while RebuildShape refills the
 * compound from the attached colliders. Bullet places a body at its centre of mass, so position()
 * and RebuildShape convert between that point and the object's origin through appliedCom_.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Bullet restarts a body's sleep timer whenever its speed tops these. A box resting
// on a height field twitches for a step now and then as its contact points hop
// between triangles, so only real motion may restart it here; PhysicsWorld judges
// the smoothed speed against Rigidbody::kSleepLinear / kSleepAngular.
constexpr float kTwitchLinear = 1.0f;   // m/s
constexpr float kTwitchAngular = 1.0f;  // rad/s

/// Per-second damping as the fraction Bullet keeps: speed shrinks like exp(-drag * t).
float Damping(float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // PhysicsWorld keeps raw pointers to its bodies, so one still registered has to be withdrawn
    // before its memory goes.
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().AddBody(this); }

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

// ---- settings ---------------------------------------------------------------

void Rigidbody::SetMass(float kg) {
    // Bullet reads a mass of 0 as immovable, so 0 and negative values become 0.0001 kg; NaN and
    // infinity become 1 kg.
    mass_ = std::isfinite(kg) ? std::max(kg, 1e-4f) : 1.0f;
    if (body_) {
        ApplyMassProperties();
        Wake();
    }
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    if (body_) ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    if (body_) ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (body_) {
        ApplySettings();
        Wake();
    }
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (!body_) return;
    // Bullet sorts bodies into static, kinematic and dynamic when they are added.
    PhysicsWorld* p = physics_;
    p->RemoveObject(body_.get());
    ApplySettings();
    p->AddObject(body_.get(), gameObject().layer, true);
    if (!on) {
        // The step takes a Transform that differs from the last recorded pose as a teleport.
        // Recording the current pose keeps the switch to dynamic from looking like one.
        seenPos_ = transform().position();
        seenRot_ = transform().rotation();
    }
    Wake();
}

void Rigidbody::SetConstraints(RigidbodyConstraints flags) {
    constraints_ = flags;
    if (body_) {
        ApplySettings();
        Wake();
    }
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    if (body_) RebuildShape();
}

void Rigidbody::ApplyMassProperties() {
    if (!body_) return;
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        // A zero mass makes Bullet set the static flag. It is cleared here too because SetMass and
        // RebuildShape call this method without going through ApplySettings.
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // A zero inertia would leave the body unable to turn, so an empty compound borrows that of
        // a solid ball: 0.4 * m * 0.5² = 0.1 * m, which is 1 kg·m² for 10 kg.
        if (compound_->getNumChildShapes() > 0)
            compound_->calculateLocalInertia(mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);  // a half-metre ball, for bodies with no collider
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; the world-space tensor that torques use has to
    // be recomputed from it.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplySettings() {
    if (!body_) return;
    if (isKinematic_) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so the state is forced;
        // otherwise a body that was once kinematic could never sleep.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    }
    ApplyMassProperties();
    // After the mass: Bullet marks every massless body static, kinematic ones too.
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    const bool gravity = useGravity_ && !isKinematic_;
    // Without this flag Bullet overwrites the body's own gravity with the world's when the body is
    // added or world gravity changes.
    body_->setFlags(gravity ? (body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body_->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body_->setGravity(gravity && physics_ ? ToBt(physics_->gravity()) : btVector3(0, 0, 0));
    // Bullet multiplies speed by (1 - damping)^dt. A drag of 1 gives a damping of about 0.632,
    // leaving 0.368 of the speed after one second.
    body_->setDamping(Damping(drag_), Damping(angularDrag_));
    // Frozen axes get 0 and free ones 1: with only FreezePositionY set, a velocity of (3, -2, 1)
    // becomes (3, 0, 1).
    auto keep = [this](RigidbodyConstraints f) { return HasAny(constraints_, f) ? 0.0f : 1.0f; };
    const btVector3 linear(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                           keep(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                            keep(RigidbodyConstraints::FreezeRotationZ));
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // The factors only scale what acts from now on; Bullet still moves the body by the
    // velocity it has, so a body frozen while rolling would roll on.
    if (!isKinematic_) {
        body_->setLinearVelocity(body_->getLinearVelocity() * linear);
        body_->setAngularVelocity(body_->getAngularVelocity() * angular);
    }
    // Bullet's gyroscopic term ignores the angular factor and would spin a frozen axis.
    const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    // One frozen rotation axis is enough to switch the gyroscopic term off for the whole body.
    const bool rotationFree = angular == btVector3(1, 1, 1);
    body_->setFlags(rotationFree ? (body_->getFlags() | gyro) : (body_->getFlags() & ~gyro));
    body_->setSleepingThresholds(kTwitchLinear, kTwitchAngular);
}

void Rigidbody::RebuildShape() {
    if (!body_) return;
    PhysicsWorld* p = physics_;
    const bool inWorld = body_->isInWorld();
    if (inWorld) p->RemoveObject(body_.get());
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // Children sit relative to the centre of mass, which is where Bullet puts the body.
    const btTransform objectPose = ToBt(position(), rotation());
    // position() subtracts appliedCom_, so the object's pose must be read before this assignment;
    // afterwards the old body pose would be paired with the new offset.
    appliedCom_ = centerOfMass_;
    const btTransform fromCom = ToBt(-appliedCom_, Quaternion::identity);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        // The index must match the child's place in the compound, which holds because the compound
        // was emptied and is refilled in colliders_ order.
        c->childIndex_ = static_cast<int>(i);
        compound_->addChildShape(fromCom * ToBt(c->offsetPos_, c->offsetRot_), c->shape_.get());
    }
    // The body's pose moves with the centre of mass; keep the object where it is.
    ApplyMassProperties();
    body_->setCollisionShape(compound_.get());
    // With the object at height 2 and a centre of mass of (0, -0.5, 0), an unrotated body goes to
    // height 1.5, and position() still returns 2.
    const btTransform pose = objectPose * ToBt(appliedCom_, Quaternion::identity);
    body_->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose, so a stale value would count as motion.
    body_->setInterpolationWorldTransform(pose);
    if (inWorld) p->AddObject(body_.get(), gameObject().layer, true);
}

void Rigidbody::Wake() {
    // Activating also restarts the sleep timer. Kinematic bodies are left out because
    // ApplySettings keeps them permanently awake.
    if (body_ && !isKinematic_) body_->activate(true);
}

// ---- motion -----------------------------------------------------------------

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
    pendingVelocity_ = v;
    if (!body_) return;
    // The factor is 0 on frozen axes, so a velocity set along one is dropped.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    Wake();
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    pendingAngularVelocity_ = w;
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    Wake();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_) return pendingVelocity_;
    // Adds the spin's share, w × r, with r measured from the centre of mass: turning at 2 rad/s
    // about Y adds (0, 0, -2) at a point 1 m along X.
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Without a body the force is dropped, not kept for later, unlike a velocity.
    if (!body_ || isKinematic_) return;
    const btVector3 f = ToBt(force);
    // Forces build up until the next step, while impulses change velocity at once. Bullet divides
    // both by mass, so the mass-independent modes multiply by it first: VelocityChange of 3 on 2
    // kg is an impulse of 6, which adds 3 m/s.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Turn an angular acceleration into a torque through the world inertia tensor.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        const btVector3 invDiag = body_->getInvInertiaDiagLocal();
        // Vector times matrix applies the transpose, which takes the world vector into body axes.
        // Dividing by the inverse inertia there multiplies by the inertia: 3 rad/s² with an
        // inverse of 0.5 needs a torque of 6. An axis with inverse 0 cannot turn and gets none.
        const btVector3 local = t * basis;
        const btVector3 scaled(invDiag.x() > 0 ? local.x() / invDiag.x() : 0, invDiag.y() > 0 ? local.y() / invDiag.y() : 0,
                               invDiag.z() > 0 ? local.z() / invDiag.z() : 0);
        t = basis * scaled;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    Wake();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    Wake();
}

void Rigidbody::MovePosition(Vector3 p) {
    // Nothing moves yet; the target waits for the physics step, and a later call before then
    // replaces it.
    movePos_ = p;
    hasMovePos_ = true;
}

void Rigidbody::MoveRotation(Quaternion r) {
    moveRot_ = r.normalized();
    hasMoveRot_ = true;
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Uses the offset the shape was built with, not centerOfMass_, which SetCenterOfMass has
    // already changed when RebuildShape calls this.
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(appliedCom_));
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()).normalized() : transform().rotation();
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared first so that the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Wake(); }

// False for a kinematic body and for one with no Bullet body.
bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }
