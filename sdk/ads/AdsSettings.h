#pragma once
// How the stand-in ad services behave in this run: start-up delay, load
// latency and fill rate per kind of unit, revenue per impression, how long a
// full-screen advert runs and whether the headless viewer skips it, and what
// the consent service reports. Read from ads.json in the data folder, with
// command-line overrides on top ("--ads units.rewarded.fillRate=0"); tests
// build one in code. The defaults are a healthy service that always fills.
//
// ads.json, every field optional:
//   {
//     "seed": 1,                     whole number >= 0: the ad services' own random source
//     "initDelay": 0.5,              s (0..60) until either SDK reports initialised
//     "loadLatency": 1.0,            s (0..60), default of every kind
//     "fillRate": 1.0,               0..1, default of every kind
//     "closeButtonDelay": 2.0,       s (0..600) before a full-screen advert can be closed
//     "closeEarly": false,           headless viewer closes as soon as it can (a skipped video)
//     "displayFailRate": 0.0,        0..1: chance a show fails to display
//     "networkName": "Stand-in Network",
//     "bannerRefresh": 30,           s (0 = never, else 1..3600) between ad view reloads
//     "units": { "<kind>": { "loadLatency": s, "fillRate": 0..1, "revenue": USD >= 0, "duration": s } },
//     "adUnits": { "<ad unit id>": { same fields as a kind } },
//     "consent": { "status": "unknown"|"notRequired"|"required"|"obtained", "formAvailable": true,
//                  "latency": s, "dismissals": n >= 0, "testDevice": "<hashed id>",
//                  "updateError": "...", "loadError": "...", "showError": "..." }
//   }
// <kind> is an AdUnitKindKey ("banner", "rewarded", "directInterstitial", ...).

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/AdTypes.h"

/// How one kind of unit (or one ad unit id) behaves. Unset fields of an ad
/// unit id fall back to its kind.
struct AdUnitBehaviour {
    /// Real seconds from a load request to its loaded / load-failed notification (0..60).
    std::optional<float> loadLatency;
    /// Chance that a load fills (0..1).
    std::optional<float> fillRate;
    /// Paid per impression, in US dollars (>= 0).
    std::optional<double> revenue;
    /// Real seconds a full-screen advert runs before it counts as watched (0.1..600).
    std::optional<float> duration;
};

/// The consent service's answers.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
/// "unknown", "notRequired", "required", "obtained".
const char* ConsentStatusName(ConsentStatus status);

struct ConsentSettings {
    /// What an information update reports for this player's region.
    ConsentStatus status = ConsentStatus::NotRequired;
    /// Whether a consent form is available once the information is updated.
    bool formAvailable = true;
    /// Real seconds each consent call takes before its completion runs (0..60).
    float latency = 0.3f;
    /// How many times the headless player dismisses a shown form before answering it (>= 0).
    int dismissals = 0;
    /// This device's hashed id; debug geography applies only when it is listed. Empty: none.
    std::string testDevice;
    /// Non-empty: the information update / form load / form show fails with this message.
    std::string updateError, loadError, showError;
};

struct AdsSettings {
    /// Seed of the ad services' own random source (fill and display-failure draws).
    std::uint64_t seed = 1;
    /// Real seconds until either SDK reports its initialisation complete (0..60).
    float initDelay = 0.5f;
    /// Defaults of every kind (0..60 s, 0..1).
    float loadLatency = 1.0f;
    float fillRate = 1.0f;
    /// Real seconds before the close button of a full-screen advert is enabled (0..600).
    float closeButtonDelay = 2.0f;
    /// The headless viewer closes a full-screen advert as soon as its close button is enabled,
    /// so a rewarded advert shorter to skip than to watch pays no reward.
    bool closeEarly = false;
    /// Chance that a show fails to display (0..1).
    float displayFailRate = 0;
    /// The network name impression records carry.
    std::string networkName = "Stand-in Network";
    /// Real seconds between reloads of a shown banner / MREC (0 = never); each reload pays an impression.
    float bannerRefresh = 30;
    /// Per kind, indexed by AdUnitKind; DefaultUnits() gives revenue and duration of each.
    std::array<AdUnitBehaviour, AdUnitKindCount> units = DefaultUnits();
    /// Per ad unit id, over its kind.
    std::map<std::string, AdUnitBehaviour, std::less<>> adUnits;
    ConsentSettings consent;

    /// The per-kind defaults: revenue (interstitial 0.01, rewarded 0.02, banner/MREC 0.001,
    /// app-open 0.005, direct kinds likewise) and duration (interstitial 5 s, rewarded 15 s,
    /// app-open 5 s, rewarded interstitial 15 s).
    static std::array<AdUnitBehaviour, AdUnitKindCount> DefaultUnits();

    /// What applies to `unitId` of `kind`: its ad unit entry, else its kind, else the defaults.
    float LoadLatency(AdUnitKind kind, std::string_view unitId) const;
    float FillRate(AdUnitKind kind, std::string_view unitId) const;
    double Revenue(AdUnitKind kind, std::string_view unitId) const;
    float Duration(AdUnitKind kind, std::string_view unitId) const;
};

/// Settings read from a file and overrides, with one message per bad field
/// (naming the source, the field and the problem); a bad field keeps its value.
struct AdsSettingsLoad {
    AdsSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Reads settings from JSON text over `base`; `sourceName` names the source in messages.
AdsSettingsLoad ParseAdsSettings(std::string_view text, std::string_view sourceName, AdsSettings base = {});
/// Reads `file` (a missing file gives `base` without errors), then applies each
/// override "path=value" in order: path is dotted ("units.rewarded.fillRate"),
/// value is JSON ("0.5", "true", "\"text\"") or else taken as a string.
AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& file, const std::vector<std::string>& overrides = {},
                                AdsSettings base = {});
/// Applies one override "path=value" to `settings`; messages name it as
/// command line "--ads path=value".
AdsSettingsLoad ApplyAdsOverride(std::string_view overrideText, AdsSettings settings);
