#pragma once
// Box collider: an axis-aligned box in the object's frame.

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    /// Box centre in the object's local frame (m, scaled with the object).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Full size in the object's local frame (m), each axis 0 or more.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);
    Vector3 ClosestPoint(Vector3 point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;

private:
    Vector3 size_ = Vector3::one;
};
