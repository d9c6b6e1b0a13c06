#pragma once
// The two physics queries the rig's orbit and chase cameras share: the ground
// margin and the obstacle pull. Trigger volumes (zones, checkpoint gates,
// coins) are never ground nor obstacles.

#include <cstdint>

#include "engine/math/Vector3.h"

class PhysicsWorld;
class Transform;

namespace CameraRigQueries {

/// Distance the obstacle pull leaves between the camera and the surface it hit (m).
inline constexpr float kOcclusionOffset = 0.2f;

/// `position` lifted so it is at least `margin` above what lies under it. The
/// probe starts at the camera, or at `probeTop` when that is higher (the
/// target's height), so a camera already below the surface comes back up.
Vector3 AboveGround(PhysicsWorld& physics, Vector3 position, float margin, float probeTop);

/// Where the camera at `camera` should stand so nothing hides `from` (the
/// target): in front of the nearest solid collider on `layerMask` between them
/// that belongs to neither `own` nor `own2` (their hierarchies); `camera` itself when none.
/// `pulled` tells whether it moved.
Vector3 InFrontOfObstacles(PhysicsWorld& physics, Vector3 from, Vector3 camera, uint32_t layerMask,
                           const Transform* own, const Transform* own2, bool& pulled);

}  // namespace CameraRigQueries
