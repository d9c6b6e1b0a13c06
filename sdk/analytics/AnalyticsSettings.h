#pragma once
// How the stand-in analytics services behave in this run: what the start-up
// check answers, how a remote-configuration fetch ends and how long each
// asynchronous call takes. Read from analytics.json in the data folder;
// tests build one in code. The defaults are a healthy service.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

/// Result of the analytics service's start-up dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,        ///< switched off on this device
    UnavailableMissing,         ///< a part the service needs is not installed
    UnavailableUpdateRequired,  ///< a part the service needs is too old
    UnavailableUpdating,        ///< a part the service needs is being updated
    UnavailableOther,           ///< unavailable for another reason
};
/// "Available", "UnavailableOther", ... (the texts analytics.json uses too).
const char* DependencyStatusName(DependencyStatus status);

/// How a fetch request itself ended.
enum class FetchOutcome { Success, Canceled, Error };
const char* FetchOutcomeName(FetchOutcome outcome);  ///< "success", "canceled", "error"

/// The remote-configuration service's status of its last fetch.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the last fetch failed; Invalid when the service gives no usable reason.
enum class FetchFailureReason { Invalid, Throttled, Error };

struct AnalyticsSettings {
    /// What the start-up dependency check reports.
    DependencyStatus dependencyResult = DependencyStatus::Available;
    /// How a fetch request ends.
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    /// The last-fetch status the service reports once a fetch ended.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    /// With a failed last fetch: why.
    FetchFailureReason fetchFailureReason = FetchFailureReason::Error;
    /// With a throttled fetch: when the throttle ends (ISO-8601 text, reported as given).
    std::string throttledUntil = "1970-01-01T00:00:00.000Z";
    /// Real seconds each asynchronous call takes before its completion runs (0..60).
    float latency = 0.25f;
    /// Remote values to serve instead of remote_config.json (a JSON object).
    std::optional<nlohmann::json> remoteValues;
    /// The game-analytics service's remote configuration, served instead of
    /// game_analytics_remote.json: a JSON object of key and value (strings,
    /// numbers or booleans; the service hands every value out as text).
    std::optional<nlohmann::json> gameAnalyticsRemote;
};

/// Settings read from a file, with one message per bad field (naming the file,
/// the field and the problem); a bad field keeps its default.
struct AnalyticsSettingsLoad {
    AnalyticsSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Reads `file`; a missing file gives the defaults without errors.
AnalyticsSettingsLoad LoadAnalyticsSettings(const std::filesystem::path& file);
/// Reads settings from JSON text; `fileName` names the source in messages.
AnalyticsSettingsLoad ParseAnalyticsSettings(std::string_view text, std::string_view fileName);
