/*
 * Simulates a direct ad network: the service makes advert objects per unit id, and those objects
 * load, show and report through events. The base class holds the load state and does the shared
 * loading and showing, while the subclasses turn its callbacks into their own events. Results
 * travel through the hub's Later queue or the overlay's callbacks, and at delivery an advert
 * callback checks that its object still exists and is not destroyed. The service must be
 * initialised before a load can succeed, and each show needs a successful load before it.
 */
#include "sdk/ads/DirectAdService.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/ads/AdsServices.h"

namespace {

// Rejects only an empty id or one containing whitespace. The cast to unsigned char is needed
// because isspace is undefined for negative char values.
bool IsValidUnitId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Runs `fn` only while the advert object lives and is not destroyed.
template <class T, class F>
auto Guarded(const std::weak_ptr<DirectAd>& weak, F fn) {
    return [weak, fn = std::move(fn)](auto&&... args) {
        // The lock is held through the call, so a handler that drops the last outside reference
        // does not delete the object under itself. The cast is unchecked: T must be the type the
        // advert was made as.
        const std::shared_ptr<DirectAd> ad = weak.lock();
        if (ad && !ad->destroyed()) fn(static_cast<T&>(*ad), args...);
    };
}

}  // namespace

// ---- DirectAd ----

DirectAd::DirectAd(AdsServices& hub, AdUnitKind kind, std::string adUnitId)
    : hub_(&hub), hubAlive_(hub.aliveToken()), kind_(kind), adUnitId_(std::move(adUnitId)) {}

// hub_ is a raw pointer that dangles once the hub is gone, so the other methods reach it only
// through this check of the alive token.
AdsServices* DirectAd::Hub() const { return destroyed_ || hubAlive_.expired() ? nullptr : hub_; }

void DirectAd::Destroy() {
    destroyed_ = true;
    loading_ = false;
    loaded_ = false;
}

// Decides the outcome now and delivers it after the latency, so a load asked for before
// initialisation fails even if initialisation ends in between. Without a hub, done never runs. If
// a second call moves generation_ from 1 to 2, the first completion still carries 1 and returns
// without touching the state.
void DirectAd::StartLoad(std::function<void(std::optional<AdError>)> done) {
    AdsServices* hub = Hub();
    if (!hub) return;
    const unsigned generation = ++generation_;  // drops a load still in flight
    loading_ = true;
    loaded_ = false;
    used_ = false;
    // Counted before the checks, so LoadCount includes requests that fail.
    ++hub->direct().loads_[adUnitId_];

    const AdsSettings& s = hub->settings();
    std::optional<AdError> error;
    float latency = s.LoadLatency(kind_, adUnitId_);
    if (!hub->direct().IsInitialized()) {
        error = AdError{AdErrorCode::NotInitialized, "the SDK has not finished initialising"};
        latency = 0;
    } else if (!IsValidUnitId(adUnitId_)) {
        error = AdError{AdErrorCode::InvalidUnit, "\"" + adUnitId_ + "\" is not an ad unit id"};
    } else if (!hub->Chance(s.FillRate(kind_, adUnitId_))) {
        error = AdError{AdErrorCode::NoFill, "no advert to fill the request"};
    }
    hub->Later(latency, [weak = self_, generation, error, done = std::move(done)] {
        const std::shared_ptr<DirectAd> ad = weak.lock();
        if (!ad || ad->destroyed_ || ad->generation_ != generation) return;
        // The state is settled before done runs, so a handler can show the advert or load again
        // from inside the notification.
        ad->loading_ = false;
        ad->loaded_ = !error;
        done(error);
    });
}

std::optional<AdError> DirectAd::Present(bool mayFail, std::function<void()> opened, std::function<void()> watched,
                                         std::function<void()> closed) {
    AdsServices* hub = Hub();
    if (!hub) return AdError{AdErrorCode::NotReady, "the advert was destroyed"};
    // Tested before loaded_, because a shown advert has loaded_ false too and would otherwise be
    // reported as NotReady.
    if (used_) return AdError{AdErrorCode::AlreadyUsed, "the advert was shown before; load a new one"};
    if (!loaded_) return AdError{AdErrorCode::NotReady, "no loaded advert to show"};
    // Returning here leaves loaded_ set, so the same advert can still be shown once the screen is
    // free.
    if (hub->overlay().showing()) return AdError{AdErrorCode::AlreadyShowing, "another advert is on screen"};
    // Used up before the display roll, so an advert that ends in DisplayFailed needs a new load as
    // well.
    loaded_ = false;
    used_ = true;
    if (mayFail && hub->Chance(hub->settings().displayFailRate))
        return AdError{AdErrorCode::DisplayFailed, "the advert could not be displayed"};

    const AdsSettings& s = hub->settings();
    AdOverlayInfo screen;
    screen.kind = kind_;
    screen.adUnitId = adUnitId_;
    screen.networkName = s.networkName;
    screen.duration = s.Duration(kind_, adUnitId_);
    screen.closeButtonDelay = s.closeButtonDelay;

    // Holds the advert weakly, so neither the overlay nor the queue keeps a released one alive,
    // and tolerates an empty fn.
    auto guard = [weak = self_](std::function<void()> fn) {
        return [weak, fn = std::move(fn)] {
            const std::shared_ptr<DirectAd> ad = weak.lock();
            if (ad && !ad->destroyed() && fn) fn();
        };
    };
    AdOverlay::Callbacks callbacks;
    if (watched) callbacks.watched = guard(std::move(watched));
    callbacks.closed = [fn = guard(std::move(closed))](bool) { fn(); };
    hub->overlay().Open(std::move(screen), std::move(callbacks));
    hub->Later(0, guard(std::move(opened)));
    return std::nullopt;
}

