/*
 * Starts analytics through a chain of callbacks and then brings in the remote switch. Awake asks
 * for the dependency check; its success enables collection and opens Event, then sets the remote
 * defaults, fetches, activates and finally copies the switch to AdsManager. Each step is started
 * from the callback of the one before, so a step that does not succeed ends the chain there.
 */
#include "game/analytics/firebasecall.h"

#include "game/ads/AdsManager.h"
#include "game/common/Publish.h"

namespace {
constexpr const char* kShowDoubleAd = "ShowDoubleAd";
}

void firebasecall::Awake() {
    // A later copy stops here, before it can start a second check and fetch.
    if (!Publish::FirstOneWinsPersistent(Instance, this)) return;
    // The callback may come after this component is destroyed. It therefore holds a Ref and tests
    // it, instead of capturing a bare this; the later callbacks do the same.
    Ref<firebasecall> self(this);
    services().analytics().CheckDependencies([self](DependencyStatus status) {
        if (self) self->OnDependencies(status);
    });
}

void firebasecall::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    // Leaving here keeps firebaseInitialized false, so Event goes on logging but sends nothing,
    // and no remote fetch is started.
    if (status != DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all analytics dependencies: ") + DependencyStatusName(status));
        return;
    }
    AnalyticsService& analytics = services().analytics();
    Log::Info("Enabling data collection.");
    analytics.SetCollectionEnabled(true);
    Log::Info("Set user properties.");
    analytics.SetUserProperty(AnalyticsService::UserPropertySignUpMethod, "Google");
    // Set before the remote configuration work, so events can be sent without waiting for the
    // fetch, and also when the fetch fails.
    firebaseInitialized = true;

    Ref<firebasecall> self(this);
    // The fetch waits for the defaults to be in place, so the switch has a value (false) even if
    // the server gives none.
    services().remoteConfig().SetDefaults({{kShowDoubleAd, false}}, [self] {
        if (self) self->FetchRemoteSwitch();
    });
}

void firebasecall::Event(std::string_view name) {
    Log::Info(std::string(firebaseInitialized ? "True" : "False") + " " + std::string(name));
    if (!firebaseInitialized) return;
    services().analytics().LogEvent(name);
}

void firebasecall::FetchRemoteSwitch() {
    Log::Info("Fetching data...");
    Ref<firebasecall> self(this);
    // A cache expiry of zero: always fresh values, there is one fetch per run.
    services().remoteConfig().Fetch(0.0, [self](FetchOutcome outcome) {
        if (self) self->OnFetchEnded(outcome);
    });
}

void firebasecall::OnFetchEnded(FetchOutcome outcome) {
    // The outcome is just logged. Whether to activate is decided below from the service's own
    // fetch status.
    switch (outcome) {
        case FetchOutcome::Canceled: Log::Info("Fetch canceled."); break;
        case FetchOutcome::Error: Log::Info("Fetch encountered an error."); break;
        case FetchOutcome::Success: Log::Info("Fetch completed successfully!"); break;
    }
    const FetchInfo& info = services().remoteConfig().Info();
    switch (info.status) {
        case LastFetchStatus::Success: {
            Ref<firebasecall> self(this);
            // Fetched values are read after activation has ended. The callback's flag is ignored,
            // so OnActivated runs for either result.
            services().remoteConfig().Activate([self](bool) {
                if (self) self->OnActivated();
            });
            break;
        }
        case LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + info.throttledEndTime);
            else if (info.reason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;  // an invalid reason says nothing worth a line
    }
}

void firebasecall::OnActivated() {
    RemoteConfigService& remote = services().remoteConfig();
    Log::Info("Remote data loaded and ready (last fetch time " + remote.Info().fetchTime + ").");
    const bool showDoubleAd = remote.GetBool(kShowDoubleAd);
    Log::Info(std::string("New Level Data:") + (showDoubleAd ? "True" : "False"));
    // Reached through activation alone: after a canceled or failed fetch with no successful
    // status, this chain leaves AdsManager::ShowDoubleAd as it was.
    AdsManager::ShowDoubleAd = showDoubleAd;
}
