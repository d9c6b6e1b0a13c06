#include "game/ads/RewardedAdsController.h"

#include "game/common/Publish.h"

void RewardedAdsController::Awake() { Publish::FirstOneWinsPersistent(Instance, this); }

void RewardedAdsController::ShowRewardedAd() {
    // No ad network is wired in yet, so there is never a video to show.
    Log::Info(kNoVideoToast);
}
