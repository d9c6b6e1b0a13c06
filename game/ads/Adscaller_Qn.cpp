/*
 * Turns enabling the component into one interstitial request; without a manager nothing happens.
 */
#include "game/ads/Adscaller_Qn.h"

#include "game/ads/AdsManager.h"

void Adscaller_Qn::OnEnable() {
    if (isRemoteDependant && !AdsManager::ShowDoubleAd) return;
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->ShowInt(isLoading, isDelay, false);
}
