/*
 * Builds the sphere's Bullet shape and answers nearest-point queries, both with the radius
 * multiplied by the largest absolute axis of the scale, so the two agree; each setter stores its
 * value before calling RefreshShape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

namespace {
float LargestAxis(Vector3 s) { return std::max(std::abs(s.x), std::max(std::abs(s.y), std::abs(s.z))); }
}  // namespace

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    RefreshShape();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    RefreshShape();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) {
    return std::make_unique<btSphereShape>(radius_ * LargestAxis(scale));
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 c = t.position() + t.rotation() * Vector3::Scale(center_, scale);
    const float r = radius_ * LargestAxis(scale);
    const Vector3 d = point - c;
    const float len = d.magnitude();
    // A point inside or on the sphere comes back unchanged, which also keeps len above zero for
    // the division.
    return len <= r ? point : c + d * (r / len);
}
