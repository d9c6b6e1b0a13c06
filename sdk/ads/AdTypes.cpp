/*
 * Looks up the settings key and format text of each ad unit kind in one table, sorts kinds by
 * screen use and reward, and masks keys for logs.
 */
#include "sdk/ads/AdTypes.h"

#include <array>

namespace {

struct KindNames {
    AdUnitKind kind;
    const char* key;
    const char* format;
};
// Rows are indexed by the enum's value, so they must stay in the enum's order; a new kind needs
// its row at the same position.
constexpr std::array<KindNames, AdUnitKindCount> kKinds{{
    {AdUnitKind::Banner, "banner", "banner"},
    {AdUnitKind::MRec, "mrec", "mrec"},
    {AdUnitKind::Interstitial, "interstitial", "interstitial"},
    {AdUnitKind::Rewarded, "rewarded", "rewarded"},
    {AdUnitKind::AppOpen, "appOpen", "app_open"},
    {AdUnitKind::DirectInterstitial, "directInterstitial", "interstitial"},
    {AdUnitKind::DirectRewarded, "directRewarded", "rewarded"},
    {AdUnitKind::DirectRewardedInterstitial, "directRewardedInterstitial", "rewarded_interstitial"},
}};

}  // namespace

const char* AdUnitKindKey(AdUnitKind kind) { return kKinds[static_cast<size_t>(kind)].key; }

std::optional<AdUnitKind> AdUnitKindFromKey(std::string_view key) {
    for (const KindNames& k : kKinds)
        if (key == k.key) return k.kind;
    return std::nullopt;
}

bool IsFullScreen(AdUnitKind kind) { return kind != AdUnitKind::Banner && kind != AdUnitKind::MRec; }

bool IsRewarding(AdUnitKind kind) {
    return kind == AdUnitKind::Rewarded || kind == AdUnitKind::DirectRewarded ||
           kind == AdUnitKind::DirectRewardedInterstitial;
}

// Several kinds share a format text, so it cannot be turned back into a kind as the settings key
// can.
const char* AdFormatText(AdUnitKind kind) { return kKinds[static_cast<size_t>(kind)].format; }

std::string MaskedKey(std::string_view key) {
    if (key.empty()) return "(empty)";
    // Short keys show nothing at all: four characters of a six-character key would be most of it.
    if (key.size() <= 8) return "****";
    // A ten-character key such as "abcdefghij" becomes "****ghij"; the fixed four stars do not
    // give away its length.
    return "****" + std::string(key.substr(key.size() - 4));
}
