#pragma once
// Axis-aligned box in world space, as colliders report their extent.

#include "engine/math/Vector3.h"

struct Bounds {
    Vector3 center;
    /// Half the size on each axis (m).
    Vector3 extents;

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.0f; }
    /// Inside or on the faces.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};
