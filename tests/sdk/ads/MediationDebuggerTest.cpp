/*
 * Checks the mediation debugger's listing: one row per ad unit asked for, with its present state,
 * and one log line per row when the debugger is shown. A single test takes four units of different
 * kinds through loading, ready, shown and failed, and reads the rows at each stage. The rows can
 * be read without opening the debugger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "sdk/ads/AdsServices.h"

namespace {

constexpr const char* kKey = "k3y-ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnop-0123456789WXYZ";
constexpr const char* kInter = "0123456789abcdef";
constexpr const char* kRewarded = "fedcba9876543210";
constexpr const char* kAppOpen = "00000000000000e5";
constexpr const char* kBanner = "00112233445566aa";

// Joins format, id and state into the same text the debugger logs after its prefix, so both can be
// compared with the same strings.
std::vector<std::string> Rows(const MediationService& sdk) {
    std::vector<std::string> out;
    for (const MediationDebuggerRow& r : sdk.DebuggerRows())
        out.push_back(std::string(AdFormatText(r.kind)) + " " + r.adUnitId + ": " + r.state);
    return out;
}

}  // namespace

TEST(MediationDebuggerTest, ListsEveryUnitWithWhatItIsDoingAndLogsOneLineEach) {
    World world;
    AdsServices& ads = world.Service<AdsServices>();
    AdsSettings s;
    s.initDelay = 0.1f;
    s.loadLatency = 0.5f;
    // A fill rate of 0 makes the app-open load fail for certain, which gives the listing its "load
    // failed" row.
    s.units[static_cast<size_t>(AdUnitKind::AppOpen)].fillRate = 0;
    for (auto& unit : s.units) unit.duration = 1;
    ads.Configure(s);
    MediationService& sdk = ads.mediation();
    sdk.SetSdkKey(kKey);
    sdk.InitializeSdk();
    // Goes past the 0.1 s start-up delay so the loads below are accepted.
    world.RunFor(0.2);

    {
        // Scoped so this capture ends before the one that checks the full listing.
        LogCapture log;
        sdk.ShowMediationDebugger();
        EXPECT_TRUE(log.Contains("Mediation debugger: no ad units asked for yet"));
    }
    sdk.CloseMediationDebugger();
    EXPECT_FALSE(sdk.mediationDebuggerShown());

    // Rewarded is requested before interstitial, yet the rows list interstitial first: the order
    // of requests does not decide the order of rows.
    sdk.CreateBanner(kBanner, AdViewPosition::BottomCenter);
    sdk.LoadRewardedAd(kRewarded);
    sdk.LoadInterstitial(kInter);
    sdk.LoadAppOpenAd(kAppOpen);
    EXPECT_EQ(Rows(sdk), (std::vector<std::string>{"banner 00112233445566aa: loading",
                                                   "interstitial 0123456789abcdef: loading",
                                                   "rewarded fedcba9876543210: loading",
                                                   "app_open 00000000000000e5: loading"}));
    world.RunFor(0.6);
    // A loaded banner stays hidden until it is shown, so its row needs this call to read "shown".
    sdk.ShowBanner(kBanner);
    sdk.ShowInterstitial(kInter);
    EXPECT_EQ(Rows(sdk), (std::vector<std::string>{"banner 00112233445566aa: shown",
                                                   "interstitial 0123456789abcdef: showing",
                                                   "rewarded fedcba9876543210: ready",
                                                   "app_open 00000000000000e5: load failed"}));

    LogCapture log;
    sdk.ShowMediationDebugger();
    EXPECT_TRUE(sdk.mediationDebuggerShown());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Mediation debugger: banner 00112233445566aa: shown",
                                                     "Mediation debugger: interstitial 0123456789abcdef: showing",
                                                     "Mediation debugger: rewarded fedcba9876543210: ready",
                                                     "Mediation debugger: app_open 00000000000000e5: load failed"}));

    // Closed, the interstitial is used up until it is loaded again.
    ASSERT_TRUE(world.RunUntil([&] { return !ads.overlay().showing(); }, 600));
    // Row 1 is the interstitial. "showing" means it is on screen now, "shown" that it has been
    // used up.
    EXPECT_EQ(Rows(sdk)[1], "interstitial 0123456789abcdef: shown");
}
