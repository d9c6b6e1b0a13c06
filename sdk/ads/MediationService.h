#pragma once
// The stand-in ad mediation SDK: set the SDK key, initialise and be told when
// that is complete, two ad views (banner, MREC) placed on the screen, and
// three full-screen units (interstitial, rewarded video, app-open advert)
// loaded, queried and shown by ad unit id. Each kind of unit has its own set
// of notifications, which carry the ad unit id and an impression record.
//
// Every notification is queued and delivered from the world loop (after
// Update, with the other routines), never inside the call that caused it.
// Loads take the settings' latency in real time and fill with the settings'
// fill rate, drawn from the ad services' seeded random source.
//
// A full-screen show puts the advert on the AdOverlay at once; then come
// displayed and revenue paid (next frame), reward received when a rewarded
// video has run its duration, and hidden once it is closed. A shown advert
// is used up: the unit needs a new load. Show with nothing loaded (or while
// another advert is on screen) gives display failed, never a crash.
//
// Ad unit ids of this SDK are 16 lower-case hexadecimal digits; any other id
// (such as an unconfigured placeholder) fails every load with InvalidUnit.
// The SDK key is never logged in the clear (MaskedKey).

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"

class AdsServices;

/// Where an ad view sits on the screen.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };

/// An ad view's background colour (0..1 each).
struct AdViewColor {
    float r = 1, g = 1, b = 1, a = 1;
};

/// The notifications of one kind of unit. Banner and MREC raise only loaded,
/// load failed, clicked and revenue paid; displayFailed, displayed and hidden
/// belong to the full-screen units, rewardReceived to the rewarded video.
struct MediationUnitEvents {
    Event<const std::string&, const MediationAdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdError&, const MediationAdInfo&> displayFailed;
    Event<const std::string&, const MediationAdInfo&> displayed;
    Event<const std::string&, const MediationAdInfo&> clicked;
    Event<const std::string&, const MediationAdInfo&> hidden;
    Event<const std::string&, const AdReward&, const MediationAdInfo&> rewardReceived;
    /// Once per paid impression; the record's revenue is in US dollars.
    Event<const std::string&, const MediationAdInfo&> revenuePaid;
};

/// An ad view as the front end draws it.
struct AdViewState {
    AdUnitKind kind = AdUnitKind::Banner;
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::TopCenter;
    AdViewColor background;
    /// Extra parameters set on it ("adaptive_banner" = "true", ...).
    std::map<std::string, std::string, std::less<>> extraParameters;
    /// Asked to show (and not hidden since).
    bool visible = false;
    /// Holds a loaded advert (what is drawn when visible).
    bool loaded = false;
};

/// One line of the mediation debugger: an ad unit and what it is doing.
struct MediationDebuggerRow {
    AdUnitKind kind = AdUnitKind::Banner;
    std::string adUnitId;
    /// "loading", "ready", "showing", "shown" (used up, not reloaded), "load failed",
    /// or for ad views "loading", "shown", "loaded, hidden", "load failed".
    std::string state;
};

class MediationService {
public:
    explicit MediationService(AdsServices& hub);

    // ---- start-up ----
    /// The account's SDK key; needed before InitializeSdk.
    void SetSdkKey(std::string key);
    /// Starts the SDK: sdkInitialized is raised after the settings' initDelay.
    /// With no SDK key the start-up fails (logged) and sdkInitialized never comes.
    /// A second call while starting or started changes nothing.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    /// Raised once, from the world loop, when initialisation is complete.
    Event<> sdkInitialized;

