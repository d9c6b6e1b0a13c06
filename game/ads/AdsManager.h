#pragma once
// The ad manager: owns the game's connection to the ad mediation SDK, keeps
// its five units loaded (interstitial, rewarded, banner, MREC, app-open),
// falls back on the direct network adapter (AdMob_Qn) when mediation has
// nothing ready, puts short loading overlays around interstitials, shows an
// app-open advert when the game comes back to the foreground, and reports
// every paid impression. Callers outside the ad folder use only the public
// operations below; none reports failure and none throws.
//
// Persistent; the first manager created publishes itself as Insatance and is
// the only one that starts the SDK, so impressions are reported once even
// when the first scene is loaded again.
//
// The SDK key and the ad unit ids are account values from content/settings.json
// (ApplySettings); the key is never written to the log in the clear.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "game/settings/GameSettings.h"
#include "sdk/ads/AdTypes.h"

class AdsServices;
class MediationService;

/// The handler type of OnMaxInterstitialClosed.
using OnMaxInterstitialClosedEvent = std::function<void()>;

class AdsManager : public Component {
public:
    /// The one manager (first one wins, persistent).
    static inline Ref<AdsManager> Insatance;
    /// Remote switch "ShowDoubleAd" for this run: placements marked
    /// remote-dependent show their advert only when true. False until the
    /// remote-configuration fetch succeeds.
    static inline bool ShowDoubleAd = false;
    /// A full-screen interstitial or rewarded advert was put on screen since the
    /// last return to the foreground; that return then shows no app-open advert.
    /// Starts true, so the first return after launch shows none.
    static inline bool isInterstialAdPresent = true;
    /// Raised each time a mediation interstitial closes.
    static inline Event<> OnMaxInterstitialClosed;

    /// Reload delays after consecutive load failures double from 2 s and stop
    /// growing here, so a long failing run neither waits for days nor overflows.
    static constexpr float kMaxRetryDelay = 64;
    /// Game seconds during which readiness is asked of the direct network.
    static constexpr float kDirectNetworkWindow = 20;

    // ---- settings (account values, from content/settings.json) ----
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId = kBannerPlaceholder;
    std::string MRecAdUnitId = kMRecPlaceholder;
    std::string AppOpenAdUnitId;

    // ---- scene references ----
    /// The loading panel shown before some interstitials (never hidden here:
    /// its progress bar hides it when full).
    Ref<GameObject> Loading;
    /// The small overlay shown for about half a second around each interstitial.
    Ref<GameObject> AdLoadingInst;
    /// Sets the speed (percent per second) of the progress bar on `Loading`;
    /// the scene wires it to the bar's `multiplaxer`.
    std::function<void(int percentPerSecond)> progress;
    /// Whether the device reports any network reachability; reachable when unset.
    std::function<bool()> networkReachable;

    // ---- state ----
    /// Game seconds since the manager came to life (frozen at time scale 0).
    float TimeDuration = 0;
    /// Consecutive load failures of the mediation interstitial / rewarded units.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool IsRewardedLoaded = false;
    /// The readiness answer taken at the start of the last ShowInt.
    bool isIAdLoaded = false;
    /// A mediation interstitial stands in for a rewarded video; its close pays.
    bool RewardedGiven = false;
    /// The app-open unit's first load is under way; the first not-ready
    /// AppOpenReady asks for no second one.
    bool isFirstTimeCall = false;
    /// What the manager last asked of the banner / MREC (not what the SDK displays).
    bool IsBannerShowing = false, IsRectShowing = false;
    /// Hidden to make room for an app-open advert; shown again when it closes.
    bool IsBannerHiding = false, IsRectHiding = false;
    /// The speed last given to the progress bar (65 or 20), 0 before any.
    int loadingSpeed = 0;

    /// Takes the mediation SDK key and ad unit ids.
    void ApplySettings(const AdAccountSettings& settings);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // ---- interstitials ----
    /// Shows an interstitial after an optional loading panel (1.2 s when one is
    /// ready, 4 s when none) or delay (2.5 s, only when one is ready); real-time
    /// waits. `isMaxAd` is not used.
    void ShowInt(bool isLoading, bool isDelay, bool isMaxAd);
    /// Interstitial now (nothing when "RemoveAds" is 1).
    void ShowAd();
    /// True when an interstitial is ready: for the first 20 s of game time asks the
    /// direct network, then the mediation SDK; a not-ready answer requests a load.
    bool CheckInterstitialAdReady();
    /// Mediation interstitial if ready, else the direct network's, else reports the miss.
    void ShowInterstitialWithLoadingInst();
    Routine ShowInter_Max_Routine();
    Routine ShowInter_Admob_Routine();

    // ---- rewarded ----
    /// Rewarded video, falling back to an interstitial that pays the same reward;
    /// with nothing to show, the toast "No Video Available, Try Again Later".
    void ShowRewardedAd();

    // ---- banner and MREC ----
    void ShowBanner();
    void HideBanner();
    void ShowMRecAdBanner();
    void HideMRecAdBanner();

    // ---- app-open ----
    /// True when an app-open advert is loaded; else requests one (except on the
    /// first not-ready query, when the first load is already under way).
    bool AppOpenReady();
    /// Shows the loaded app-open advert around a hidden banner and MREC; with none,
    /// requests a load. Nothing when "RemoveAds" is 1.
    void ShowAdIfReady();
    void LoadAppOpen();

    // ---- unit set-up, once the SDK is initialised ----
    void InitializeBannerAds();
    void InitializeRectBannerAds();
    void InitializeAppOpen();

    /// Writes "RB >> " + log to the engine log.
    void ShowLogs(std::string_view log);

    /// The reload delay after the n-th consecutive failure: 2^n s, at most kMaxRetryDelay.
    static float RetryDelay(int attempt);

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void OnInterstitialHidden();
    void OnAppOpenHidden();
    void ReportRevenue(const MediationAdInfo& info);
    /// Sends the internet / no-internet variant of a no-advert event.
    void SendNoAdEvent(std::string_view internet, std::string_view noInternet);
    Routine ShowIntRoutine(bool isLoading, bool isDelay);
    bool RemoveAds() const;
    bool Reachable() const;
    AdsServices& services() const;
    MediationService& mediation() const;
    /// `fn` guarded so it does nothing once this manager is gone.
    template <class F> auto Guard(F fn);

    std::vector<std::function<void()>> unsubscribe_;
    bool sdkStarted_ = false;
};
