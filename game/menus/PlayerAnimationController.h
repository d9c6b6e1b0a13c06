#pragma once
// Drives the animation state machine on its own object by one integer, from
// scene buttons and animation events.

#include "engine/core/Core.h"

class PlayerAnimationController : public Component {
public:
    /// Name of the state machine's integer parameter.
    static constexpr const char* Param = "param";

    /// Sets "param" to `animValue`; nothing without an Animator on this object.
    void PlayAnimation(int animValue);
};
