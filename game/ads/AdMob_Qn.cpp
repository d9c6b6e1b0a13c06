/*
 * Keeps one interstitial and one rewarded video requested from the direct network, and turns their
 * notifications into rewards and analytics. Awake initialises the SDK, whose callback makes the
 * first two requests; after that, each advert's closed handler requests its successor. Handlers
 * that pay a reward only set givereward, and Update does the paying. A replaced advert waits in
 * retired_ until the next Update, because its own handler may still be running.
 */
#include "game/ads/AdMob_Qn.h"

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/Publish.h"
#include "game/saved_progress/Data.h"
#include "sdk/ads/AdsServices.h"

// The ids are passed on when an advert is created, so they must be set before the SDK finishes
// initialising.
void AdMob_Qn::ApplySettings(const AdAccountSettings& settings) {
    interstitialID = settings.direct.interstitial;
    rewardedID = settings.direct.rewarded;
}

DirectAdService& AdMob_Qn::direct() const { return world().Service<AdsServices>().direct(); }

void AdMob_Qn::Awake() {
    Publish::AlwaysOverwritePersistent(Instance, this);
    DirectAdService& sdk = direct();
    sdk.SetAppPausedWhileAdShowing(true);
    // The callback can arrive after this component is gone, so the life token is tested before any
    // member is touched. The handlers below that use `this` do the same.
    sdk.Initialize([this, life = Life()] {
        if (!life.alive()) return;
        RequestInterstitial();
        LoadRewardedAd();
    });
}

// Adverts in retired_ had Destroy called when they were replaced, so only the current two are
// left.
void AdMob_Qn::OnDestroy() {
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void AdMob_Qn::Update() {
    // Notifications are delivered after Update, so none of these is raising now.
    retired_.clear();
    // The flag is static and holds no count: several notifications before one Update pay a single
    // reward.
    if (!givereward) return;
    givereward = false;
    AnalyticsEvents::Send("Rewarded_VideoInterstitial_Done");
    Data::RewardedAdWatched();
    isrewarded = false;
}

void AdMob_Qn::RequestInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        retired_.push_back(interstitial);  // may be raising the notification that replaced it
    }
    interstitial = direct().CreateInterstitial(interstitialID);
    DirectInterstitialAd& ad = *interstitial;
    ad.loaded.Subscribe([] { Log::Info("HandleInterstitialLoaded event received."); });
    ad.failedToLoad.Subscribe([](const AdError& error) {
        Log::Info("HandleInterstitialFailedToLoad event received with message: " + error.message);
    });
    ad.opening.Subscribe([] { Log::Info("HandleInterstitialOpened event received"); });
    ad.closed.Subscribe([this, life = Life()] {
        if (!life.alive()) return;
        // For example, ShowAdMobSimpleInterstitial(true) sets isrewarded, this close sets
        // givereward, and the next Update pays. After a show with false, the close pays nothing.
        if (isrewarded) givereward = true;
        // This moves the closing advert into retired_, which keeps it alive while the rest of its
        // handler runs. Subscribers invoked below therefore already find the new request in place.
        RequestInterstitial();
        if (OnAdmobInterClosed.HasSubscribers()) OnAdmobInterClosed.Invoke();
        Log::Info("HandleInterstitialClosed event received");
    });
    ad.paid.Subscribe([this, life = Life()](const PaidImpression& paid) {
        if (!life.alive()) return;
        AnalyticsEvents::ReportDirectNetworkPaid(world(), this, interstitialID, "Simple_Admob_Interstitial",
                                                 PaidAdValue{paid.valueMicros});
    });
    ad.Load(AdRequest{});
}

bool AdMob_Qn::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

bool AdMob_Qn::ShowAdMobSimpleInterstitial(bool rewarded) {
    if (!IsInterstitialReady()) return false;
    AdsManager::isInterstialAdPresent = true;
    // Set before Show, because the closed handler reads it to decide whether a reward is due. Each
    // show overwrites the value left by the previous one.
    isrewarded = rewarded;
    if (rewarded)
        AnalyticsEvents::SendAdEvent(world(), AdAction::Show, AdKind::RewardedVideo, "Admob",
                                     "Simple_Admob_inter_rewarded");
    else
        AnalyticsEvents::SendAdEvent(world(), AdAction::Show, AdKind::Interstitial, "Admob", "Simple_Interstitial");
    AnalyticsEvents::Send("Simple_Interstitial_Show");
    interstitial->Show();
    return true;
}

void AdMob_Qn::LoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        retired_.push_back(rewardedAd);
    }
    rewardedAd = direct().CreateRewardedAd(rewardedID);
    DirectRewardedAd& ad = *rewardedAd;
    ad.loaded.Subscribe([] {});
    ad.failedToLoad.Subscribe([](const AdError&) {});  // retried by the next readiness query
    ad.opening.Subscribe([] { Log::Info("HandleRewardedAdOpening event received"); });
    ad.failedToShow.Subscribe([](const AdError& error) {
        Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
    });
    // A rewarded video pays on this notification and not on closing, so one closed without earning
    // the reward gives nothing. The closed handler only loads the next video.
    ad.userEarnedReward.Subscribe([this, life = Life()](const AdReward&) {
        if (!life.alive()) return;
        givereward = true;
        AnalyticsEvents::SendAdEvent(world(), AdAction::RewardReceived, AdKind::RewardedVideo, "Admob",
                                     gameObject().name);
    });
    ad.closed.Subscribe([this, life = Life()] {
        if (!life.alive()) return;
        Log::Info("HandleRewardedAdClosed event received");
        LoadRewardedAd();
    });
    ad.paid.Subscribe([this, life = Life()](const PaidImpression& paid) {
        if (!life.alive()) return;
        AnalyticsEvents::ReportDirectNetworkPaid(world(), this, rewardedID, gameObject().name,
                                                 PaidAdValue{paid.valueMicros});
    });
    ad.Load(AdRequest{});
}

bool AdMob_Qn::IsRewardedAvalivel() {
    if (rewardedAd && rewardedAd->IsLoaded()) return true;
    LoadRewardedAd();
    return false;
}

void AdMob_Qn::ShowRewardedAd() {
    // With nothing loaded, this call starts a load and returns; the new video is not shown when it
    // arrives, so the caller has to ask again.
    if (!rewardedAd || !rewardedAd->IsLoaded()) {
        LoadRewardedAd();
        return;
    }
    AdsManager::isInterstialAdPresent = true;
    rewardedAd->Show();
    AnalyticsEvents::Send("Rewarded_Admob_Show");
}
