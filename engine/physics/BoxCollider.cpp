/*
 * Builds the Bullet box and answers nearest-point queries for it. The setters store a value and
 * then refresh the shape; BuildShape and ClosestPoint both take half sizes from size times scale,
 * made positive.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    RefreshShape();
}

void BoxCollider::SetSize(Vector3 s) {
    // Negative sizes become 0, axis by axis.
    size_ = Vector3::Max(s, Vector3::zero);
    RefreshShape();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) {
    const Vector3 half{std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f,
                       std::abs(size_.z * scale.z) * 0.5f};
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside a box; thin boxes need a thinner one.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    // Half the thinnest half size, held between 0.001 and 0.04: a half size of 0.5 gives 0.04,
    // 0.01 gives 0.005 and 0 gives 0.001.
    box->setMargin(std::min(0.04f, std::max(smallest * 0.5f, 0.001f)));
    return box;
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = transform();
    // In the object's unscaled frame, where the scaled box is axis aligned.
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (point - t.position());
    const Vector3 scale = t.lossyScale();
    const Vector3 c = Vector3::Scale(center_, scale);
    const Vector3 half{std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f,
                       std::abs(size_.z * scale.z) * 0.5f};
    // A point inside the box is left as it is, so it comes back as its own nearest point.
    const Vector3 clamped = Vector3::Max(c - half, Vector3::Min(c + half, local));
    return t.position() + t.rotation() * clamped;
}
