#pragma once
// Sphere collider; the radius scales with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// m, 0 or more.
    float radius() const { return radius_; }
    void SetRadius(float r);
    Vector3 ClosestPoint(Vector3 point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;

private:
    float radius_ = 0.5f;
};
