/*
 * Runs the mediation SDK's ad units and decides which advert answers a request. Start joins the
 * SDK's initialised event, and that event sets up the five units, whose handlers reload the
 * full-screen units after they close and report revenue. Interstitial and rewarded requests try
 * mediation before the direct network and end in a failure event when nothing is ready. Handlers
 * and requests cooperate through flags: RewardedGiven turns an interstitial's close into a reward,
 * isInterstialAdPresent holds back the next app-open advert, and the Showing and Hiding pairs
 * bring banners back. ApplySettings has to run before Start, which reads the key.
 */
#include "game/ads/AdsManager.h"

#include <cmath>

#include "game/ads/AdMob_Qn.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/firebasecall.h"
#include "game/common/Publish.h"
#include "game/saved_progress/Data.h"
#include "sdk/ads/AdsServices.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr const char* kRemoveAdsKey = "RemoveAds";

// The fields are filled by position, so their order here must follow the declaration order of
// MediationImpression.
MediationImpression ToImpression(const MediationAdInfo& info) {
    return MediationImpression{info.networkName, info.adUnitIdentifier, info.adFormat, info.revenue};
}

}  // namespace

// The life token is captured beside `this` and tested before each call, so an SDK event that
// arrives after the component is gone never touches its members. The return type is deduced, so
// this definition has to stay above the first ADS_JOIN that uses it.
template <class F>
auto AdsManager::Guard(F fn) {
    return [this, life = Life(), fn = std::move(fn)](auto&&... args) {
        if (life.alive()) fn(std::forward<decltype(args)>(args)...);
    };
}

// Joins `event` with `fn` and remembers how to leave it.
#define ADS_JOIN(event, ...)                                                    \
    do {                                                                        \
        auto& joined = (event);                                                 \
        const int id = joined.Subscribe(Guard(__VA_ARGS__));                    \
        unsubscribe_.push_back([&joined, id] { joined.Unsubscribe(id); });      \
    } while (false)

// Every id is overwritten, including the banner and MREC placeholders the header assigns. The ids
// are read again at each SDK call, so changing them after set-up would make later calls name units
// that were never created or loaded.
void AdsManager::ApplySettings(const AdAccountSettings& settings) {
    MaxSdkKey = settings.mediation.sdkKey;
    InterstitialAdUnitId = settings.mediation.interstitial;
    RewardedAdUnitId = settings.mediation.rewarded;
    BannerAdUnitId = settings.mediation.banner;
    MRecAdUnitId = settings.mediation.mrec;
    AppOpenAdUnitId = settings.mediation.appOpen;
}

AdsServices& AdsManager::services() const { return world().Service<AdsServices>(); }
MediationService& AdsManager::mediation() const { return services().mediation(); }

// A missing key reads as 0, and any value other than 1 leaves adverts on. The preference is read
// on each call, so a change takes effect at the next show request.
bool AdsManager::RemoveAds() const { return PlayerPrefs::GetInt(kRemoveAdsKey, 0) == 1; }
bool AdsManager::Reachable() const { return networkReachable ? networkReachable() : true; }

void AdsManager::ShowLogs(std::string_view log) { Log::Info("RB >> " + std::string(log)); }

// Worked values: attempt 1 gives 2 s, attempt 3 gives 8 s, attempt 5 gives 32 s, attempt 6 and
// above 64 s. Zero or a negative attempt is treated as 1.
float AdsManager::RetryDelay(int attempt) {
    if (attempt < 1) attempt = 1;
    // 2^6 = 64: beyond that the delay no longer grows.
    if (attempt >= 6) return kMaxRetryDelay;
    return std::min(kMaxRetryDelay, std::ldexp(1.0f, attempt));
}

// ---- start-up ------------------------------------------------------------

void AdsManager::Awake() { Publish::FirstOneWinsPersistent(Insatance, this); }

void AdsManager::Start() {
    // A second manager (the first scene loaded again) stays quiet: one SDK start, one report per impression.
    if (Insatance.get() != this) return;
    sdkStarted_ = true;
    MediationService& sdk = mediation();
    // Joined before InitializeSdk, so the event cannot fire while nobody listens. The key must
    // also be set before that call.
    ADS_JOIN(sdk.sdkInitialized, [this] { OnSdkInitialized(); });
    sdk.SetSdkKey(MaxSdkKey);
    sdk.InitializeSdk();
}

void AdsManager::OnDestroy() {
    // Each entry refers to its SDK event by reference, so the mediation service must still exist
    // when this runs.
    for (auto& leave : unsubscribe_) leave();
    unsubscribe_.clear();
}

