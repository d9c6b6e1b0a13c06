#pragma once
// The one dispatcher of rewarded-video grants: callers store what a video is
// for in AdType, and RewardedAdWatched grants by that code when the ad layer
// reports the reward.

#include "engine/core/Core.h"

class Data : public Component {
public:
    /// Code of the rewarded video most recently requested; kept after a grant.
    static inline int AdType = 0;

    /// Survives scene loads from its first frame.
    void Start() override;

    /// The ad layer reports a watched video: grant by AdType.
    static void RewardedAdWatched();
};
