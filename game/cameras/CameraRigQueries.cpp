/*
 * Corrects a camera position that has already been chosen: one function raises it off the ground,
 * the other draws it toward the target, and both hand the given position back when their ray finds
 * nothing to correct.
 */
#include "game/cameras/CameraRigQueries.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace CameraRigQueries {

Vector3 AboveGround(PhysicsWorld& physics, Vector3 position, float margin, float probeTop) {
    Vector3 start = position;
    if (probeTop > start.y) start.y = probeTop;
    // The ray ends exactly `margin` below the camera: at height 2 with probeTop 5 and margin 1 it
    // runs 4 m down, and ground hit at height 3 raises the camera to 4.
    const float length = (start.y - position.y) + margin;
    RaycastHit hit;
    if (!physics.Raycast(start, Vector3::down, hit, length, PhysicsWorld::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
        return position;
    const float lowest = hit.point.y + margin;
    if (lowest > position.y) position.y = lowest;
    return position;
}

Vector3 InFrontOfObstacles(PhysicsWorld& physics, Vector3 from, Vector3 camera, uint32_t layerMask,
                           const Transform* own, const Transform* own2, bool& pulled) {
    pulled = false;
    const Vector3 along = camera - from;
    const float length = along.magnitude();
    // A camera almost on the target gives no usable direction, and `along / length` below would
    // divide by nearly zero.
    if (!(length > 1e-4f)) return camera;
    for (const RaycastHit& hit :
         physics.RaycastAll(from, along / length, length, layerMask, QueryTriggerInteraction::Ignore)) {
        if (!hit.collider) continue;
        const Transform& t = hit.collider->transform();
        if ((own && t.IsChildOf(*own)) || (own2 && t.IsChildOf(*own2))) continue;
        pulled = true;
        return hit.point + hit.normal * kOcclusionOffset;
    }
    return camera;
}

}  // namespace CameraRigQueries