// Rounds to the nearest micro-unit: a revenue of 0.0125 gives 12500. Without a hub the default
// record is returned.
PaidImpression DirectAd::Paid() const {
    PaidImpression p;
    if (const AdsServices* hub = Hub())
        p.valueMicros = std::llround(hub->settings().Revenue(kind_, adUnitId_) * 1'000'000.0);
    return p;
}

// ---- the advert objects ----

void DirectFullScreenAd::Load(const AdRequest&) {
    // A raw this is enough here, because StartLoad's completion locks the advert before calling
    // and holds it until the call returns.
    StartLoad([this](std::optional<AdError> error) {
        if (error) failedToLoad.Invoke(*error);
        else loaded.Invoke();
    });
}

std::optional<AdError> DirectFullScreenAd::PresentFullScreen(bool mayFail, std::function<void()> watched) {
    // Fixed at show time, so a settings change before the next frame does not alter the amount
    // reported.
    const PaidImpression amount = Paid();
    return Present(
        mayFail,
        [this, amount] {
            opening.Invoke();
            paid.Invoke(amount);
        },
        std::move(watched), [this] { closed.Invoke(); });
}

void DirectInterstitialAd::Show() {
    const std::optional<AdError> error = PresentFullScreen(false, nullptr);
    // This format has no failed-to-show notification: the line is all there is.
    if (error)
        Log::Warning("Direct ad SDK: interstitial \"" + adUnitId() + "\" not shown: " + error->message);
}

void DirectRewardedAd::Show() {
    const std::optional<AdError> error = PresentFullScreen(true, [this] { userEarnedReward.Invoke(AdReward{}); });
    if (!error) return;
    // Queued so that the failure arrives after Show has returned. A destroyed advert has no hub
    // and hears nothing.
    if (AdsServices* hub = Hub())
        hub->Later(0, Guarded<DirectRewardedAd>(self_, [e = *error](DirectRewardedAd& ad) { ad.failedToShow.Invoke(e); }));
}

void DirectRewardedInterstitialAd::Show(std::function<void(const AdReward&)> onReward) {
    const PaidImpression amount = Paid();
    const std::optional<AdError> error = Present(
        true,
        [this, amount] {
            presented.Invoke();
            paid.Invoke(amount);
        },
        [onReward = std::move(onReward)] {
            // Present always receives this wrapper, even for an empty onReward, so the test has to
            // be made here.
            if (onReward) onReward(AdReward{});
        },
        [this] { dismissed.Invoke(); });
    if (!error) return;
    if (AdsServices* hub = Hub())
        hub->Later(0, Guarded<DirectRewardedInterstitialAd>(
                          self_, [e = *error](DirectRewardedInterstitialAd& ad) { ad.failedToPresent.Invoke(e); }));
    else
        Log::Warning("Direct ad SDK: rewarded interstitial \"" + adUnitId() + "\" not shown: " + error->message);
}

// ---- the service ----

DirectAdService::DirectAdService(AdsServices& hub) : hub_(hub) {}

void DirectAdService::Initialize(std::function<void()> done) {
    if (initialized_) {
        hub_.Later(0, [done = std::move(done)] {
            if (done) done();
        });
        return;
    }
    if (done) waitingForInit_.push_back(std::move(done));
    // A call during start-up only joins the waiting list; the timer already running serves it.
    if (initializing_) return;
    initializing_ = true;
    Log::Info("Direct ad SDK: starting");
    hub_.Later(hub_.settings().initDelay, [this] {
        // The flags change before the completions run, so one that loads an advert or calls
        // Initialize again finds the SDK started.
        initializing_ = false;
        initialized_ = true;
        std::vector<std::function<void()>> waiting = std::move(waitingForInit_);
        waitingForInit_.clear();
        for (auto& fn : waiting) fn();
    });
}

template <class T>
std::shared_ptr<T> DirectAdService::Make(AdUnitKind kind, std::string adUnitId) {
    // Uses new because the constructors are open to this friend class but not to make_shared.
    // self_ must be set before any load or show, since their callbacks lock it.
    std::shared_ptr<T> ad(new T(hub_, kind, std::move(adUnitId)));
    ad->self_ = ad;
    return ad;
}

std::shared_ptr<DirectInterstitialAd> DirectAdService::CreateInterstitial(std::string adUnitId) {
    return Make<DirectInterstitialAd>(AdUnitKind::DirectInterstitial, std::move(adUnitId));
}

std::shared_ptr<DirectRewardedAd> DirectAdService::CreateRewardedAd(std::string adUnitId) {
    return Make<DirectRewardedAd>(AdUnitKind::DirectRewarded, std::move(adUnitId));
}

void DirectAdService::LoadRewardedInterstitial(std::string adUnitId, const AdRequest&, LoadedRewardedInterstitial done) {
    std::shared_ptr<DirectRewardedInterstitialAd> ad =
        Make<DirectRewardedInterstitialAd>(AdUnitKind::DirectRewardedInterstitial, std::move(adUnitId));
    // The completion holds the advert until it is handed over.
    ad->StartLoad([ad, done = std::move(done)](std::optional<AdError> error) mutable {
        // Moving the pointer out ends the closure's ownership, so after a failure the advert goes
        // when this call returns.
        std::shared_ptr<DirectRewardedInterstitialAd> held = std::move(ad);
        if (!done) return;
        if (error) done(nullptr, error);
        else done(std::move(held), std::nullopt);
    });
}

int DirectAdService::LoadCount(std::string_view adUnitId) const {
    const auto it = loads_.find(adUnitId);
    return it == loads_.end() ? 0 : it->second;
}
