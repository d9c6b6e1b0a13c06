/*
 * Turns JSON text and "path=value" overrides into AdsSettings, and answers what applies to one ad
 * unit. A load starts from a base settings object that is moved from step to step. The file is
 * parsed over it first, then each override is wrapped into a small JSON document and read by the
 * same ReadDocument, so both sources share the same checks and messages. A value is written only
 * after its check passes, so a rejected field leaves what the base or an earlier step held. The
 * lookups at run time go through Pick, from the narrowest entry to the widest.
 */
#include "sdk/ads/AdsSettings.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The separator goes in front of each word but the first, which is recognised by the result still
// being empty: {"a", "b"} gives "a", "b" with the quotes included.
std::string Choices(std::initializer_list<const char*> words) {
    std::string s;
    for (const char* w : words) s += (s.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    return s;
}

// Walks the enum by number, so it needs AdUnitKind values to run from 0 to AdUnitKindCount - 1
// without gaps, as does indexing AdsSettings::units by kind.
std::string KindChoices() {
    std::string s;
    for (int i = 0; i < AdUnitKindCount; ++i)
        s += (s.empty() ? "\"" : ", \"") + std::string(AdUnitKindKey(static_cast<AdUnitKind>(i))) + "\"";
    return s;
}

// Type and range checks for single JSON values. A failed check adds one message and returns an
// empty result, so a caller only has to skip its assignment and can go on to the next field. The
// source name is copied, but the result is held by reference and must outlive the reader.
class Reader {
public:
    Reader(std::string_view source, AdsSettingsLoad& out) : source_(source), out_(out) {}

    // Builds, for example, ads.json: field "fillRate": must be between 0 and 1. An empty field
    // name leaves the middle part out, for problems with the document as a whole.
    void Fail(std::string_view field, std::string_view problem) {
        std::string msg = source_;
        if (!field.empty()) msg += ": field \"" + std::string(field) + "\"";
        msg += ": ";
        msg += problem;
        out_.errors.push_back(std::move(msg));
    }

    /// A number in [min, max], or nullopt (reported) when it is not one.
    std::optional<double> Number(const json& v, const std::string& field, double min, double max,
                                 std::string_view what) {
        if (!v.is_number()) {
            Fail(field, "must be " + std::string(what));
            return std::nullopt;
        }
        const double d = v.get<double>();
        // NaN compares false with both limits, so the range tests alone would let it through. The
        // limits themselves are accepted.
        if (!std::isfinite(d) || d < min || d > max) {
            std::ostringstream range;
            range << "must be between " << min << " and " << max;
            if (max == std::numeric_limits<double>::max()) {
                range.str("");
                range << "must be at least " << min;
            }
            Fail(field, range.str());
            return std::nullopt;
        }
        return d;
    }

    std::optional<bool> Bool(const json& v, const std::string& field) {
        if (!v.is_boolean()) {
            Fail(field, "must be true or false");
            return std::nullopt;
        }
        return v.get<bool>();
    }

    // The pointer leads into the JSON value itself, so it is valid only while that document lives;
    // the callers copy the string at once.
    const std::string* String(const json& v, const std::string& field) {
        if (!v.is_string()) {
            Fail(field, "must be a string");
            return nullptr;
        }
        return v.get_ptr<const std::string*>();
    }

    bool Object(const json& v, const std::string& field, std::string_view what) {
        if (!v.is_object()) {
            Fail(field, "must be a JSON object of " + std::string(what));
            return false;
        }
        return true;
    }

private:
    std::string source_;
    AdsSettingsLoad& out_;
};

// Upper limits in seconds. The latency limit also bounds initDelay and the consent latency, and
// the duration limit also bounds closeButtonDelay.
constexpr double kMaxLatency = 60;
constexpr double kMaxDuration = 600;

// Writes over what `b` already holds: keys absent from the object keep their earlier values.
// `field` is the dotted path so far, so a message can name units.rewarded.fillRate in full.
void ReadBehaviour(Reader& r, const json& v, const std::string& field, AdUnitBehaviour& b) {
    if (!r.Object(v, field, "\"loadLatency\", \"fillRate\", \"revenue\" and \"duration\"")) return;
    for (const auto& [key, value] : v.items()) {
        const std::string f = field + "." + key;
        if (key == "loadLatency") {
            if (auto d = r.Number(value, f, 0, kMaxLatency, "a number of seconds")) b.loadLatency = static_cast<float>(*d);
        } else if (key == "fillRate") {
            if (auto d = r.Number(value, f, 0, 1, "a number from 0 to 1")) b.fillRate = static_cast<float>(*d);
        } else if (key == "revenue") {
            if (auto d = r.Number(value, f, 0, 1000, "a number of US dollars")) b.revenue = *d;
        } else if (key == "duration") {
            if (auto d = r.Number(value, f, 0.1, kMaxDuration, "a number of seconds")) b.duration = static_cast<float>(*d);
        } else {
            // A misspelt key is reported instead of being ignored, and the remaining keys are
            // still read.
            r.Fail(f, "unknown field (known: " + Choices({"loadLatency", "fillRate", "revenue", "duration"}) + ")");
        }
    }
}

void ReadConsent(Reader& r, const json& v, ConsentSettings& c) {
    if (!r.Object(v, "consent", "consent answers")) return;
    for (const auto& [key, value] : v.items()) {
        const std::string f = "consent." + key;
        if (key == "status") {
            if (const std::string* w = r.String(value, f)) {
                // The word is compared with ConsentStatusName for each status, so reading and
                // naming share one spelling. With no match the status stays as it was.
                bool found = false;
                for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                                        ConsentStatus::Obtained})
                    if (*w == ConsentStatusName(s)) c.status = s, found = true;
                if (!found)
                    r.Fail(f, "unknown status \"" + *w + "\" (use " +
                                  Choices({"unknown", "notRequired", "required", "obtained"}) + ")");
            }
        } else if (key == "formAvailable") {
            if (auto b = r.Bool(value, f)) c.formAvailable = *b;
        } else if (key == "latency") {
            if (auto d = r.Number(value, f, 0, kMaxLatency, "a number of seconds")) c.latency = static_cast<float>(*d);
        } else if (key == "dismissals") {
            // The type is tested before the range because Number would accept 2.5 and the cast
            // would then cut it to 2. Even 2.0 is refused, since JSON reading stores it as a
            // floating-point number.
            if (!value.is_number_integer()) r.Fail(f, "must be a whole number");
            else if (auto d = r.Number(value, f, 0, 1000, "a whole number")) c.dismissals = static_cast<int>(*d);
        } else if (key == "testDevice") {
            if (const std::string* w = r.String(value, f)) c.testDevice = *w;
        } else if (key == "updateError" || key == "loadError" || key == "showError") {
            if (const std::string* w = r.String(value, f))
                (key == "updateError" ? c.updateError : key == "loadError" ? c.loadError : c.showError) = *w;
        } else {
            r.Fail(f, "unknown field (known: " +
                          Choices({"status", "formAvailable", "latency", "dismissals", "testDevice", "updateError",
                                   "loadError", "showError"}) +
                          ")");
        }
    }
}

