#pragma once
// The real-time wait used where the game may be paused: it runs at normal
// speed while the time scale is 0 or changed.

#include "engine/core/Routine.h"

struct WaitUtil {
    /// A routine that ends once `time` seconds of real time have passed since its
    /// first step; checks once a frame. `time` of 0 or less ends on the first step.
    /// Start it, or await it from inside another routine.
    static Routine WaitForRealSeconds(float time);
};
