#pragma once
// The stand-in direct ad network SDK: initialise with a completion, the
// pause-while-showing switch, empty ad requests, and three advert objects
// made per ad unit id: interstitial, rewarded video and rewarded
// interstitial. An advert object shows once per load; the game makes a new
// object for the next advert (loading the same object again also works). Paid notifications carry integer
// micro-units of the currency (the settings' revenue × 1,000,000).
//
// Notifications and completions are queued and delivered from the world loop,
// never inside the call that caused them. A destroyed (or released) advert
// object hears nothing more; loads still in flight for it are dropped, and
// loading again drops the load before it.
//
// Full-screen adverts go on the AdOverlay: opening / presented and paid come
// on the next frame, the reward when the advert has run its duration, closed
// / dismissed once it is closed.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"

class AdsServices;

/// An ad request; the game sends empty ones.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// What the advert objects share: unit id, load state, the hub they live in.
class DirectAd {
public:
    virtual ~DirectAd() = default;
    DirectAd(const DirectAd&) = delete;
    DirectAd& operator=(const DirectAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdUnitKind kind() const { return kind_; }
    /// Holds a loaded advert not yet shown.
    bool IsLoaded() const { return loaded_; }
    /// Shown since its last load (one show per load).
    bool used() const { return used_; }
    /// No more notifications; a load in flight is dropped. Safe to repeat.
    void Destroy();
    bool destroyed() const { return destroyed_; }

protected:
    DirectAd(AdsServices& hub, AdUnitKind kind, std::string adUnitId);
    /// The hub if the world still lives and the object is not destroyed.
    AdsServices* Hub() const;
    /// Starts a load; `done` runs from the world loop with the result unless superseded or destroyed.
    void StartLoad(std::function<void(std::optional<AdError>)> done);
    /// Puts the advert on screen; false with an error when it cannot be.
    std::optional<AdError> Present(bool mayFail, std::function<void()> opened, std::function<void()> watched,
                                   std::function<void()> closed);
    /// The paid amount of one impression.
    PaidImpression Paid() const;

    std::weak_ptr<DirectAd> self_;

private:
    friend class DirectAdService;
    AdsServices* hub_;
    std::weak_ptr<void> hubAlive_;
    AdUnitKind kind_;
    std::string adUnitId_;
    unsigned generation_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool used_ = false;
    bool destroyed_ = false;
};

/// What interstitials and rewarded videos share: loading, and the
/// notifications of an advert that opens, pays and closes.
class DirectFullScreenAd : public DirectAd {
public:
    /// Loads an advert: loaded or failedToLoad follows after the settings' latency.
    void Load(const AdRequest& request);

    Event<> loaded;
    Event<const AdError&> failedToLoad;
    Event<> opening;
    Event<> closed;
    Event<const PaidImpression&> paid;

protected:
    using DirectAd::DirectAd;
    /// Puts the advert on screen with opening + paid when it opens and closed when it goes.
    std::optional<AdError> PresentFullScreen(bool mayFail, std::function<void()> watched);
};

/// A direct-network interstitial.
class DirectInterstitialAd : public DirectFullScreenAd {
public:
    /// Puts the loaded advert on screen: opening and paid follow, closed once it is closed.
    /// Without a loaded advert (or while another is on screen) nothing shows (logged).
    void Show();

private:
    friend class DirectAdService;
    using DirectFullScreenAd::DirectFullScreenAd;
};

/// A direct-network rewarded video.
class DirectRewardedAd : public DirectFullScreenAd {
public:
    /// Puts the loaded advert on screen; without one (or while another is on
    /// screen, or on a display failure) failedToShow follows instead.
    void Show();

    /// With the reason as a message.
    Event<const AdError&> failedToShow;
    /// The player watched it to the end (before closed).
    Event<const AdReward&> userEarnedReward;

private:
    friend class DirectAdService;
    using DirectFullScreenAd::DirectFullScreenAd;
};

/// A direct-network rewarded interstitial, received loaded from
/// DirectAdService::LoadRewardedInterstitial.
class DirectRewardedInterstitialAd : public DirectAd {
public:
    /// Puts it on screen; `onReward` runs (from the world loop) when it has been
    /// watched to the end. Shown before, destroyed, or another advert on
    /// screen: failedToPresent follows instead.
    void Show(std::function<void(const AdReward&)> onReward);

    Event<const PaidImpression&> paid;
    Event<const AdError&> failedToPresent;
    Event<> presented;
    Event<> dismissed;

private:
    friend class DirectAdService;
    using DirectAd::DirectAd;
};

class DirectAdService {
public:
    using LoadedRewardedInterstitial =
        std::function<void(std::shared_ptr<DirectRewardedInterstitialAd> ad, std::optional<AdError> error)>;

    explicit DirectAdService(AdsServices& hub);

    /// Starts the SDK; `done` runs from the world loop after the settings'
    /// initDelay (at once on the next frame when already started).
    void Initialize(std::function<void()> done);
    bool IsInitialized() const { return initialized_; }
    /// Asks the SDK to pause the app while an advert is on screen, on platforms
    /// that support it. This platform does not: the wish is kept, nothing pauses.
    void SetAppPausedWhileAdShowing(bool on) { pauseWhileShowing_ = on; }
    bool appPausedWhileAdShowing() const { return pauseWhileShowing_; }

    /// A new interstitial object for `adUnitId`, not loaded. Loads before the SDK is
    /// initialised fail with NotInitialized; an empty id fails with InvalidUnit.
    std::shared_ptr<DirectInterstitialAd> CreateInterstitial(std::string adUnitId);
    /// A new rewarded video object for `adUnitId`, not loaded.
    std::shared_ptr<DirectRewardedAd> CreateRewardedAd(std::string adUnitId);
    /// Loads a rewarded interstitial; `done` runs from the world loop with the
    /// loaded advert, or with null and the error.
    void LoadRewardedInterstitial(std::string adUnitId, const AdRequest& request, LoadedRewardedInterstitial done);

    /// Loads requested for `adUnitId` this run (restarts count again).
    int LoadCount(std::string_view adUnitId) const;

private:
    friend class DirectAd;
    template <class T> std::shared_ptr<T> Make(AdUnitKind kind, std::string adUnitId);

    AdsServices& hub_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool pauseWhileShowing_ = false;
    std::vector<std::function<void()>> waitingForInit_;
    std::map<std::string, int, std::less<>> loads_;
};
