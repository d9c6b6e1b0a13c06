/*
 * Simulates an ad mediation SDK in which units are addressed by id and kind, and results come back
 * as events on the set belonging to that kind. Full-screen units live in a map and go from loading
 * to ready to shown; ad views live in a deque and keep reloading on a refresh timer. Both decide a
 * load's outcome when it is requested, queue it through the hub, and look their entry up again at
 * delivery, where a generation number must still match. The public calls mostly fix the kind and
 * pass on to shared private methods. A key must be set and initialisation completed before any
 * load can succeed.
 */
#include "sdk/ads/MediationService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/ads/AdsServices.h"

namespace {

// The kind is part of the key, so one id used for two kinds gives two independent units.
std::string UnitKey(AdUnitKind kind, std::string_view adUnitId) {
    return std::string(AdUnitKindKey(kind)) + "/" + std::string(adUnitId);
}

AdError Error(AdErrorCode code, std::string message) { return AdError{code, std::move(message)}; }

}  // namespace

MediationService::MediationService(AdsServices& hub) : hub_(hub) {}

// For example, "0123456789abcdef" passes, while the same text with a capital A, or with one digit
// missing, does not.
bool MediationService::IsValidAdUnitId(std::string_view adUnitId) {
    if (adUnitId.size() != 16) return false;
    for (char c : adUnitId)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

MediationUnitEvents& MediationService::EventsOf(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Banner: return bannerEvents;
        case AdUnitKind::MRec: return mrecEvents;
        case AdUnitKind::Rewarded: return rewardedEvents;
        case AdUnitKind::AppOpen: return appOpenEvents;
        // This is also the normal path for Interstitial, which has no case of its own.
        default: return interstitialEvents;
    }
}

// Callers pass a revenue of 0 except when building the record for revenuePaid.
MediationAdInfo MediationService::Info(AdUnitKind kind, std::string_view adUnitId, std::string_view placement,
                                       double revenue) const {
    MediationAdInfo info;
    info.adUnitIdentifier = std::string(adUnitId);
    info.adFormat = AdFormatText(kind);
    info.networkName = hub_.settings().networkName;
    info.placement = std::string(placement);
    info.revenue = revenue;
    return info;
}

// Counts by id alone, unlike units_, so loads of one id as different kinds add up. The lookup
// takes the string_view directly, and a string is built only for an id's first load.
void MediationService::CountLoad(std::string_view adUnitId) {
    auto it = loads_.find(adUnitId);
    if (it == loads_.end()) it = loads_.emplace(std::string(adUnitId), 0).first;
    ++it->second;
}

int MediationService::LoadCount(std::string_view adUnitId) const {
    const auto it = loads_.find(adUnitId);
    return it == loads_.end() ? 0 : it->second;
}

// ---- start-up ----

void MediationService::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }

void MediationService::InitializeSdk() {
    if (initializing_ || initialized_) return;
    // Returns before initializing_ is set, so the call can be repeated once a key has been given.
    if (sdkKey_.empty()) {
        Log::Error("Mediation SDK: cannot start without an SDK key");
        return;
    }
    initializing_ = true;
    Log::Info("Mediation SDK: starting with SDK key " + MaskedKey(sdkKey_));
    hub_.Later(hub_.settings().initDelay, [this] {
        // The flags change before the event, so a handler of sdkInitialized can start loads that
        // pass the initialisation check.
        initializing_ = false;
        initialized_ = true;
        sdkInitialized.Invoke();
    });
}

// ---- full-screen units ----

