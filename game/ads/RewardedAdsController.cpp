#include "game/ads/RewardedAdsController.h"

#include "game/ads/AdsManager.h"
#include "game/common/Publish.h"
#include "sdk/ads/Toast.h"

void RewardedAdsController::Awake() { Publish::FirstOneWinsPersistent(Instance, this); }

void RewardedAdsController::ShowRewardedAd() {
    if (AdsManager* manager = AdsManager::Insatance) {
        manager->ShowRewardedAd();
        return;
    }
    // No ad manager in this run (a bare test scene, say): there is no video, so the
    // player is told as usual. The plain line keeps the earlier log contract.
    Log::Info(kNoVideoToast);
    world().Service<Toast>().Show(kNoVideoToast, ToastLength::Short);
}
