#pragma once
// The game's own account values, read from content/settings.json: the ad
// mediation SDK key, the ad unit ids of both ad networks, the consent test
// devices, and the maker's outside links (store pages, privacy policy). They
// are account values, so they live in content, never in code. The caller passes the file's path (the scene builders know where the
// content folder is); runtime objects take the values through their
// ApplySettings and never parse.
//
// settings.json:
//   {
//     "ads": {
//       "mediation": {
//         "sdkKey": "<86 letters, digits, '-' or '_'>",
//         "interstitial": "<16 lower-case hex digits>", "rewarded": "...", "appOpen": "...",
//         "banner": "<16 hex digits, or ENTER_BANNER_AD_UNIT_ID_HERE>",
//         "mrec": "<16 hex digits, or ENTER_MREC_AD_UNIT_ID_HERE>"
//       },
//       "direct": { "interstitial": "<id>", "rewarded": "<id>", "rewardedInterstitial": "<id>" },
//       "consentTestDevices": ["", "<32 upper-case hex digits>", ...]
//     },
//     "links": {
//       "storeAppPage": "<http(s) address, no query>", "packageId": "<id>",
//       "storeDeveloperPage": "<http(s) address, no query>", "developerId": "<id>",
//       "privacyPolicy": "<http(s) address>"
//     }
//   }
// Ids are non-empty and hold no spaces or control characters; the game adds
// the store pages' queries itself, so those addresses carry none.
// Every field is required except "consentTestDevices" (default: none). A
// problem is reported as "file: JSON path: problem" and keeps that field at
// its default (empty: the unit shows nothing), so a bad file never stops the game.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/menus/MainMenuManager.h"

/// The placeholders of the two ad views that have no unit of their own yet.
inline constexpr const char* kBannerPlaceholder = "ENTER_BANNER_AD_UNIT_ID_HERE";
inline constexpr const char* kMRecPlaceholder = "ENTER_MREC_AD_UNIT_ID_HERE";

struct MediationAccountSettings {
    /// Never logged in the clear (MaskedKey).
    std::string sdkKey;
    std::string interstitial, rewarded, appOpen;
    std::string banner = kBannerPlaceholder;
    std::string mrec = kMRecPlaceholder;
};

struct DirectAccountSettings {
    std::string interstitial, rewarded, rewardedInterstitial;
};

struct AdAccountSettings {
    MediationAccountSettings mediation;
    DirectAccountSettings direct;
    /// Hashed ids of development devices the consent debug geography applies to.
    std::vector<std::string> consentTestDevices;
};

struct GameSettings {
    AdAccountSettings ads;
    /// Where the menu's rate, more-games and privacy buttons lead.
    MenuLinks links;
};

/// Settings with one message per problem ("settings.json: $.ads.mediation.sdkKey: ...").
struct GameSettingsLoad {
    GameSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Reads JSON text; `sourceName` names the file in messages.
GameSettingsLoad ParseGameSettings(std::string_view text, std::string_view sourceName);
/// Reads `file`; a missing or unreadable file is one error and gives the defaults.
GameSettingsLoad LoadGameSettings(const std::filesystem::path& file);
/// As LoadGameSettings, writing each problem to the engine log with the prefix "Settings: ".
GameSettings LoadGameSettingsLogged(const std::filesystem::path& file);

/// The forms the account values take.
bool IsMediationSdkKey(std::string_view key);
bool IsMediationAdUnitId(std::string_view id);
bool IsConsentTestDeviceId(std::string_view id);
/// An http:// or https:// address with a host and no spaces, control or non-ASCII characters.
bool IsWebAddress(std::string_view url);
/// A web address with no query or fragment, for the game to add its own query to.
bool IsWebAddressWithoutQuery(std::string_view url);
/// A store or developer id: non-empty, printable ASCII, no spaces.
bool IsLinkId(std::string_view id);
