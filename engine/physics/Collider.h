#pragma once
// Collider: the shape of an object for physics. A collider belongs to the body
// of the nearest Rigidbody on its object or an ancestor (attachedRigidbody);
// without one it is static. Trigger colliders report overlaps instead of
// pushing back (OnTriggerEnter/Stay/Exit, see PhysicsWorld.h).
//
// Enabling or disabling a collider (or its object) adds or removes it from the
// physics world at once: queries see the change straight away, and its trigger and
// contact pairs end then (see PhysicsWorld.h), so enabling it again, even in the
// same frame, makes new OnTriggerEnter / OnCollisionEnter calls. Bodies resting on
// a collider that leaves wake up. Shape settings (the setters of the subclasses) rebuild
// it at once too. Scale follows the object's lossyScale when the shape is built.
//
// Static colliders follow their own object's local position and rotation each
// step; when only an ancestor of a static collider moved, call SyncTransform.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger() const { return isTrigger_; }
    /// Turns the collider into a trigger volume or back, at once.
    void SetIsTrigger(bool on);
    /// The body this collider is part of (its own object's or an ancestor's), or null.
    Rigidbody* attachedRigidbody() const { return attached_; }
    /// World axis-aligned box around the collider; zero size at the object when not in the world.
    Bounds bounds() const;
    /// The point on or in the collider nearest to `point` (world, m); exact for
    /// boxes and spheres, the bounds' nearest point for other shapes.
    virtual Vector3 ClosestPoint(Vector3 point) const;
    /// Pushes the object's current world pose into the physics world (static colliders
    /// moved through an ancestor; bodies and their colliders follow on their own).
    void SyncTransform();
    /// Re-reads the object's layer (after changing GameObject::layer).
    void RefreshLayer();
    /// Rebuilds the shape from the current settings and scale.
    void RefreshShape();
    /// The layer read when the collider joined the world (see RefreshLayer).
    int layer() const { return layer_; }
    /// In the physics world now: enabled on an active object and with a shape that
    /// may go there (not an empty mesh or terrain, not a triangle mesh on a moving body).
    bool inWorld() const { return physics_ != nullptr && shape_ != nullptr; }
    /// The Bullet object carrying this collider: its own (static or trigger) or its body's.
    btCollisionObject* collisionObject() const;

protected:
    /// The Bullet shape for this collider at world scale `scale`, in the collider's
    /// own frame (after `ShapeOffset`). Null when the settings give no shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) = 0;
    /// Where the shape sits in the object's (unscaled) frame: usually the scaled center.
    virtual void ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const;
    /// Only bodies that never move may use it (triangle meshes).
    virtual bool staticOnly() const { return false; }
    Vector3 center_ = Vector3::zero;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* physics_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static body or trigger object; null in a body's compound
    // Shape pose in the attached body's object frame (position, rotation), or in the world when static.
    Vector3 offsetPos_ = Vector3::zero;
    Quaternion offsetRot_ = Quaternion::identity;
    // Own local pose when last pushed, so moves of static colliders are seen cheaply.
    Vector3 seenLocalPos_ = Vector3::zero;
    Quaternion seenLocalRot_ = Quaternion::identity;
    const void* seenParent_ = nullptr;
    int listIndex_ = -1;   // place in PhysicsWorld's static or attached-trigger list
    int childIndex_ = -1;  // place in the attached body's compound
    int layer_ = 0;
    bool isTrigger_ = false;
};
