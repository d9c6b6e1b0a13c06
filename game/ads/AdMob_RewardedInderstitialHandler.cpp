/*
 * Requests a rewarded interstitial shortly after Start, shows it on demand and pays the reward
 * from Update. The reward callback passes the payment on through isrewardedAd and at once requests
 * the next advert. rewardedAd keeps pointing at the old advert until a new one arrives, so
 * isLoaded is what tells a fresh advert from a used one.
 */
#include "game/ads/AdMob_RewardedInderstitialHandler.h"

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/saved_progress/Data.h"
#include "sdk/ads/AdsServices.h"

void AdMob_RewardedInderstitialHandler::ApplySettings(const AdAccountSettings& settings) {
    rewardAdUnitId = settings.direct.rewardedInterstitial;
}

void AdMob_RewardedInderstitialHandler::Start() { StartCoroutine(FirstRequest()); }

Routine AdMob_RewardedInderstitialHandler::FirstRequest() {
    co_await WaitForSeconds{waitTime};
    requestAd();
}

void AdMob_RewardedInderstitialHandler::OnDestroy() {
    if (rewardedAd) rewardedAd->Destroy();
}

void AdMob_RewardedInderstitialHandler::Update() {
    if (!isrewardedAd) return;
    Data::RewardedAdWatched();
    isrewardedAd = false;
}

void AdMob_RewardedInderstitialHandler::requestAd() {
    world().Service<AdsServices>().direct().LoadRewardedInterstitial(
        rewardAdUnitId, AdRequest{},
        [this, life = Life()](std::shared_ptr<DirectRewardedInterstitialAd> ad, std::optional<AdError> error) {
            // An advert delivered after this component is gone has no owner and OnDestroy has
            // already run, so it is destroyed here.
            if (!life.alive()) {
                if (ad) ad->Destroy();
                return;
            }
            if (error || !ad) {
                isLoaded = false;  // no retry: the next button press asks again
                return;
            }
            rewardedAd = std::move(ad);
            isLoaded = true;
            // Subscriptions belong to the advert object, so every new advert needs its handlers
            // attached again.
            rewardedAd->paid.Subscribe([this, life = Life()](const PaidImpression& paid) {
                if (!life.alive()) return;
                AnalyticsEvents::ReportDirectNetworkPaid(world(), this, rewardAdUnitId, gameObject().name,
                                                         PaidAdValue{paid.valueMicros});
            });
            rewardedAd->failedToPresent.Subscribe([this, life = Life()](const AdError&) {
                if (life.alive()) Log::Info("Rewarded interstitial ad has failed to present." + gameObject().name);
            });
            rewardedAd->presented.Subscribe([] { Log::Info("Rewarded interstitial ad has presented."); });
            rewardedAd->dismissed.Subscribe([] { Log::Info("Rewarded interstitial ad has dismissed presentation."); });
        });
    Log::Info("add requested!");
}

// Needs a non-null rewardedAd; both callers test it first.
void AdMob_RewardedInderstitialHandler::Show() {
    AdsManager::isInterstialAdPresent = true;
    rewardedAd->Show([this, life = Life()](const AdReward&) {
        if (!life.alive()) return;
        // Cleared before requestAd, so that an answer arriving during that call can set it to true
        // without being overwritten.
        isLoaded = false;
        isrewardedAd = true;
        requestAd();
    });
}

bool AdMob_RewardedInderstitialHandler::playRewardedVideo() {
    // Both tests matter: after a reward the pointer is still set while isLoaded is false, and such
    // a press requests a new advert instead of showing the old one.
    if (rewardedAd && isLoaded) {
        Show();
        return true;
    }
    isLoaded = false;
    requestAd();
    return false;
}

void AdMob_RewardedInderstitialHandler::ShowRewardedAdmob() {
    if (rewardedAd)
        Show();
    else
        requestAd();
}