void MediationService::Load(AdUnitKind kind, std::string_view adUnitId) {
    // Creates the entry on first use. A request ignored on the next line leaves the unit unchanged
    // and is not counted.
    Unit& u = units_[UnitKey(kind, adUnitId)];
    if (u.loading || u.ready) return;  // one advert per unit at a time
    u.kind = kind;
    u.adUnitId = std::string(adUnitId);
    u.loading = true;
    u.failed = false;
    u.shown = false;
    const unsigned generation = ++u.generation;
    CountLoad(adUnitId);

    // The outcome is settled here, not at delivery: a load made before initialisation fails with
    // NotInitialized even if the SDK is ready when the event arrives. Chance is reached only when
    // both earlier checks pass, so a request they reject never calls it.
    const AdsSettings& s = hub_.settings();
    std::optional<AdError> error;
    float latency = s.LoadLatency(kind, adUnitId);
    if (!initialized_) {
        error = Error(AdErrorCode::NotInitialized, "the SDK has not finished initialising");
        latency = 0;
    } else if (!IsValidAdUnitId(adUnitId)) {
        error = Error(AdErrorCode::InvalidUnit, "\"" + std::string(adUnitId) + "\" is not an ad unit id of this SDK");
    } else if (!hub_.Chance(s.FillRate(kind, adUnitId))) {
        error = Error(AdErrorCode::NoFill, "no advert to fill the request");
    }
    // adUnitId may point into text the caller frees before delivery, so the closure carries its
    // own string.
    hub_.Later(latency, [this, kind, id = std::string(adUnitId), generation, error] {
        Unit& unit = units_[UnitKey(kind, id)];
        if (unit.generation != generation) return;
        // The flags are updated before the events are raised: a loadFailed handler can request
        // again at once, since loading is already false, and a loaded handler can show at once,
        // since ready is already true.
        unit.loading = false;
        unit.failed = error.has_value();
        MediationUnitEvents& events = EventsOf(kind);
        if (error) {
            events.loadFailed.Invoke(id, *error);
        } else {
            unit.ready = true;
            events.loaded.Invoke(id, Info(kind, id, {}, 0));
        }
    });
}

// Uses find rather than the index operator, so asking about an unknown id adds no unit.
bool MediationService::IsReady(AdUnitKind kind, std::string_view adUnitId) const {
    const auto it = units_.find(UnitKey(kind, adUnitId));
    return it != units_.end() && it->second.ready;
}

// Checks the unit, uses up its advert, opens the overlay and queues the notifications. Each
// failure is queued too, so the caller hears nothing before this returns.
void MediationService::Show(AdUnitKind kind, std::string_view adUnitId, std::string_view placement) {
    const std::string id(adUnitId);
    const MediationAdInfo info = Info(kind, id, placement, 0);
    // The outer lambda captures by reference because it runs only inside this call; the queued one
    // copies what it needs to outlive it.
    auto fail = [&](AdErrorCode code, std::string message) {
        hub_.Later(0, [this, kind, id, info, error = Error(code, std::move(message))] {
            EventsOf(kind).displayFailed.Invoke(id, error, info);
        });
    };
    if (!IsReady(kind, id)) return fail(AdErrorCode::NotReady, "no loaded advert to show");
    // The unit stays ready on this path, so the loaded advert can be shown later without a new
    // request.
    if (hub_.overlay().showing()) return fail(AdErrorCode::AlreadyShowing, "another advert is on screen");

    // IsReady has just found this entry, so the index operator does not create one.
    Unit& shownUnit = units_[UnitKey(kind, id)];
    shownUnit.ready = false;  // a shown advert is used up, whatever happens next
    shownUnit.shown = true;
    if (hub_.Chance(hub_.settings().displayFailRate))
        return fail(AdErrorCode::DisplayFailed, "the advert could not be displayed");

    const AdsSettings& s = hub_.settings();
    AdOverlayInfo screen;
    screen.kind = kind;
    screen.adUnitId = id;
    screen.networkName = s.networkName;
    screen.placement = std::string(placement);
    screen.duration = s.Duration(kind, id);
    screen.closeButtonDelay = s.closeButtonDelay;

    AdOverlay::Callbacks callbacks;
    // Other kinds leave watched unset and so never raise rewardReceived.
    if (IsRewarding(kind))
        callbacks.watched = [this, kind, id, info] { EventsOf(kind).rewardReceived.Invoke(id, AdReward{}, info); };
    callbacks.clicked = [this, kind, id, info] { EventsOf(kind).clicked.Invoke(id, info); };
    // The bool is ignored: hidden is raised whichever value the overlay passes.
    callbacks.closed = [this, kind, id, info](bool) { EventsOf(kind).hidden.Invoke(id, info); };
    hub_.overlay().Open(std::move(screen), std::move(callbacks));

    // A separate record from info, which carries a revenue of 0 to the other notifications. The
    // amount is read now, so a settings change before the next frame does not affect it.
    const MediationAdInfo paid = Info(kind, id, placement, s.Revenue(kind, id));
    // One closure raises both events, which keeps displayed ahead of revenuePaid.
    hub_.Later(0, [this, kind, id, info, paid] {
        MediationUnitEvents& events = EventsOf(kind);
        events.displayed.Invoke(id, info);
        events.revenuePaid.Invoke(id, paid);
    });
}