// `doc` must be an object: ParseAdsSettings checks this, and ApplyAdsOverride wraps its value in
// at least one key.
void ReadDocument(Reader& r, const json& doc, AdsSettings& s) {
    for (const auto& [key, v] : doc.items()) {
        if (key == "seed") {
            // The seed does not go through Number, because a double holds whole numbers exactly
            // only up to 2^53 and larger seeds would be changed. The parser stores non-negative
            // integers as unsigned, so the signed read is needed only to catch values such as -1.
            if (!v.is_number_integer() || (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < 0))
                r.Fail(key, "must be a whole number, 0 or more");
            else s.seed = v.get<std::uint64_t>();
        } else if (key == "initDelay") {
            if (auto d = r.Number(v, key, 0, kMaxLatency, "a number of seconds")) s.initDelay = static_cast<float>(*d);
        } else if (key == "loadLatency") {
            if (auto d = r.Number(v, key, 0, kMaxLatency, "a number of seconds")) s.loadLatency = static_cast<float>(*d);
        } else if (key == "fillRate") {
            if (auto d = r.Number(v, key, 0, 1, "a number from 0 to 1")) s.fillRate = static_cast<float>(*d);
        } else if (key == "closeButtonDelay") {
            if (auto d = r.Number(v, key, 0, kMaxDuration, "a number of seconds"))
                s.closeButtonDelay = static_cast<float>(*d);
        } else if (key == "closeEarly") {
            if (auto b = r.Bool(v, key)) s.closeEarly = *b;
        } else if (key == "displayFailRate") {
            if (auto d = r.Number(v, key, 0, 1, "a number from 0 to 1")) s.displayFailRate = static_cast<float>(*d);
        } else if (key == "networkName") {
            if (const std::string* w = r.String(v, key)) {
                if (w->empty()) r.Fail(key, "must not be empty");
                else s.networkName = *w;
            }
        } else if (key == "bannerRefresh") {
            if (auto d = r.Number(v, key, 0, 3600, "a number of seconds")) {
                // Number has already limited the value to 0..3600; this closes the gap between
                // "never" and the shortest period. 0 and 1 pass, 0.5 is reported.
                if (*d > 0 && *d < 1) r.Fail(key, "must be 0 (never) or between 1 and 3600 seconds");
                else s.bannerRefresh = static_cast<float>(*d);
            }
        } else if (key == "units") {
            if (!r.Object(v, key, "kind and behaviour")) continue;
            for (const auto& [kindKey, behaviour] : v.items()) {
                const auto kind = AdUnitKindFromKey(kindKey);
                if (!kind) {
                    r.Fail("units." + kindKey, "unknown kind of unit (known: " + KindChoices() + ")");
                    continue;
                }
                // Reads straight into the kind's entry, so {"rewarded": {"fillRate": 0}} changes
                // the fill rate and leaves the default revenue and duration in place.
                ReadBehaviour(r, behaviour, "units." + kindKey, s.units[static_cast<size_t>(*kind)]);
            }
        } else if (key == "adUnits") {
            if (!r.Object(v, key, "ad unit id and behaviour")) continue;
            for (const auto& [unitId, behaviour] : v.items()) {
                if (unitId.empty()) {
                    r.Fail("adUnits", "an ad unit id must not be empty");
                    continue;
                }
                // Starts from the existing entry so that sources add up: if the file gives an id a
                // fillRate and an override gives it a duration, both remain. A new id starts with
                // all fields unset and falls back to its kind.
                AdUnitBehaviour b = s.adUnits.count(unitId) ? s.adUnits[unitId] : AdUnitBehaviour{};
                ReadBehaviour(r, behaviour, "adUnits." + unitId, b);
                s.adUnits[unitId] = b;
            }
        } else if (key == "consent") {
            ReadConsent(r, v, s.consent);
        } else {
            r.Fail(key, "unknown field (known: " +
                            Choices({"seed", "initDelay", "loadLatency", "fillRate", "closeButtonDelay", "closeEarly",
                                     "displayFailRate", "networkName", "bannerRefresh", "units", "adUnits", "consent"}) +
                            ")");
        }
    }
}

