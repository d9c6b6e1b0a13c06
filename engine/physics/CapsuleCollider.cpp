/*
 * Builds a Bullet capsule along Y and supplies the turn that lays it along the chosen axis.
 * Setters limit their input, then refresh the shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    RefreshShape();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    RefreshShape();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    RefreshShape();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    RefreshShape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) {
    const float along = std::abs(scale[direction_]);
    // The cross-section stays round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(std::abs(scale[(direction_ + 1) % 3]), std::abs(scale[(direction_ + 2) % 3]));
    const float r = radius_ * across;
    // Radius 0.5 and height 2 leave a 1 m cylinder between the caps. With the sideways scale at 2,
    // r is 1 and the cylinder length 0, a sphere; the max keeps it from going negative.
    const float h = std::max(height_ * along, 2.0f * r);
    // Bullet's capsule runs along Y; ShapeOffset turns it onto our axis.
    return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
}

void CapsuleCollider::ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const {
    position = Vector3::Scale(center_, scale);
    rotation = direction_ == 0   ? Quaternion::Euler(0, 0, 90)
               : direction_ == 2 ? Quaternion::Euler(90, 0, 0)
                                 : Quaternion::identity;
}
