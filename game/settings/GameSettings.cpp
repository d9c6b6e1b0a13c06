/*
 * Reads the settings JSON into plain structs and gathers every problem found as a message instead
 * of stopping at the first. LoadGameSettingsLogged calls LoadGameSettings, which reads the file
 * and hands its text to ParseGameSettings; that passes the two sections to ReadAds and ReadLinks.
 * Both work through one Reader, which checks presence, type and form, and writes a field only when
 * all three hold. The settings returned are therefore usable even with errors, with defaults in
 * the fields that failed.
 */
#include "game/settings/GameSettings.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;

// Carries the source name and the shared error list through the parse. `errors` is a reference to
// the caller's list, so a Reader must not outlive it.
struct Reader {
    std::string source;
    std::vector<std::string>& errors;

    void Error(std::string_view path, std::string_view problem) {
        errors.push_back(source + ": " + std::string(path) + ": " + std::string(problem));
    }

    static const char* TypeName(const json& v) {
        if (v.is_string()) return "a string";
        if (v.is_number()) return "a number";
        if (v.is_boolean()) return "a boolean";
        if (v.is_array()) return "an array";
        if (v.is_object()) return "an object";
        return "null";
    }

    // The object at `path`, or null (reported) when it is missing or not an object.
    const json* Object(const json& parent, std::string_view key, const std::string& path) {
        auto it = parent.find(key);
        if (it == parent.end()) {
            Error(path, "missing field");
            return nullptr;
        }
        if (!it->is_object()) {
            Error(path, std::string("expected an object, got ") + TypeName(*it));
            return nullptr;
        }
        // Points into the parsed document, so it is valid only while the root lives and is not
        // changed.
        return &*it;
    }

    // Checks one level only; nested objects need their own call. A misspelled required field is
    // reported twice, as unknown under its wrong name and as missing under the right one.
    void UnknownFields(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Error(path + "." + it.key(), "unknown field");
    }

    // A required string of the form `valid` checks; `form` describes it in the message.
    template <class Check>
    void String(const json& obj, std::string_view key, const std::string& path, std::string& out, Check valid,
                std::string_view form) {
        // Each failed check returns before the assignment at the end, so `out` keeps the default
        // it came with, such as the placeholder for "banner".
        const std::string at = path + "." + std::string(key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            Error(at, "missing field");
            return;
        }
        if (!it->is_string()) {
            Error(at, std::string("expected a string, got ") + TypeName(*it));
            return;
        }
        const std::string value = it->get<std::string>();
        if (!valid(value)) {
            // Account values are not echoed: the message names the form only.
            Error(at, "expected " + std::string(form));
            return;
        }
        out = value;
    }
};

// An empty text passes, so callers that need content must test the length themselves.
bool AllOf(std::string_view s, bool (*ok)(char)) { return std::all_of(s.begin(), s.end(), ok); }
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool UpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool KeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}
/// Printable ASCII other than the space: what an address or id may hold.
bool Printable(char c) { return c > ' ' && c < 127; }

}  // namespace

// Checks the form only; a well-formed key may still belong to no account.
bool IsMediationSdkKey(std::string_view key) { return key.size() == 86 && AllOf(key, KeyChar); }
bool IsMediationAdUnitId(std::string_view id) { return id.size() == 16 && AllOf(id, LowerHex); }
// The empty text is accepted because the device list may hold "" entries; ReadAds keeps them in
// the list.
bool IsConsentTestDeviceId(std::string_view id) { return id.empty() || (id.size() == 32 && AllOf(id, UpperHex)); }

bool IsWebAddress(std::string_view url) {
    size_t scheme = 0;
    if (url.substr(0, 8) == "https://") scheme = 8;
    else if (url.substr(0, 7) == "http://") scheme = 7;
    if (scheme == 0 || url.size() == scheme) return false;
    const char first = url[scheme];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
    // Bytes above 127 fail whether char is signed or not: as negative values they are below the
    // space, as positive ones they are above 126.
    return AllOf(url, Printable);
}

bool IsWebAddressWithoutQuery(std::string_view url) {
    return IsWebAddress(url) && url.find_first_of("?#") == std::string_view::npos;
}

bool IsLinkId(std::string_view id) { return !id.empty() && AllOf(id, Printable); }