// The interstitial, rewarded and app-open calls from here on differ only in the kind they pass to
// Load, IsReady and Show.
void MediationService::LoadInterstitial(std::string_view adUnitId) { Load(AdUnitKind::Interstitial, adUnitId); }
bool MediationService::IsInterstitialReady(std::string_view adUnitId) const {
    return IsReady(AdUnitKind::Interstitial, adUnitId);
}
void MediationService::ShowInterstitial(std::string_view adUnitId, std::string_view placement) {
    Show(AdUnitKind::Interstitial, adUnitId, placement);
}
void MediationService::LoadRewardedAd(std::string_view adUnitId) { Load(AdUnitKind::Rewarded, adUnitId); }
// An id loaded through LoadInterstitial is not ready here, because the kind is part of the unit's
// key.
bool MediationService::IsRewardedAdReady(std::string_view adUnitId) const {
    return IsReady(AdUnitKind::Rewarded, adUnitId);
}
void MediationService::ShowRewardedAd(std::string_view adUnitId, std::string_view placement) {
    Show(AdUnitKind::Rewarded, adUnitId, placement);
}
void MediationService::LoadAppOpenAd(std::string_view adUnitId) { Load(AdUnitKind::AppOpen, adUnitId); }
bool MediationService::IsAppOpenAdReady(std::string_view adUnitId) const {
    return IsReady(AdUnitKind::AppOpen, adUnitId);
}
void MediationService::ShowAppOpenAd(std::string_view adUnitId, std::string_view placement) {
    Show(AdUnitKind::AppOpen, adUnitId, placement);
}

// ---- ad views ----

MediationService::View* MediationService::FindView(AdUnitKind kind, std::string_view adUnitId) {
    // A view is identified by kind and id together, so a banner and an MREC may share an id.
    for (View& v : views_)
        if (v.state.kind == kind && v.state.adUnitId == adUnitId) return &v;
    return nullptr;
}

// The pointer leads to the live state, so later changes show through it, whereas AdViews returns
// copies.
const AdViewState* MediationService::FindAdView(std::string_view adUnitId) const {
    for (const View& v : views_)
        if (v.state.adUnitId == adUnitId) return &v.state;
    return nullptr;
}

std::vector<AdViewState> MediationService::AdViews() const {
    std::vector<AdViewState> out;
    for (const View& v : views_) out.push_back(v.state);
    return out;
}

void MediationService::CreateView(AdUnitKind kind, std::string_view adUnitId, AdViewPosition position) {
    // An existing view only moves: its advert, visibility and refresh timer stay as they are.
    if (View* v = FindView(kind, adUnitId)) {
        v->state.position = position;
        return;
    }
    View& v = views_.emplace_back();
    // Kind and id must be filled in before LoadView, which reads them from the view's state.
    v.state.kind = kind;
    v.state.adUnitId = std::string(adUnitId);
    v.state.position = position;
    LoadView(v);
}

