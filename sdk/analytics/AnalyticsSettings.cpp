/*
 * Turns JSON text into settings plus a list of error messages. Loading reads the file into memory
 * and passes it to the parser, which walks the top-level fields and checks each value before
 * storing it. Fields are independent: a bad one adds a message and the loop goes on, so one pass
 * can report several problems while the good fields still take effect. Text that does not parse,
 * or is not an object, ends the work early with the defaults.
 */
#include "sdk/analytics/AnalyticsSettings.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Serves both directions: DependencyStatusName looks up the text for a status, and the parser
// looks up the status for a text. A new status needs a row here, or it is named "UnavailableOther"
// and cannot be set from JSON.
constexpr std::array<std::pair<DependencyStatus, const char*>, 6> kDependencyNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// "lastFetch" flattens status and failure reason into one word.
struct LastFetchWord {
    const char* word;
    LastFetchStatus status;
    FetchFailureReason reason;
};
// The reason matters only beside Failure; the "success" and "pending" rows carry Error, the same
// value the settings start with.
constexpr std::array<LastFetchWord, 5> kLastFetchWords{{
    {"success", LastFetchStatus::Success, FetchFailureReason::Error},
    {"pending", LastFetchStatus::Pending, FetchFailureReason::Error},
    {"throttled", LastFetchStatus::Failure, FetchFailureReason::Throttled},
    {"failure", LastFetchStatus::Failure, FetchFailureReason::Error},
    {"invalid", LastFetchStatus::Failure, FetchFailureReason::Invalid},
}};

// Collects problems for one source into the caller's result. It holds a reference to that result,
// so it must not outlive it.
class Reader {
public:
    Reader(std::string_view fileName, AnalyticsSettingsLoad& out) : file_(fileName), out_(out) {}

    // An empty field means the problem concerns the whole source. For file "a.json" and field
    // "latency" the message starts with a.json: field "latency": and without a field just with
    // a.json: before the problem.
    void Fail(std::string_view field, std::string_view problem) {
        std::string msg = file_;
        if (!field.empty()) msg += ": field \"" + std::string(field) + "\"";
        msg += ": ";
        msg += problem;
        out_.errors.push_back(std::move(msg));
    }

    const std::string* String(const nlohmann::json& v, std::string_view field) {
        if (!v.is_string()) {
            Fail(field, "must be a string");
            return nullptr;
        }
        // Points into the parsed document rather than copying, so it is valid only while that
        // value lives and is unchanged. Null means the error is already reported, so callers just
        // skip the field.
        return v.get_ptr<const std::string*>();
    }

private:
    std::string file_;
    AnalyticsSettingsLoad& out_;
};

std::string Choices(std::initializer_list<const char*> words) {
    std::string s;
    // The first word gets no separator: "success" and "error" become "success", "error", each in
    // its own quotes.
    for (const char* w : words) s += (s.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    return s;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kDependencyNames)
        if (s == status) return name;
    // Reached only by a value that has no row in the table.
    return "UnavailableOther";
}

const char* FetchOutcomeName(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success: return "success";
        case FetchOutcome::Canceled: return "canceled";
        case FetchOutcome::Error: return "error";
    }
    // Covers a value outside the enumerators, which the switch lets through.
    return "error";
}

