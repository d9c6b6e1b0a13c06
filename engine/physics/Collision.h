#pragma once
// Contact details handed to OnCollisionEnter, always from the receiver's side:
// `collider` and `rigidbody` are the other party, normals point from the other
// into the receiver.

#include <vector>

#include "engine/math/Vector3.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    /// World position of the contact (m), halfway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider into this one.
    Vector3 normal;
    /// Distance between the surfaces (m); negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other's velocity minus the receiver's just before the step that made the
    /// contact (m/s): a body falling onto the ground sees it pointing up.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    /// Total impulse the contact applied to the receiver in that step (N·s).
    Vector3 impulse;

    /// The other collider's object.
    GameObject* gameObject() const;
    /// The other's body transform if it has a body, else its collider's.
    Transform* transform() const;
};
