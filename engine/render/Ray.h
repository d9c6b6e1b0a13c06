#pragma once
// A half-line from origin along a unit direction (camera picking).

#include "engine/math/Vector3.h"

struct Ray {
    Vector3 origin;
    /// Unit length.
    Vector3 direction = Vector3::forward;
    /// The point `distance` metres along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