AnalyticsSettingsLoad ParseAnalyticsSettings(std::string_view text, std::string_view fileName) {
    AnalyticsSettingsLoad out;
    Reader r(fileName, out);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        r.Fail("", std::string("not valid JSON (") + e.what() + ")");
        // Nothing has been stored yet, so the caller gets complete defaults along with the one
        // error.
        return out;
    }
    if (!doc.is_object()) {
        r.Fail("", "must hold a JSON object");
        return out;
    }
    AnalyticsSettings& s = out.settings;
    // The library's default object type sorts its keys, so messages come in key order, not in the
    // order of the text. That order cannot change the settings, since no two fields write the same
    // member.
    for (const auto& [key, v] : doc.items()) {
        if (key == "dependency") {
            if (const std::string* w = r.String(v, key)) {
                bool found = false;
                // Matching is exact and case-sensitive: "available" is reported as unknown and the
                // status stays at its default.
                for (const auto& [status, name] : kDependencyNames)
                    if (*w == name) s.dependencyResult = status, found = true;
                if (!found) r.Fail(key, "unknown status \"" + *w + "\" (use \"Available\" or one of the Unavailable... names)");
            }
        } else if (key == "fetch") {
            if (const std::string* w = r.String(v, key)) {
                if (*w == "success") s.fetchOutcome = FetchOutcome::Success;
                else if (*w == "canceled") s.fetchOutcome = FetchOutcome::Canceled;
                else if (*w == "error") s.fetchOutcome = FetchOutcome::Error;
                else r.Fail(key, "unknown outcome \"" + *w + "\" (use " + Choices({"success", "canceled", "error"}) + ")");
            }
        } else if (key == "lastFetch") {
            if (const std::string* w = r.String(v, key)) {
                bool found = false;
                // Status and reason are set together from one row, so "throttled" gives Failure
                // with Throttled and never leaves a reason from another word.
                for (const LastFetchWord& lw : kLastFetchWords)
                    if (*w == lw.word) s.lastFetchStatus = lw.status, s.fetchFailureReason = lw.reason, found = true;
                if (!found)
                    r.Fail(key, "unknown status \"" + *w + "\" (use " +
                                    Choices({"success", "pending", "throttled", "failure", "invalid"}) + ")");
            }
        } else if (key == "throttledUntil") {
            if (const std::string* w = r.String(v, key)) {
                // Only emptiness is checked; the text is not parsed as a time, so other strings
                // are kept as given.
                if (w->empty()) r.Fail(key, "must not be empty");
                else s.throttledUntil = *w;
            }
        } else if (key == "latency") {
            if (!v.is_number()) {
                r.Fail(key, "must be a number of seconds");
            } else {
                const double d = v.get<double>();
                // Both ends are allowed: 0 and 60 are stored, while 60.5 is reported and the
                // latency stays 0.25.
                if (!std::isfinite(d) || d < 0 || d > 60) r.Fail(key, "must be between 0 and 60 seconds");
                else s.latency = static_cast<float>(d);
            }
        } else if (key == "remoteValues") {
            // Member values are not checked here. An empty object still counts as given, which
            // differs from leaving the field out.
            if (!v.is_object()) r.Fail(key, "must be a JSON object of key and value");
            else s.remoteValues = v;
        } else if (key == "gameAnalyticsRemote") {
            if (!v.is_object()) {
                r.Fail(key, "must be a JSON object of key and value");
            } else {
                // All or nothing: one null, array or nested object among the members leaves the
                // whole field unset. The loop still runs to the end so that each bad member is
                // named, for example as gameAnalyticsRemote.speed.
                bool good = true;
                for (const auto& [remoteKey, value] : v.items())
                    if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
                        r.Fail(key + "." + remoteKey, "must be a string, a number or true/false");
                        good = false;
                    }
                if (good) s.gameAnalyticsRemote = v;
            }
        } else {
            // Unknown keys are errors too, so a misspelt field shows up instead of silently
            // leaving a default.
            r.Fail(key, "unknown field (known: " +
                            Choices({"dependency", "fetch", "lastFetch", "throttledUntil", "latency", "remoteValues",
                                     "gameAnalyticsRemote"}) +
                            ")");
        }
    }
    return out;
}

AnalyticsSettingsLoad LoadAnalyticsSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so a path that
    // cannot be examined is treated like a missing file.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Catches a file that exists but did not open. An empty file does open, and is then reported
    // by the parser as not valid JSON.
    if (!in) {
        AnalyticsSettingsLoad out;
        out.errors.push_back(file.string() + ": cannot be read");
        return out;
    }
    return ParseAnalyticsSettings(text.str(), file.string());
}
