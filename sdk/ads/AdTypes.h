#pragma once
// Plain types the stand-in ad services hand to the game: which kind of ad
// unit, what went wrong, what an impression paid. Shared by the mediation
// service, the direct ad network and the overlay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Every kind of ad unit the two ad layers serve; settings are kept per kind.
enum class AdUnitKind {
    Banner,                      ///< mediation banner (an ad view)
    MRec,                        ///< mediation medium rectangle (an ad view)
    Interstitial,                ///< mediation full-screen interstitial
    Rewarded,                    ///< mediation full-screen rewarded video
    AppOpen,                     ///< mediation full-screen app-open advert
    DirectInterstitial,          ///< direct network interstitial
    DirectRewarded,              ///< direct network rewarded video
    DirectRewardedInterstitial,  ///< direct network rewarded interstitial
};
inline constexpr int AdUnitKindCount = 8;

/// The settings key of a kind: "banner", "mrec", "interstitial", "rewarded", "appOpen",
/// "directInterstitial", "directRewarded", "directRewardedInterstitial".
const char* AdUnitKindKey(AdUnitKind kind);
/// The kind named by a settings key; nullopt for an unknown key.
std::optional<AdUnitKind> AdUnitKindFromKey(std::string_view key);
/// True for the kinds that take the whole screen (everything but banner and MREC).
bool IsFullScreen(AdUnitKind kind);
/// True for the kinds that pay a reward when watched to the end.
bool IsRewarding(AdUnitKind kind);
/// The format text an impression record carries: "banner", "mrec", "interstitial",
/// "rewarded", "app_open", "rewarded_interstitial" (direct kinds give their format too).
const char* AdFormatText(AdUnitKind kind);

/// Why a load or a show did not happen. The numbers are stable: logs print them.
enum class AdErrorCode : int {
    None = 0,
    NotInitialized = 1,  ///< the SDK has not finished initialising
    InvalidUnit = 2,     ///< the ad unit id is empty or not of the unit's form
    NoFill = 3,          ///< the network had no advert for this request
    NotReady = 4,        ///< show asked with no loaded advert
    AlreadyShowing = 5,  ///< another full-screen advert is on screen
    DisplayFailed = 6,   ///< the advert could not be put on screen
    AlreadyUsed = 7,     ///< this advert object was shown before (one show per load)
};

struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;
    /// The code as the integer logs print.
    int Code() const { return static_cast<int>(code); }
};

/// The impression record the mediation service gives with each notification
/// of a unit (revenue is set on revenue-paid notifications, else 0).
struct MediationAdInfo {
    std::string adUnitIdentifier;
    /// AdFormatText of the unit's kind.
    std::string adFormat;
    /// The network that served the advert (settings "networkName").
    std::string networkName;
    /// The placement given to Show, empty when none.
    std::string placement;
    /// Paid for this impression, in US dollars (>= 0).
    double revenue = 0;
};

/// A paid event of the direct ad network: an integer count of micro-units
/// (1,000,000 per currency unit).
struct PaidImpression {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

/// What a watched rewarded advert grants (the game ignores both).
struct AdReward {
    std::string label = "reward";
    double amount = 1;
};

/// A key as it may appear in a log: "****" and its last four characters
/// (the whole key is never logged); "(empty)" for an empty key.
std::string MaskedKey(std::string_view key);
