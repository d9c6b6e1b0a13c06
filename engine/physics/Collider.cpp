/*
 * Ties a component's life to the physics world: enabling adds the collider, disabling or
 * destroying takes it out. A non-null physics_ marks membership, and changes to a live shape are
 * made by leaving and joining again. The pose comes from the collider's own Bullet object if it
 * has one, otherwise from the attached body.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(this);
}

void Collider::OnEnable() { world().Service<PhysicsWorld>().AddCollider(this); }

// Uses FindService, which may give null, where OnEnable uses Service. ColliderLeft is called even
// if physics_ is already null.
void Collider::OnDisable() {
    // Its body may have let it go already (a deactivated object); its pairs end all the same.
    if (PhysicsWorld* p = world().FindService<PhysicsWorld>()) p->ColliderLeft(this);
    if (physics_) physics_->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* p = world().FindService<PhysicsWorld>()) p->ColliderDestroyed(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    RefreshShape();
}

// Does nothing outside the world. The world is kept in p, so adding back does not depend on
// physics_ after the removal.
void Collider::RefreshShape() {
    if (!physics_) return;
    PhysicsWorld* p = physics_;
    p->RemoveCollider(this);
    p->AddCollider(this);
}

void Collider::RefreshLayer() { RefreshShape(); }

void Collider::SyncTransform() {
    if (!physics_ || attached_ || !object_) return;
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    // The offset is turned with the object: at (10, 0, 0) with yaw 90, an offset of (0, 0, 2)
    // lands at (12, 0, 0).
    object_->setWorldTransform(ToBt(t.position() + rot * offsetPos_, rot * offsetRot_));
    // Bullet's broadphase keeps its own box for the object, which would otherwise stay at the old
    // place.
    physics_->dynamics().updateSingleAabb(object_.get());
    // Records the pose just pushed, so later checks compare against it.
    seenLocalPos_ = t.localPosition();
    seenLocalRot_ = t.localRotation();
    seenParent_ = t.parent();
}

btCollisionObject* Collider::collisionObject() const {
    if (object_) return object_.get();
    return attached_ ? static_cast<btCollisionObject*>(attached_->body()) : nullptr;
}

void Collider::ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const {
    position = Vector3::Scale(center_, scale);
    rotation = Quaternion::identity;
}

Bounds Collider::bounds() const {
    if (!physics_ || !shape_) return {transform().position(), Vector3::zero};
    btTransform pose;
    if (object_) {
        pose = object_->getWorldTransform();
    } else {
        // Part of a body: the shape sits at its offset from the body's object.
        pose = ToBt(attached_->position(), attached_->rotation()) * ToBt(offsetPos_, offsetRot_);
    }
    btVector3 lo, hi;
    // The box is aligned to the world axes, so it grows as the shape turns: a 1 m cube at yaw 45
    // spans about 1.41 m along X and Z.
    shape_->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return bounds().ClosestPoint(point); }
