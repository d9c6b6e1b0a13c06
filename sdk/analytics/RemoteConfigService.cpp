/*
 * Keeps three sets of values: defaults, fetched and active. Fetch fills the fetched set, Activate
 * copies it over the active one, and GetBool looks in the active set before the defaults, so
 * fetched values change no read until an activation has run. Each request is recorded at once,
 * while its completion is handed to the hub's Later; Fetch and Activate do their real work there,
 * record the result and then call the caller back.
 */
#include "sdk/analytics/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

const char* StatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::Failure: return "failure";
        case LastFetchStatus::Pending: return "pending";
    }
    return "failure";
}

const char* ReasonName(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Invalid: return "invalid";
        case FetchFailureReason::Throttled: return "throttled";
        case FetchFailureReason::Error: return "error";
    }
    return "invalid";
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can give for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

RemoteConfigService::RemoteConfigService(AnalyticsServices& hub) : RecordedService(hub, "remote_config") {}

void RemoteConfigService::SetDefaults(const nlohmann::json& defaults, std::function<void()> done) {
    // A new object replaces the whole set rather than merging into it; anything else leaves the
    // earlier defaults, which are then what gets recorded.
    if (defaults.is_object()) defaults_ = defaults;
    Record("defaults", {{"values", defaults_}});
    hub_.Later([done = std::move(done)] {
        if (done) done();
    });
}

// Settings win over the file. No settings values and no folder or file still returns true with an
// empty object, so such a fetch succeeds and brings nothing. False comes from file text that does
// not parse, an empty file included, or that parses to something other than an object.
bool RemoteConfigService::LoadRemoteValues(nlohmann::json& out) {
    out = nlohmann::json::object();
    if (hub_.settings().remoteValues) {
        out = *hub_.settings().remoteValues;
        return true;
    }
    if (!hub_.dataFolder()) return true;
    const std::filesystem::path file = *hub_.dataFolder() / FileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        if (!doc.is_object()) {
            Log::Error(file.string() + ": must hold a JSON object of key and value");
            return false;
        }
        out = std::move(doc);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(file.string() + ": not valid JSON (" + e.what() + ")");
        return false;
    }
}

void RemoteConfigService::Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) {
    Record("fetch", {{"cache_expiry", cacheExpirySeconds}});
    hub_.Later([this, done = std::move(done)] {
        // Read when the callback runs, so the settings in force then, not those at the call to
        // Fetch, decide how it ends.
        const AnalyticsSettings& s = hub_.settings();
        FetchOutcome outcome = s.fetchOutcome;
        // Starting from the previous info keeps the last successful fetchTime when this fetch
        // fails.
        FetchInfo info = info_;
        info.status = s.lastFetchStatus;
        info.reason = s.fetchFailureReason;
        info.throttledEndTime =
            info.status == LastFetchStatus::Failure && info.reason == FetchFailureReason::Throttled ? s.throttledUntil
                                                                                                    : "";
        nlohmann::json values;
        // The status, not the outcome, decides whether values are loaded; the two are separate
        // settings.
        if (info.status == LastFetchStatus::Success) {
            if (LoadRemoteValues(values)) {
                fetched_ = std::move(values);
                fetchedPending_ = true;
                info.fetchTime = IsoUtcNow();
            } else {
                // A broken values file is a failed fetch, never a successful one with nothing in it.
                outcome = FetchOutcome::Error;
                info.status = LastFetchStatus::Failure;
                info.reason = FetchFailureReason::Error;
            }
        }
        // Stored before the caller's callback runs, so Info() called from there already describes
        // this fetch.
        info_ = info;
        nlohmann::ordered_json rec = {{"outcome", FetchOutcomeName(outcome)}, {"status", StatusName(info.status)}};
        if (info.status == LastFetchStatus::Failure) rec["reason"] = ReasonName(info.reason);
        if (!info.throttledEndTime.empty()) rec["throttled_until"] = info.throttledEndTime;
        if (info.status == LastFetchStatus::Success) rec["values"] = fetched_;
        Record("fetch_result", rec);
        if (done) done(outcome);
    });
}

void RemoteConfigService::Activate(std::function<void(bool)> done) {
    Record("activate");
    hub_.Later([this, done = std::move(done)] {
        // Compared before the copy below makes both sets equal. Fetching the same values again
        // gives false, and so does a second Activate with no successful fetch in between.
        const bool changed = fetchedPending_ && fetched_ != active_;
        if (fetchedPending_) active_ = fetched_;
        fetchedPending_ = false;
        Record("activated", {{"changed", changed}, {"values", active_}});
        if (done) done(changed);
    });
}

// An active value hides the default even when it reads as false: active "off" over default true
// gives false. "TRUE" and 0.5 give true, "yes" gives false, and null, arrays and objects give
// false.
bool RemoteConfigService::GetBool(std::string_view key) const {
    const std::string k(key);
    const nlohmann::json* v = nullptr;
    // The const operator[] needs a key that exists, hence the contains check first.
    if (active_.contains(k)) v = &active_[k];
    else if (defaults_.contains(k)) v = &defaults_[k];
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const std::string s = Lower(v->get<std::string>());
        return s == "true" || s == "1";
    }
    return false;
}