// The map's std::less<> lets a string_view be looked up without building a string. The pointer is
// into the map, so it must not be kept after the entry is erased or the settings are gone.
const AdUnitBehaviour* UnitEntry(const AdsSettings& s, std::string_view unitId) {
    const auto it = s.adUnits.find(unitId);
    return it == s.adUnits.end() ? nullptr : &it->second;
}

template <class T, class Field>
T Pick(const AdsSettings& s, AdUnitKind kind, std::string_view unitId, Field field, T fallback) {
    // What counts is whether the field is set, not its value: an explicit fillRate of 0 wins over
    // a default of 1. Each field falls back by itself, so an ad unit entry with only a duration
    // still takes its kind's revenue.
    if (const AdUnitBehaviour* u = UnitEntry(s, unitId); u && (u->*field)) return *(u->*field);
    const AdUnitBehaviour& k = s.units[static_cast<size_t>(kind)];
    if (k.*field) return *(k.*field);
    return fallback;
}

}  // namespace

// These words are also the ones accepted for "status" in the consent block, so a change here
// changes what files may say and must be matched in the list of choices in ReadConsent.
const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "notRequired";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "unknown";
}

// Load latency and fill rate are left unset on purpose: a value here would come before the
// top-level "loadLatency" and "fillRate" in Pick and make them useless.
std::array<AdUnitBehaviour, AdUnitKindCount> AdsSettings::DefaultUnits() {
    std::array<AdUnitBehaviour, AdUnitKindCount> u{};
    auto set = [&](AdUnitKind k, double revenue, std::optional<float> duration) {
        u[static_cast<size_t>(k)].revenue = revenue;
        u[static_cast<size_t>(k)].duration = duration;
    };
    set(AdUnitKind::Banner, 0.001, std::nullopt);
    set(AdUnitKind::MRec, 0.001, std::nullopt);
    set(AdUnitKind::Interstitial, 0.01, 5.0f);
    set(AdUnitKind::Rewarded, 0.02, 15.0f);
    set(AdUnitKind::AppOpen, 0.005, 5.0f);
    set(AdUnitKind::DirectInterstitial, 0.01, 5.0f);
    set(AdUnitKind::DirectRewarded, 0.02, 15.0f);
    set(AdUnitKind::DirectRewardedInterstitial, 0.02, 15.0f);
    return u;
}