void AdsManager::Update() { TimeDuration += time().deltaTime(); }

// The interstitial, rewarded and app-open set-ups join their handlers before asking for the first
// load, so even an answer that comes at once is heard.
void AdsManager::OnSdkInitialized() {
    Log::Info("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeRectBannerAds();
    InitializeAppOpen();
}

// ---- interstitial unit ---------------------------------------------------

void AdsManager::InitializeInterstitialAds() {
    MediationUnitEvents& ev = mediation().interstitialEvents;
    ADS_JOIN(ev.loaded, [this](const std::string&, const MediationAdInfo&) {
        Log::Info("Interstitial loaded");
        // A success ends the run of failures, so the next failure waits 2 s again.
        interstitialRetryAttempt = 0;
    });
    ADS_JOIN(ev.loadFailed, [this](const std::string& unit, const AdError& error) {
        Log::Info(unit + "InterstitialAdUnitId");
        Log::Info("Interstitial failed to load with error code: " + std::to_string(error.Code()));
        // Counted before the delay is computed: the first failure in a row waits 2 s, the second 4
        // s.
        ++interstitialRetryAttempt;
        Invoke("LoadInterstitial", [this] { LoadInterstitial(); }, RetryDelay(interstitialRetryAttempt));
    });
    ADS_JOIN(ev.displayFailed, [this](const std::string&, const AdError& error, const MediationAdInfo&) {
        Log::Info("Interstitial failed to display with error code: " + std::to_string(error.Code()));
        // Nothing was watched, so a rewarded stand-in pays nothing and its mark must
        // not pay the next plain interstitial instead.
        RewardedGiven = false;
        LoadInterstitial();
    });
    ADS_JOIN(ev.hidden, [this](const std::string&, const MediationAdInfo&) { OnInterstitialHidden(); });
    ADS_JOIN(ev.revenuePaid, [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); });
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() { mediation().LoadInterstitial(InterstitialAdUnitId); }

void AdsManager::OnInterstitialHidden() {
    if (RewardedGiven) {
        RewardedGiven = false;
        Data::RewardedAdWatched();
    }
    Log::Info("Interstitial dismissed");
    LoadInterstitial();
    if (OnMaxInterstitialClosed.HasSubscribers()) OnMaxInterstitialClosed.Invoke();
}

// ---- rewarded unit -------------------------------------------------------

void AdsManager::InitializeRewardedAds() {
    MediationUnitEvents& ev = mediation().rewardedEvents;
    ADS_JOIN(ev.loaded, [this](const std::string&, const MediationAdInfo&) {
        Log::Info("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
        IsRewardedLoaded = true;
    });
    ADS_JOIN(ev.loadFailed, [this](const std::string&, const AdError& error) {
        Log::Info("Rewarded ad failed to load with error code: " + std::to_string(error.Code()));
        IsRewardedLoaded = false;
        ++rewardedRetryAttempt;
        Invoke("LoadRewardedAd", [this] { LoadRewardedAd(); }, RetryDelay(rewardedRetryAttempt));
    });
    ADS_JOIN(ev.displayFailed, [this](const std::string&, const AdError& error, const MediationAdInfo&) {
        Log::Info("Rewarded ad failed to display with error code: " + std::to_string(error.Code()));
        LoadRewardedAd();
    });
    ADS_JOIN(ev.displayed, [](const std::string&, const MediationAdInfo&) { Log::Info("Rewarded ad displayed"); });
    ADS_JOIN(ev.clicked, [](const std::string&, const MediationAdInfo&) { Log::Info("Rewarded ad clicked"); });
    // Closing pays nothing here. The reward comes through rewardReceived, so a video closed
    // without that event just leads to the next load.
    ADS_JOIN(ev.hidden, [this](const std::string&, const MediationAdInfo&) {
        Log::Info("Rewarded ad dismissed");
        LoadRewardedAd();
    });
    ADS_JOIN(ev.rewardReceived, [](const std::string&, const AdReward&, const MediationAdInfo&) {
        Data::RewardedAdWatched();
        Log::Info("Rewarded ad received reward");
    });
    ADS_JOIN(ev.revenuePaid, [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); });
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { mediation().LoadRewardedAd(RewardedAdUnitId); }

// ---- banner and MREC -----------------------------------------------------

void AdsManager::InitializeBannerAds() {
    MediationService& sdk = mediation();
    // ShowBanner and HideBanner address this view by its unit id, so they rely on it having been
    // created here first.
    sdk.CreateBanner(BannerAdUnitId, AdViewPosition::TopCenter);
    sdk.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(BannerAdUnitId, AdViewColor{1, 1, 1, 0});
    MediationUnitEvents& ev = sdk.bannerEvents;
    ADS_JOIN(ev.loaded, [this](const std::string&, const MediationAdInfo&) { ShowLogs("Banner Loaded"); });
    ADS_JOIN(ev.loadFailed, [this](const std::string&, const AdError&) { ShowLogs("Banner Loaded Failed"); });
    ADS_JOIN(ev.clicked, [this](const std::string&, const MediationAdInfo&) { ShowLogs("Banner Clicked"); });
    ADS_JOIN(ev.revenuePaid, [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); });
}

void AdsManager::InitializeRectBannerAds() {
    MediationService& sdk = mediation();
    sdk.CreateMRec(MRecAdUnitId, AdViewPosition::BottomLeft);
    sdk.SetMRecBackgroundColor(MRecAdUnitId, AdViewColor{1, 1, 1, 0});
    MediationUnitEvents& ev = sdk.mrecEvents;
    ADS_JOIN(ev.loaded, [this](const std::string&, const MediationAdInfo&) { ShowLogs("MRecAd Banner Loaded"); });
    ADS_JOIN(ev.loadFailed, [this](const std::string&, const AdError&) { ShowLogs("MRecAdBanner Loaded Failed"); });
    ADS_JOIN(ev.clicked, [this](const std::string&, const MediationAdInfo&) { ShowLogs("MRecBanner Clicked"); });
    ADS_JOIN(ev.revenuePaid, [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); });
}

