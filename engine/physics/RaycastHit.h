#pragma once
// Result of a ray, line or sphere query against the physics world.

#include "engine/math/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    /// Where the ray met the surface (world, m).
    Vector3 point;
    /// Surface normal at the point, unit length, facing the ray's origin side.
    Vector3 normal;
    /// From the ray's origin to the point (m).
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The body the collider belongs to, or null for static colliders.
    Rigidbody* rigidbody = nullptr;
    /// The rigidbody's transform if there is one, else the collider's; null without a hit.
    Transform* transform() const;
};