// Used for the first load and for each refresh. state.loaded is not cleared, so a view keeps its
// current advert while the next one loads, and also if that load fails. Raising generation cancels
// the completion and the refresh timer of any earlier load.
void MediationService::LoadView(View& view) {
    const AdUnitKind kind = view.state.kind;
    const std::string id = view.state.adUnitId;
    const unsigned generation = ++view.generation;
    view.stale = false;
    view.loading = true;
    CountLoad(id);

    const AdsSettings& s = hub_.settings();
    std::optional<AdError> error;
    float latency = s.LoadLatency(kind, id);
    if (!initialized_) {
        error = Error(AdErrorCode::NotInitialized, "the SDK has not finished initialising");
        latency = 0;
    } else if (!IsValidAdUnitId(id)) {
        error = Error(AdErrorCode::InvalidUnit, "\"" + id + "\" is not an ad unit id of this SDK");
    } else if (!hub_.Chance(s.FillRate(kind, id))) {
        error = Error(AdErrorCode::NoFill, "no advert to fill the request");
    }
    // The view is looked up again at delivery and its generation compared. If a view went from
    // generation 3 to 4 in the meantime, the callback holding 3 does nothing.
    hub_.Later(latency, [this, kind, id, generation, error] {
        View* v = FindView(kind, id);
        if (!v || v->generation != generation) return;
        v->loading = false;
        MediationUnitEvents& events = EventsOf(kind);
        if (error) {
            events.loadFailed.Invoke(id, *error);
        } else {
            v->state.loaded = true;
            events.loaded.Invoke(id, Info(kind, id, {}, 0));
            if (v->state.visible) events.revenuePaid.Invoke(id, Info(kind, id, {}, hub_.settings().Revenue(kind, id)));
        }
        // An id of the wrong form never loads: no point asking again.
        const float refresh = hub_.settings().bannerRefresh;
        // A refresh of zero or less turns the timer off. Otherwise the timer is also the retry
        // after a failure: a banner created before initialisation fails at once and asks again
        // when bannerRefresh has passed.
        if (refresh <= 0 || (error && error->code == AdErrorCode::InvalidUnit)) return;
        hub_.Later(refresh, [this, kind, id, generation] {
            View* w = FindView(kind, id);
            if (!w || w->generation != generation) return;
            // A view with nothing loaded retries even while hidden, so that it has an advert by
            // the time it is shown.
            if (w->state.visible || !w->state.loaded) LoadView(*w);
            else w->stale = true;  // a hidden view waits to be shown before it refreshes
        });
    });
}

void MediationService::SetViewVisible(AdUnitKind kind, std::string_view adUnitId, bool visible) {
    View* v = FindView(kind, adUnitId);
    if (!v) {
        // Hiding a view never made is common (screens hide before start-up ends); only a show is worth a line.
        if (visible)
            Log::Info(std::string("Mediation SDK: no ") + AdFormatText(kind) + " ad view for \"" +
                      std::string(adUnitId) + "\" to show; create it first");
        return;
    }
    // Repeating the current setting does nothing, so a second show of a visible view neither
    // reloads it nor reports revenue.
    if (v->state.visible == visible) return;
    v->state.visible = visible;
    if (!visible) return;
    // A stale view loads afresh, and its revenue is reported when that load completes. A view that
    // is still on its first load needs nothing here, because the completion checks visible itself.
    if (v->stale) {
        LoadView(*v);
    } else if (v->state.loaded) {
        const std::string id(adUnitId);
        hub_.Later(0, [this, kind, id, paid = Info(kind, id, {}, hub_.settings().Revenue(kind, id))] {
            // Visibility is tested again at delivery, so a view shown and then hidden before the
            // queue runs reports no revenue.
            if (View* w = FindView(kind, id); w && w->state.visible) EventsOf(kind).revenuePaid.Invoke(id, paid);
        });
    }
}