void AdsManager::ShowBanner() {
    // Leaving before the flag is set keeps IsBannerShowing false for players without adverts, so
    // ShowAdIfReady has no banner to hide or restore. HideBanner has no such check, so a banner
    // already on screen can still be taken down after "RemoveAds" becomes 1.
    if (RemoveAds()) return;
    IsBannerShowing = true;
    mediation().ShowBanner(BannerAdUnitId);
}

void AdsManager::HideBanner() {
    IsBannerShowing = false;
    mediation().HideBanner(BannerAdUnitId);
}

void AdsManager::ShowMRecAdBanner() {
    if (RemoveAds()) return;
    ShowLogs("MREC Show Call");
    IsRectShowing = true;
    mediation().ShowMRec(MRecAdUnitId);
}

void AdsManager::HideMRecAdBanner() {
    ShowLogs("MREC Hide Call");
    IsRectShowing = false;
    mediation().HideMRec(MRecAdUnitId);
}

// ---- app-open ------------------------------------------------------------

void AdsManager::InitializeAppOpen() {
    MediationUnitEvents& ev = mediation().appOpenEvents;
    ADS_JOIN(ev.loaded, [this](const std::string&, const MediationAdInfo&) { ShowLogs("Appopen Loaded"); });
    // A failed load is only logged and starts no timer. The next request comes from AppOpenReady,
    // ShowAdIfReady or the close of an app-open advert.
    ADS_JOIN(ev.loadFailed, [this](const std::string&, const AdError&) { ShowLogs("Appopen Loaded Failed"); });
    ADS_JOIN(ev.clicked, [this](const std::string&, const MediationAdInfo&) { ShowLogs("Appopen Clicked"); });
    ADS_JOIN(ev.revenuePaid, [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); });
    ADS_JOIN(ev.hidden, [this](const std::string&, const MediationAdInfo&) { OnAppOpenHidden(); });
    LoadAppOpen();
    isFirstTimeCall = true;
}

void AdsManager::LoadAppOpen() { mediation().LoadAppOpenAd(AppOpenAdUnitId); }

bool AdsManager::AppOpenReady() {
    if (mediation().IsAppOpenAdReady(AppOpenAdUnitId)) {
        ShowLogs("Appopen Ready");
        return true;
    }
    ShowLogs("Appopen not Ready");
    if (isFirstTimeCall)
        isFirstTimeCall = false;
    else
        LoadAppOpen();
    return false;
}

