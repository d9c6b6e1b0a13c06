#pragma once
// A path over the navigation mesh: the corners to walk through, start and end included.

#include <vector>

#include "engine/math/Vector3.h"

enum class NavMeshPathStatus {
    /// Reaches the asked end point.
    PathComplete,
    /// The end cannot be reached; the corners lead to the nearest reachable point.
    PathPartial,
    /// No path: the start or end is off the mesh, or nothing was computed yet.
    PathInvalid,
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Corner points on the mesh surface (m), from start to end.
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Length of the polyline through the corners (m).
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};
