#pragma once
// A simple follow camera: stays `distance` behind its target at `height`
// above it, easing its yaw and height, and looks at the target.

#include "engine/core/Core.h"

class SmoothFollow_CE : public Component {
public:
    Ref<GameObject> target;
    /// Metres behind the target.
    float distance = 10;
    /// Metres above the target.
    float height = 5;
    /// Per second; at 0 the camera keeps its yaw and height and only trails and turns to look.
    float rotationDamping = 0;
    float heightDamping = 0;

    void LateUpdate() override;
};