    // ---- banner and MREC ad views ----
    /// Makes the view for `adUnitId` (hidden) and starts loading it; a second
    /// create for the same id moves it instead.
    void CreateBanner(std::string_view adUnitId, AdViewPosition position);
    void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key, std::string_view value);
    void SetBannerBackgroundColor(std::string_view adUnitId, AdViewColor color);
    void ShowBanner(std::string_view adUnitId);
    void HideBanner(std::string_view adUnitId);
    void CreateMRec(std::string_view adUnitId, AdViewPosition position);
    void SetMRecBackgroundColor(std::string_view adUnitId, AdViewColor color);
    void ShowMRec(std::string_view adUnitId);
    void HideMRec(std::string_view adUnitId);
    /// The player taps a visible, loaded ad view (front end): a clicked notification.
    void ClickAdView(std::string_view adUnitId);
    /// The ad view for `adUnitId` (banner first, then MREC), or null.
    const AdViewState* FindAdView(std::string_view adUnitId) const;
    /// Every ad view made, in creation order.
    std::vector<AdViewState> AdViews() const;

    // ---- full-screen units ----
    /// Requests an advert; ignored while one is loading or loaded for the id.
    void LoadInterstitial(std::string_view adUnitId);
    bool IsInterstitialReady(std::string_view adUnitId) const;
    void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {});
    void LoadRewardedAd(std::string_view adUnitId);
    bool IsRewardedAdReady(std::string_view adUnitId) const;
    void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {});
    void LoadAppOpenAd(std::string_view adUnitId);
    bool IsAppOpenAdReady(std::string_view adUnitId) const;
    void ShowAppOpenAd(std::string_view adUnitId, std::string_view placement = {});

    // ---- notifications, per kind of unit ----
    MediationUnitEvents interstitialEvents;
    MediationUnitEvents rewardedEvents;
    MediationUnitEvents bannerEvents;
    MediationUnitEvents mrecEvents;
    MediationUnitEvents appOpenEvents;
    /// The events of `kind` (a mediation kind; direct kinds give the interstitial's).
    MediationUnitEvents& EventsOf(AdUnitKind kind);

    // ---- the debugging screen ----
    /// Opens the debugging screen: logs one line per ad unit ("Mediation debugger:
    /// <format> <unit id>: <state>") and marks the screen shown for the front end.
    void ShowMediationDebugger();
    void CloseMediationDebugger() { debuggerShown_ = false; }
    bool mediationDebuggerShown() const { return debuggerShown_; }
    /// Every ad unit asked for this run: ad views in creation order, then the
    /// full-screen units by kind and id.
    std::vector<MediationDebuggerRow> DebuggerRows() const;

    // ---- what happened, for tests and tools ----
    /// Load requests accepted (not ignored) for `adUnitId` this run, ad view reloads included.
    int LoadCount(std::string_view adUnitId) const;
    /// True when `adUnitId` has the form this SDK accepts.
    static bool IsValidAdUnitId(std::string_view adUnitId);

private:
    struct Unit {
        AdUnitKind kind = AdUnitKind::Interstitial;
        std::string adUnitId;
        bool loading = false;
        bool ready = false;
        bool failed = false;  // the last load failed
        bool shown = false;   // shown since the last load
        unsigned generation = 0;
    };
    struct View {
        AdViewState state;
        unsigned generation = 0;
        bool stale = false;  // a refresh fell due while hidden: reload when shown
        bool loading = false;
    };

    void Load(AdUnitKind kind, std::string_view adUnitId);
    bool IsReady(AdUnitKind kind, std::string_view adUnitId) const;
    void Show(AdUnitKind kind, std::string_view adUnitId, std::string_view placement);
    MediationAdInfo Info(AdUnitKind kind, std::string_view adUnitId, std::string_view placement, double revenue) const;
    void CreateView(AdUnitKind kind, std::string_view adUnitId, AdViewPosition position);
    View* FindView(AdUnitKind kind, std::string_view adUnitId);
    void LoadView(View& view);
    void SetViewVisible(AdUnitKind kind, std::string_view adUnitId, bool visible);
    void CountLoad(std::string_view adUnitId);

    AdsServices& hub_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, Unit, std::less<>> units_;  // by kind key + "/" + ad unit id
    std::deque<View> views_;                           // a deque keeps FindAdView's pointers valid
    std::map<std::string, int, std::less<>> loads_;
    bool debuggerShown_ = false;
};