float AdsSettings::LoadLatency(AdUnitKind kind, std::string_view unitId) const {
    return Pick(*this, kind, unitId, &AdUnitBehaviour::loadLatency, loadLatency);
}
float AdsSettings::FillRate(AdUnitKind kind, std::string_view unitId) const {
    return Pick(*this, kind, unitId, &AdUnitBehaviour::fillRate, fillRate);
}
// The type of the fallback decides the type Pick returns, so it must be 0.0; with a plain 0 a
// revenue of 0.02 would be cut to 0.
double AdsSettings::Revenue(AdUnitKind kind, std::string_view unitId) const {
    return Pick(*this, kind, unitId, &AdUnitBehaviour::revenue, 0.0);
}
// Banner and MRec have no duration of their own by default, so they get the 5 seconds given here.
float AdsSettings::Duration(AdUnitKind kind, std::string_view unitId) const {
    return Pick(*this, kind, unitId, &AdUnitBehaviour::duration, 5.0f);
}

AdsSettingsLoad ParseAdsSettings(std::string_view text, std::string_view sourceName, AdsSettings base) {
    AdsSettingsLoad out;
    // The base is stored before anything can fail, so both early returns hand it back unchanged
    // along with the error.
    out.settings = std::move(base);
    Reader r(sourceName, out);
    json doc;
    try {
        // Empty text is not valid JSON, so an empty file is reported, while LoadAdsSettings
        // accepts a missing one.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        r.Fail("", std::string("not valid JSON (") + e.what() + ")");
        return out;
    }
    if (!doc.is_object()) {
        r.Fail("", "must hold a JSON object");
        return out;
    }
    ReadDocument(r, doc, out.settings);
    return out;
}

AdsSettingsLoad ApplyAdsOverride(std::string_view overrideText, AdsSettings settings) {
    const std::string source = "command line \"--ads " + std::string(overrideText) + "\"";
    const size_t eq = overrideText.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        AdsSettingsLoad out;
        out.settings = std::move(settings);
        out.errors.push_back(source + ": must be path=value (for example units.rewarded.fillRate=0)");
        return out;
    }
    const std::string_view path = overrideText.substr(0, eq);
    // Only the first '=' divides path and value, so networkName=A=B sets the name to A=B.
    const std::string valueText(overrideText.substr(eq + 1));
    // JSON is tried first, so a string field whose text looks like a number needs quotes:
    // networkName=5 is read as a number and reported, networkName="5" is accepted.
    json value = json::parse(valueText, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) value = valueText;  // bare words are strings: networkName=Test

    // Build {"a": {"b": value}} from "a.b" and read it like a file.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        parts.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Catches paths such as "units..fillRate" or a trailing dot before any setting is touched.
    for (const std::string& p : parts)
        if (p.empty()) {
            AdsSettingsLoad out;
            out.settings = std::move(settings);
            out.errors.push_back(source + ": the path has an empty part");
            return out;
        }
    json doc = std::move(value);
    // Wraps from the last part outwards. For units.rewarded.fillRate=0 the value 0 becomes
    // {"fillRate": 0}, then {"rewarded": {"fillRate": 0}}, then {"units": {"rewarded":
    // {"fillRate": 0}}}.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) doc = json{{*it, std::move(doc)}};

    AdsSettingsLoad out;
    out.settings = std::move(settings);
    Reader r(source, out);
    ReadDocument(r, doc, out.settings);
    return out;
}

AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& file, const std::vector<std::string>& overrides,
                                AdsSettings base) {
    AdsSettingsLoad out;
    out.settings = std::move(base);
    std::error_code ec;
    // With the error code this call does not throw; if the check itself fails it returns false and
    // the file counts as missing.
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // In this case out.settings still holds the base, so the overrides below apply to it.
        if (!in) out.errors.push_back(file.string() + ": cannot be read");
        else out = ParseAdsSettings(text.str(), file.string(), std::move(out.settings));
    }
    // Overrides build on each other and the last one wins: fillRate=0.5 followed by fillRate=0
    // ends at 0. A bad one adds its messages and does not stop those after it.
    for (const std::string& o : overrides) {
        AdsSettingsLoad step = ApplyAdsOverride(o, std::move(out.settings));
        out.settings = std::move(step.settings);
        for (std::string& e : step.errors) out.errors.push_back(std::move(e));
    }
    return out;
}