namespace {

void ReadAds(Reader& r, const json& ads, AdAccountSettings& out) {
    r.UnknownFields(ads, "$.ads", {"mediation", "direct", "consentTestDevices"});

    // A missing section gives one error for the section, not one for each field in it, and the
    // other sections are still read.
    if (const json* m = r.Object(ads, "mediation", "$.ads.mediation")) {
        const std::string p = "$.ads.mediation";
        r.UnknownFields(*m, p, {"sdkKey", "interstitial", "rewarded", "banner", "mrec", "appOpen"});
        r.String(*m, "sdkKey", p, out.mediation.sdkKey, IsMediationSdkKey,
                 "86 letters, digits, '-' or '_'");
        const char* unitForm = "16 lower-case hexadecimal digits";
        r.String(*m, "interstitial", p, out.mediation.interstitial, IsMediationAdUnitId, unitForm);
        r.String(*m, "rewarded", p, out.mediation.rewarded, IsMediationAdUnitId, unitForm);
        r.String(*m, "appOpen", p, out.mediation.appOpen, IsMediationAdUnitId, unitForm);
        // The placeholder counts as valid, so an account without a banner unit loads with no
        // error.
        r.String(
            *m, "banner", p, out.mediation.banner,
            [](const std::string& v) { return v == kBannerPlaceholder || IsMediationAdUnitId(v); },
            "16 lower-case hexadecimal digits or \"ENTER_BANNER_AD_UNIT_ID_HERE\"");
        r.String(
            *m, "mrec", p, out.mediation.mrec,
            [](const std::string& v) { return v == kMRecPlaceholder || IsMediationAdUnitId(v); },
            "16 lower-case hexadecimal digits or \"ENTER_MREC_AD_UNIT_ID_HERE\"");
    }
    if (const json* d = r.Object(ads, "direct", "$.ads.direct")) {
        const std::string p = "$.ads.direct";
        r.UnknownFields(*d, p, {"interstitial", "rewarded", "rewardedInterstitial"});
        auto nonEmpty = [](const std::string& v) { return !v.empty(); };
        r.String(*d, "interstitial", p, out.direct.interstitial, nonEmpty, "a non-empty ad unit id");
        r.String(*d, "rewarded", p, out.direct.rewarded, nonEmpty, "a non-empty ad unit id");
        r.String(*d, "rewardedInterstitial", p, out.direct.rewardedInterstitial, nonEmpty, "a non-empty ad unit id");
    }
    // The one optional field: when it is absent the list stays empty and nothing is reported.
    if (auto it = ads.find("consentTestDevices"); it != ads.end()) {
        if (!it->is_array()) {
            r.Error("$.ads.consentTestDevices", std::string("expected an array, got ") + Reader::TypeName(*it));
        } else {
            // A bad entry is reported and skipped while the rest are kept, so positions in the
            // list can differ from those in the file; the message gives the file's index, counted
            // from 0.
            for (size_t i = 0; i < it->size(); ++i) {
                const json& v = (*it)[i];
                const std::string at = "$.ads.consentTestDevices[" + std::to_string(i) + "]";
                if (!v.is_string())
                    r.Error(at, std::string("expected a string, got ") + Reader::TypeName(v));
                else if (!IsConsentTestDeviceId(v.get<std::string>()))
                    r.Error(at, "expected \"\" or 32 upper-case hexadecimal digits");
                else
                    out.consentTestDevices.push_back(v.get<std::string>());
            }
        }
    }
}

void ReadLinks(Reader& r, const json& links, MenuLinks& out) {
    const std::string p = "$.links";
    r.UnknownFields(links, p, {"storeAppPage", "packageId", "storeDeveloperPage", "developerId", "privacyPolicy"});
    const char* page = "an http(s) address without a query or fragment (the game adds the query)";
    const char* id = "a non-empty id without spaces or control characters";
    r.String(links, "storeAppPage", p, out.storeAppPage, IsWebAddressWithoutQuery, page);
    r.String(links, "packageId", p, out.packageId, IsLinkId, id);
    r.String(links, "storeDeveloperPage", p, out.storeDeveloperPage, IsWebAddressWithoutQuery, page);
    r.String(links, "developerId", p, out.developerId, IsLinkId, id);
    // Unlike the two store pages, this address may carry a query or fragment.
    r.String(links, "privacyPolicy", p, out.privacyPolicy, IsWebAddress, "an http(s) address");
}

}  // namespace

GameSettingsLoad ParseGameSettings(std::string_view text, std::string_view sourceName) {
    GameSettingsLoad load;
    Reader r{std::string(sourceName), load.errors};
    json root;
    // nlohmann's parse throws on malformed text, including empty text. Catching it here turns that
    // into a single "$" error with all settings at their defaults.
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        r.Error("$", std::string("not valid JSON: ") + e.what());
        return load;
    }
    // Valid JSON need not be an object: a file holding just [1] parses but stops here with "got an
    // array".
    if (!root.is_object()) {
        r.Error("$", std::string("expected an object, got ") + Reader::TypeName(root));
        return load;
    }
    r.UnknownFields(root, "$", {"ads", "links"});
    if (const json* ads = r.Object(root, "ads", "$.ads")) ReadAds(r, *ads, load.settings.ads);
    if (const json* links = r.Object(root, "links", "$.links")) ReadLinks(r, *links, load.settings.links);
    return load;
}

GameSettingsLoad LoadGameSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        GameSettingsLoad load;
        // Gives the full path, to show where the file was looked for; errors found while parsing
        // carry only the file name.
        load.errors.push_back(file.string() + ": $: cannot be read");
        return load;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseGameSettings(text.str(), file.filename().string());
}

GameSettings LoadGameSettingsLogged(const std::filesystem::path& file) {
    GameSettingsLoad load = LoadGameSettings(file);
    for (const std::string& e : load.errors) Log::Error("Settings: " + e);
    // The move is needed to avoid a copy, since a member of a local is not moved implicitly on
    // return. The error list is dropped here, so a caller that must know whether loading succeeded
    // should use LoadGameSettings and ok().
    return std::move(load.settings);
}
