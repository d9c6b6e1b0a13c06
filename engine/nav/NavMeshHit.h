#pragma once
// Result of a point query on the navigation mesh (sample, raycast, closest edge).

#include "engine/math/Vector3.h"

struct NavMeshHit {
    /// Something was found.
    bool hit = false;
    /// The point found on the mesh (m).
    Vector3 position;
    /// Sample: unit up of the mesh surface; raycast and edge: unit normal of the edge, horizontal.
    Vector3 normal;
    /// From the query point to `position` (m).
    float distance = 0;
    /// Area mask of the polygon at `position` (1 << area), 0 when nothing was found.
    int mask = 0;
};
