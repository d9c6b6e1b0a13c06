#pragma once
// The remote-configuration service stand-in that comes with the analytics
// service: in-app defaults, a fetch, the last fetch's status, activation of
// fetched values and typed reads. Remote values come from the settings'
// remoteValues or else from remote_config.json in the data folder (a JSON
// object of key and value); how a fetch ends is set by the settings.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/RecordedService.h"

/// What the service knows about its last fetch.
struct FetchInfo {
    /// Failure (reason Invalid) until a fetch has ended.
    LastFetchStatus status = LastFetchStatus::Failure;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    /// When the last successful fetch ended (ISO-8601 UTC); empty before one.
    std::string fetchTime;
    /// With a throttled failure: when the throttle ends.
    std::string throttledEndTime;
};

class RemoteConfigService : public RecordedService {
public:
    static constexpr const char* FileName = "remote_config.json";

    explicit RemoteConfigService(AnalyticsServices& hub);

    /// The in-app defaults (a JSON object); `done` runs on the main thread after the latency.
    void SetDefaults(const nlohmann::json& defaults, std::function<void()> done);
    /// Fetches remote values; `cacheExpirySeconds` 0 always fetches fresh ones.
    /// `done` runs on the main thread after the latency with how the request ended.
    void Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done);
    const FetchInfo& Info() const { return info_; }
    /// Makes the fetched values the active ones; `done` (true when values
    /// changed) runs on the main thread after the latency.
    void Activate(std::function<void(bool)> done);
    /// The active value, else the default, as a boolean: true, "true" or "1"
    /// (any case), or a non-zero number; false otherwise and when the key is unknown.
    bool GetBool(std::string_view key) const;

private:
    /// The remote values this fetch would bring, or false with the outcome
    /// forced to an error when the file is unreadable.
    bool LoadRemoteValues(nlohmann::json& out);

    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    bool fetchedPending_ = false;
    FetchInfo info_;
};