void AdsManager::ShowAdIfReady() {
    if (RemoveAds()) return;
    ShowLogs("ShowCallReceived");
    if (!mediation().IsAppOpenAdReady(AppOpenAdUnitId)) {
        ShowLogs("ShowCallReceived Not Ready");
        LoadAppOpen();
        return;
    }
    // HideBanner clears IsBannerShowing, so the Hiding flag is what remembers that the banner has
    // to return. A banner the game had already hidden leaves the flag untouched and stays hidden.
    // The MREC below follows the same rule.
    if (IsBannerShowing) {
        HideBanner();
        IsBannerHiding = true;
    }
    if (IsRectShowing) {
        HideMRecAdBanner();
        IsRectHiding = true;
    }
    ShowLogs("ShowCallReceived Ready");
    mediation().ShowAppOpenAd(AppOpenAdUnitId);
}

// Restoring goes through the normal show calls, so if "RemoveAds" became 1 in the meantime the
// views stay hidden, while the Hiding flags are cleared all the same.
void AdsManager::OnAppOpenHidden() {
    if (IsRectHiding) {
        ShowMRecAdBanner();
        IsRectHiding = false;
    }
    if (IsBannerHiding) {
        ShowBanner();
        IsBannerHiding = false;
    }
    LoadAppOpen();
}

void AdsManager::OnApplicationPause(bool paused) {
    ShowLogs(std::string("paused:") + (paused ? "True" : "False"));
    if (paused || Insatance.get() != this) return;  // one manager answers
    // The flag is used up by one return. After an interstitial, the first return to the foreground
    // clears it and shows nothing, and the second, with no full-screen advert in between, asks for
    // an app-open advert.
    if (isInterstialAdPresent) {
        isInterstialAdPresent = false;
        return;
    }
    ShowLogs("AppOpenAd show on pause:");
    ShowAdIfReady();
}

// ---- interstitial requests -----------------------------------------------

bool AdsManager::CheckInterstitialAdReady() {
    // The answer sets only the panel or delay timing; ShowInterstitialWithLoadingInst asks both
    // networks again. At 12 s with mediation ready and the direct network not, this returns false,
    // yet the mediation interstitial is still the one shown. At exactly 20 s the direct network is
    // still the one asked.
    if (TimeDuration > kDirectNetworkWindow) {
        if (mediation().IsInterstitialReady(InterstitialAdUnitId)) {
            ShowLogs("Time is > 20 Max Loaded");
            return true;
        }
        ShowLogs("Time is > 20 Max not Loaded");
        LoadInterstitial();
        return false;
    }
    AdMob_Qn* direct = AdMob_Qn::Instance;
    if (direct && direct->IsInterstitialReady()) {
        ShowLogs("Time is < 20 Admob Loaded");
        return true;
    }
    ShowLogs("Time is < 20 Admob not Loaded");
    return false;
}

void AdsManager::ShowInt(bool isLoading, bool isDelay, bool /*isMaxAd*/) {
    StartCoroutine(ShowIntRoutine(isLoading, isDelay));
}

Routine AdsManager::ShowIntRoutine(bool isLoading, bool isDelay) {
    const bool ready = CheckInterstitialAdReady();
    isIAdLoaded = ready;
    // The loading panel takes precedence: with both flags set, `isDelay` has no effect.
    if (isLoading) {
        if (GameObject* panel = Loading) panel->SetActive(true);
        // Speed and wait are matched so the bar is nearly full when the advert is requested: 65
        // percent per second for 1.2 s gives 78 percent, and 20 for 4 s gives 80. Changing one
        // number calls for changing the other.
        loadingSpeed = ready ? 65 : 20;
        if (progress) progress(loadingSpeed);
        co_await WaitForSecondsRealtime{ready ? 1.2f : 4.0f};
        ShowAd();
    } else if (isDelay && ready) {
        // Reached only with a ready advert. Without one there is nothing worth delaying, so the
        // last branch makes the request at once and a miss is reported immediately.
        co_await WaitForSecondsRealtime{2.5f};
        ShowAd();
    } else {
        ShowAd();
    }
}

void AdsManager::ShowAd() {
    if (RemoveAds()) return;
    ShowInterstitialWithLoadingInst();
}

void AdsManager::ShowInterstitialWithLoadingInst() {
    // Readiness is tested here, after any panel or delay, because it may have changed since
    // ShowInt took its answer.
    if (mediation().IsInterstitialReady(InterstitialAdUnitId)) {
        StartCoroutine(ShowInter_Max_Routine());
        return;
    }
    AdMob_Qn* direct = AdMob_Qn::Instance;
    if (direct && direct->IsInterstitialReady()) {
        StartCoroutine(ShowInter_Admob_Routine());
        return;
    }
    if (firebasecall::Instance) SendNoAdEvent("No_Interstitial_Avaliable_Internet", "No_Interstitial_Avaliable_No_Internet");
    AnalyticsEvents::SendAdEvent(world(), AdAction::FailedShow, AdKind::Interstitial, "Admob", "Interstitial_Failed");
}

