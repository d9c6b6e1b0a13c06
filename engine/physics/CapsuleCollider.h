#pragma once
// Capsule collider: a cylinder with round caps along one local axis.

#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// m, 0 or more.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total length cap to cap (m); never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    void ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
