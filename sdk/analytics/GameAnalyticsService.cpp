/*
 * Records game events once initialised and serves remote values as text. Initialize opens the gate
 * for events at once, then queues a completion that loads the remote values, publishes them and
 * notifies listeners. The values come from the settings if present there, otherwise from a file in
 * the data folder. Event methods share one gate, Accept, which drops and logs whatever arrives
 * before Initialize.
 */
#include "sdk/analytics/GameAnalyticsService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

// Remote values are text to the game; numbers and booleans are written as JSON writes them.
std::optional<std::string> AsText(const nlohmann::json& v) {
    // Taken directly because dump() would put quotes around a string.
    if (v.is_string()) return v.get<std::string>();
    // 3 becomes "3" and true becomes "true".
    if (v.is_number() || v.is_boolean()) return v.dump();
    // Null, arrays and objects have no text form here; the caller rejects the whole set on meeting
    // one.
    return std::nullopt;
}

}  // namespace

// As in the two functions below, the return after the switch answers for a value outside the
// enumerators.
const char* ProgressionStatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

const char* AdActionName(AdAction a) {
    switch (a) {
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
        case AdAction::Clicked: return "clicked";
    }
    return "show";
}

const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded_video";
        case AdKind::Banner: return "banner";
    }
    return "interstitial";
}

GameAnalyticsService::GameAnalyticsService(AnalyticsServices& hub) : RecordedService(hub, "game_analytics") {}

void GameAnalyticsService::Initialize() {
    if (initialized_) return;
    // Set before the remote values arrive, so events are accepted straight away and a second call
    // neither records nor queues anything.
    initialized_ = true;
    Record("initialize");
    hub_.Later([this] {
        // Loaded at delivery, so settings or a data folder put in place during the latency are
        // still used.
        std::optional<RemoteValues> values = LoadRemoteValues();
        if (!values) return;  // nothing configured: the defaults stay
        // The values and the ready flag are in place before the listeners run, so a listener can
        // read the new values at once.
        remote_ = std::move(*values);
        remoteReady_ = true;
        nlohmann::ordered_json rec = nlohmann::ordered_json::object();
        for (const auto& [key, value] : remote_) rec[key] = value;
        Record("remote_configs", {{"values", rec}});
        onRemoteConfigsUpdated.Invoke();
    });
}

// Returns nothing both when no source is configured and when the source is bad; only the bad
// source is logged. An empty object is a valid source and gives an empty set, which still triggers
// the update.
std::optional<GameAnalyticsService::RemoteValues> GameAnalyticsService::LoadRemoteValues() const {
    nlohmann::json doc;
    std::string source;
    // Settings win outright: when they hold a value the file is not read, and the two are never
    // merged.
    if (hub_.settings().gameAnalyticsRemote) {
        doc = *hub_.settings().gameAnalyticsRemote;
        source = std::string(AnalyticsServices::SettingsFileName) + " \"gameAnalyticsRemote\"";
    } else {
        if (!hub_.dataFolder()) return std::nullopt;
        const std::filesystem::path file = *hub_.dataFolder() / RemoteFileName;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return std::nullopt;
        source = file.string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in) {
            Log::Error(source + ": cannot be read");
            return std::nullopt;
        }
        try {
            doc = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error& e) {
            Log::Error(source + ": not valid JSON (" + e.what() + ")");
            return std::nullopt;
        }
    }
    // Repeats the settings parser's check because settings can also be set in code, without
    // passing through that parser.
    if (!doc.is_object()) {
        Log::Error(source + ": must hold a JSON object of key and value");
        return std::nullopt;
    }
    RemoteValues values;
    for (const auto& [key, v] : doc.items()) {
        std::optional<std::string> text = AsText(v);
        if (!text) {
            Log::Error(source + ": field \"" + key + "\": must be a string, a number or true/false");
            // One bad member discards the set, including those already converted, so the game
            // never runs on part of a configuration. Members after it are not examined.
            return std::nullopt;
        }
        values.emplace(key, std::move(*text));
    }
    return values;
}

std::string GameAnalyticsService::GetRemoteConfigsValueAsString(std::string_view key,
                                                                std::string_view defaultValue) const {
    // Until Initialize's completion has filled remote_, lookups find nothing and the caller's
    // default comes back. A key present with empty text returns that empty text, not the default.
    const auto it = remote_.find(key);
    return it == remote_.end() ? std::string(defaultValue) : it->second;
}

// The text passed in serves only to name the dropped event in the warning; it is not checked.
bool GameAnalyticsService::Accept(std::string_view what) {
    if (initialized_) return true;
    Log::Warning("Game analytics is not initialised; dropped \"" + std::string(what) + "\"");
    return false;
}

void GameAnalyticsService::AddDesignEvent(std::string_view eventName) {
    if (Accept(eventName)) Record("design", {{"name", eventName}});
}

void GameAnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (Accept(progression))
        Record("progression", {{"status", ProgressionStatusName(status)}, {"progression", progression}});
}

void GameAnalyticsService::AddAdEvent(AdAction action, AdKind kind, std::string_view network,
                                      std::string_view placement) {
    // A drop is reported by placement alone, without the action, kind or network.
    if (Accept(placement))
        Record("ad", {{"action", AdActionName(action)},
                      {"type", AdKindName(kind)},
                      {"network", network},
                      {"placement", placement}});
}