Routine AdsManager::ShowInter_Max_Routine() {
    // Game time stops while the overlay is up. The waits must therefore be real-time ones, since a
    // wait in game time would not end at scale 0.
    time().SetTimeScale(0);
    if (GameObject* overlay = AdLoadingInst) overlay->SetActive(true);
    co_await WaitForSecondsRealtime{0.45f};
    // Set before the advert is shown, so a return to the foreground caused by its closing already
    // finds the flag and shows no app-open advert on top.
    isInterstialAdPresent = true;
    mediation().ShowInterstitial(InterstitialAdUnitId);
    AnalyticsEvents::Send("Max_Interstitial_Show");
    AnalyticsEvents::SendAdEvent(world(), AdAction::Show, AdKind::Interstitial, "Max", "Max_Interstitial");
    time().SetTimeScale(1);
    co_await WaitForSecondsRealtime{0.15f};
    if (GameObject* overlay = AdLoadingInst) overlay->SetActive(false);
}

Routine AdsManager::ShowInter_Admob_Routine() {
    if (GameObject* overlay = AdLoadingInst) overlay->SetActive(true);
    co_await WaitForSecondsRealtime{0.45f};
    // The instance is read again after the wait instead of being carried across it, because the
    // adapter may have gone in those 0.45 s.
    if (AdMob_Qn* direct = AdMob_Qn::Instance) direct->ShowAdMobSimpleInterstitial(false);
    isInterstialAdPresent = true;
    co_await WaitForSecondsRealtime{0.15f};
    if (GameObject* overlay = AdLoadingInst) overlay->SetActive(false);
}

// ---- rewarded requests ---------------------------------------------------

void AdsManager::ShowRewardedAd() {
    // Sources are tried in order: mediation video, direct video, mediation interstitial, direct
    // interstitial. "RemoveAds" is not consulted, so players without other adverts can still earn
    // rewards.
    MediationService& sdk = mediation();
    if (sdk.IsRewardedAdReady(RewardedAdUnitId)) {
        isInterstialAdPresent = true;
        sdk.ShowRewardedAd(RewardedAdUnitId);
        AnalyticsEvents::Send("Max_Rewarded_Show");
        AnalyticsEvents::SendAdEvent(world(), AdAction::Show, AdKind::RewardedVideo, "Max", "Max_Rewarded");
        return;
    }
    AdMob_Qn* direct = AdMob_Qn::Instance;
    if (direct && direct->IsRewardedAvalivel()) {
        direct->ShowRewardedAd();
        return;
    }
    if (sdk.IsInterstitialReady(InterstitialAdUnitId)) {
        isInterstialAdPresent = true;
        // Set before the show call because OnInterstitialHidden reads it to pay the reward. If the
        // display fails, the displayFailed handler clears it and nothing is paid.
        RewardedGiven = true;
        sdk.ShowInterstitial(InterstitialAdUnitId);
        AnalyticsEvents::SendAdEvent(world(), AdAction::Show, AdKind::RewardedVideo, "Max",
                                     "Max_Rewarded_Interstitial");
        if (firebasecall::Instance) AnalyticsEvents::Send("Rewarded_Max_Interstitial_Show");
        return;
    }
    // Unlike the earlier sources, this one is not asked for readiness first; its return value
    // decides whether the no-video path below runs.
    if (direct && direct->ShowAdMobSimpleInterstitial(true)) return;
    if (firebasecall::Instance) SendNoAdEvent("No_Rewarded_Avaliable_Internet", "No_Rewarded_Avaliable_No_Internet");
    AnalyticsEvents::SendAdEvent(world(), AdAction::FailedShow, AdKind::RewardedVideo, "Admob", "Rewarded_Failed");
    services().toast().Show(RewardedAdsController::kNoVideoToast, ToastLength::Short);
}

void AdsManager::SendNoAdEvent(std::string_view internet, std::string_view noInternet) {
    // With no reachability callback wired, Reachable answers true and the internet variant is
    // sent.
    AnalyticsEvents::Send(Reachable() ? internet : noInternet);
}

// Shared by the revenue handlers of all five units, so each paid impression takes the same route
// to analytics.
void AdsManager::ReportRevenue(const MediationAdInfo& info) {
    AnalyticsEvents::ReportMediationImpression(world(), ToImpression(info));
}