void MediationService::CreateBanner(std::string_view adUnitId, AdViewPosition position) {
    CreateView(AdUnitKind::Banner, adUnitId, position);
}
void MediationService::SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                               std::string_view value) {
    // Without a view the value is dropped rather than kept for later, so CreateBanner has to come
    // first. The same holds for the colour setters.
    if (View* v = FindView(AdUnitKind::Banner, adUnitId)) v->state.extraParameters[std::string(key)] = std::string(value);
}
void MediationService::SetBannerBackgroundColor(std::string_view adUnitId, AdViewColor color) {
    if (View* v = FindView(AdUnitKind::Banner, adUnitId)) v->state.background = color;
}
void MediationService::ShowBanner(std::string_view adUnitId) { SetViewVisible(AdUnitKind::Banner, adUnitId, true); }
void MediationService::HideBanner(std::string_view adUnitId) { SetViewVisible(AdUnitKind::Banner, adUnitId, false); }
void MediationService::CreateMRec(std::string_view adUnitId, AdViewPosition position) {
    CreateView(AdUnitKind::MRec, adUnitId, position);
}
void MediationService::SetMRecBackgroundColor(std::string_view adUnitId, AdViewColor color) {
    if (View* v = FindView(AdUnitKind::MRec, adUnitId)) v->state.background = color;
}
void MediationService::ShowMRec(std::string_view adUnitId) { SetViewVisible(AdUnitKind::MRec, adUnitId, true); }
void MediationService::HideMRec(std::string_view adUnitId) { SetViewVisible(AdUnitKind::MRec, adUnitId, false); }

// Picks the first view in creation order that matches the id and is both visible and loaded; with
// none, the tap is ignored. Hiding the view after that does not withdraw the queued event.
void MediationService::ClickAdView(std::string_view adUnitId) {
    for (View& v : views_) {
        if (v.state.adUnitId != adUnitId || !v.state.visible || !v.state.loaded) continue;
        const AdUnitKind kind = v.state.kind;
        hub_.Later(0, [this, kind, id = v.state.adUnitId] { EventsOf(kind).clicked.Invoke(id, Info(kind, id, {}, 0)); });
        return;
    }
}

// ---- the debugging screen ----

std::vector<MediationDebuggerRow> MediationService::DebuggerRows() const {
    std::vector<MediationDebuggerRow> rows;
    for (const View& v : views_) {
        const AdViewState& st = v.state;
        // The order of the tests matters: a visible view that is refreshing still holds its old
        // advert and reads "shown", while a hidden one reads "loading". The last case needs no
        // flag, since a view starts loading as soon as it is created.
        const char* state = st.loaded && st.visible ? "shown"
                            : v.loading             ? "loading"
                            : st.loaded             ? "loaded, hidden"
                                                    : "load failed";
        rows.push_back({st.kind, st.adUnitId, state});
    }
    std::vector<const Unit*> units;
    for (const auto& [key, u] : units_)
        if (!u.adUnitId.empty() || u.generation > 0) units.push_back(&u);
    // units_ is already sorted by key, so units of one kind come in id order; the stable sort
    // arranges the kinds by enum value and keeps that order within each.
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit* a, const Unit* b) { return static_cast<int>(a->kind) < static_cast<int>(b->kind); });
    const AdOverlay& overlay = hub_.overlay();
    for (const Unit* u : units) {
        std::string state = "not loaded";
        // Tested first because a unit can be reloaded while its advert is still on screen, and
        // "showing" should win over "loading". Kind and id must both match, since the overlay may
        // hold an advert of another kind.
        if (overlay.showing() && overlay.info().kind == u->kind && overlay.info().adUnitId == u->adUnitId)
            state = "showing";
        else if (u->loading)
            state = "loading";
        else if (u->ready)
            state = "ready";
        else if (u->failed)
            state = "load failed";
        else if (u->shown)
            state = "shown";
        rows.push_back({u->kind, u->adUnitId, std::move(state)});
    }
    return rows;
}

// The rows are logged as they stand at this moment; a later change of state is not logged until
// the next call.
void MediationService::ShowMediationDebugger() {
    debuggerShown_ = true;
    const std::vector<MediationDebuggerRow> rows = DebuggerRows();
    if (rows.empty()) Log::Info("Mediation debugger: no ad units asked for yet");
    for (const MediationDebuggerRow& r : rows)
        Log::Info(std::string("Mediation debugger: ") + AdFormatText(r.kind) + " " + r.adUnitId + ": " + r.state);
}
