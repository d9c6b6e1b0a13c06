#pragma once
// The rewarded-video entry point every reward button calls. The reward never
// comes back here: the ad layer reports it to Data::RewardedAdWatched.

#include "engine/core/Core.h"

class RewardedAdsController : public Component {
public:
    /// The text of the notice shown when there is no video to show.
    static constexpr const char* kNoVideoToast = "No Video Available, Try Again Later";

    /// The live controller (first one wins, persistent).
    static inline Ref<RewardedAdsController> Instance;

    void Awake() override;

    /// Forwards to AdsManager::Insatance; with no manager, the no-video notice.
    void ShowRewardedAd();
};
