/*
 * Places the camera each frame on a circle around the target at an eased yaw, eases its height
 * separately, then aims it at the target.
 */
#include "game/cameras/SmoothFollow_CE.h"

#include "engine/math/Mathf.h"

void SmoothFollow_CE::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = time().deltaTime();
    const Transform& goal = t->transform();
    Transform& self = transform();

    const float wantedYaw = goal.eulerAngles().y;
    const float wantedHeight = goal.position().y + height;
    const float yaw = Mathf::LerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float newHeight = Mathf::Lerp(self.position().y, wantedHeight, heightDamping * dt);

    Vector3 p = goal.position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward * distance;
    // The offset above is purely horizontal, so the eased height replaces the target's own here.
    p.y = newHeight;
    self.SetPosition(p);
    self.LookAt(goal);
}
