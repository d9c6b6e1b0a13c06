#pragma once
// The analytics sender every screen calls: starts the analytics service,
// sends plain named events once it is up, and fetches the one remote switch
// ("ShowDoubleAd") for the run. Persistent; the first copy created is the
// published one and the only one that starts the service, so the switch is
// fetched once per run even when the first scene is loaded again.

#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "sdk/analytics/AnalyticsServices.h"

class firebasecall : public Component {
public:
    /// The sender every screen calls; set by the first copy created.
    static inline Ref<firebasecall> Instance;

    /// Result of the service's start-up check (unavailable until it ends).
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    /// True once the service is started; never false again.
    bool firebaseInitialized = false;

    void Awake() override;

    /// Sends `name` with no parameters, only once started; earlier events are
    /// dropped, not queued. Always logs "True name" / "False name" first.
    void Event(std::string_view name);

private:
    void OnDependencies(DependencyStatus status);
    void FetchRemoteSwitch();
    void OnFetchEnded(FetchOutcome outcome);
    void OnActivated();
    AnalyticsServices& services() const { return world().Service<AnalyticsServices>(); }
};
