/*
 * Exercises the mediation service, where adverts are addressed by kind and unit id and events are
 * shared by all units of a kind. The fixture configures fixed timings and records interstitial,
 * rewarded and banner events in one list. The usual path is key, start-up, load and show;
 * full-screen adverts then run in the shared overlay, which holds one at a time and decides when
 * closing is allowed. Requests return at once and their events arrive on later frames, so tests
 * advance the world before they look at the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "sdk/ads/AdsServices.h"

namespace {

// The masking test expects the tail WXYZ and searches the log for the start k3y-ABC, so the key
// and those strings have to change together.
constexpr const char* kKey = "k3y-ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnop-0123456789WXYZ";
constexpr const char* kInter = "0123456789abcdef";
constexpr const char* kRewarded = "fedcba9876543210";
constexpr const char* kBanner = "00112233445566aa";

struct MediationFixture : ::testing::Test {
    World world;
    AdsServices& ads = world.Service<AdsServices>();
    MediationService& sdk = ads.mediation();
    std::vector<std::string> heard;

    // Start-up takes 0.5 s and a load 1 s. The close button appears after 2 s, while a rewarded
    // advert lasts 6 s and an interstitial 3 s, which leaves a span where closing is allowed but
    // the advert is not yet watched.
    MediationFixture() {
        AdsSettings s;
        s.initDelay = 0.5f;
        s.loadLatency = 1.0f;
        s.closeButtonDelay = 2.0f;
        s.units[static_cast<size_t>(AdUnitKind::Rewarded)].duration = 6.0f;
        s.units[static_cast<size_t>(AdUnitKind::Interstitial)].duration = 3.0f;
        ads.Configure(s);
        Record(sdk.interstitialEvents, "inter");
        Record(sdk.rewardedEvents, "rewarded");
        Record(sdk.bannerEvents, "banner");
    }

    // Each handler keeps its own copy of the name, since the parameter is gone by the time events
    // arrive. The same handlers serve the three kinds, so an unexpected reward for an interstitial
    // would show up in the list.
    void Record(MediationUnitEvents& e, std::string name) {
        e.loaded.Subscribe([this, name](const std::string&, const MediationAdInfo&) { heard.push_back(name + " loaded"); });
        e.loadFailed.Subscribe([this, name](const std::string&, const AdError& err) {
            heard.push_back(name + " load failed " + std::to_string(err.Code()));
        });
        e.displayFailed.Subscribe([this, name](const std::string&, const AdError& err, const MediationAdInfo&) {
            heard.push_back(name + " display failed " + std::to_string(err.Code()));
        });
        e.displayed.Subscribe([this, name](const std::string&, const MediationAdInfo&) { heard.push_back(name + " displayed"); });
        e.clicked.Subscribe([this, name](const std::string&, const MediationAdInfo&) { heard.push_back(name + " clicked"); });
        e.hidden.Subscribe([this, name](const std::string&, const MediationAdInfo&) { heard.push_back(name + " hidden"); });
        e.rewardReceived.Subscribe([this, name](const std::string&, const AdReward&, const MediationAdInfo&) {
            heard.push_back(name + " reward");
        });
        e.revenuePaid.Subscribe([this, name](const std::string&, const MediationAdInfo&) { heard.push_back(name + " paid"); });
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Start() {
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        ASSERT_TRUE(world.RunUntil([&] { return sdk.IsInitialized(); }, 120));
    }
    // Waits just past the 1 s latency, then clears the list so a test sees nothing but what
    // follows the load. Results of other loads that finish in that time are cleared too.
    void LoadReady(bool rewarded) {
        if (rewarded) sdk.LoadRewardedAd(kRewarded);
        else sdk.LoadInterstitial(kInter);
        world.RunFor(1.05);
        heard.clear();
    }
};

}  // namespace

TEST_F(MediationFixture, InitialisationCompletesAfterItsDelayFromTheLoopAndNeverLogsTheKey) {
    LogCapture log;
    int raised = 0;
    sdk.sdkInitialized.Subscribe([&] { ++raised; });
    sdk.SetSdkKey(kKey);
    sdk.InitializeSdk();
    sdk.InitializeSdk();  // a second call changes nothing
    EXPECT_EQ(raised, 0) << "never inside the call";
    // Stops at 0.45 s, before the 0.5 s delay, and then at 0.55 s, after it. The count of 1 there
    // also shows that the second InitializeSdk call raised nothing more.
    world.RunFor(0.45);
    EXPECT_EQ(raised, 0);
    world.RunFor(0.1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(log.Contains("Mediation SDK: starting with SDK key ****WXYZ"));
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("k3y-ABC"), std::string::npos) << line;
    // A key too short to hide reveals none of its characters, and an empty one is reported as
    // such.
    EXPECT_EQ(MaskedKey(""), "(empty)");
    EXPECT_EQ(MaskedKey("short"), "****");
}

// Start-up without a key is reported in the log; a load afterwards still answers with an event,
// code 1, on the next frame and not inside the call.
TEST_F(MediationFixture, WithoutAKeyStartUpFailsLoggedAndLoadsFailNotInitialised) {
    LogCapture log;
    sdk.InitializeSdk();
    world.RunFor(1);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mediation SDK: cannot start without an SDK key"));
    sdk.LoadInterstitial(kInter);
    EXPECT_TRUE(heard.empty());
    world.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"inter load failed 1"});
}

// Three requests count as one load: the second comes while the first is in flight, the third when
// an advert is already there.
TEST_F(MediationFixture, LoadTakesItsLatencyAndARepeatedRequestIsIgnored) {
    Start();
    sdk.LoadInterstitial(kInter);
    sdk.LoadInterstitial(kInter);
    EXPECT_FALSE(sdk.IsInterstitialReady(kInter));
    world.RunFor(0.95);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(sdk.IsInterstitialReady(kInter));
    world.RunFor(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"inter loaded"});
    EXPECT_TRUE(sdk.IsInterstitialReady(kInter));
    // The same id is asked for under another kind, so a lookup by id alone would wrongly find the
    // loaded interstitial.
    EXPECT_FALSE(sdk.IsRewardedAdReady(kInter)) << "units are kept per kind";
    sdk.LoadInterstitial(kInter);  // already loaded: nothing to do
    EXPECT_EQ(sdk.LoadCount(kInter), 1);
}

TEST_F(MediationFixture, DeliveriesRunWhileGameTimeIsFrozenAndAcrossASceneSwitch) {
    Start();
    // A scale of 0 stops scaled game time, so the load can finish only if its delay is measured in
    // unscaled time.
    world.time().SetTimeScale(0);
    sdk.LoadRewardedAd(kRewarded);
    // Requested while the load is in flight, to show that a pending delivery outlives the scene it
    // was started in.
    world.RequestSceneSwitch("next", [](World&) {});
    world.RunFor(1.1);
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded loaded"});
}

TEST_F(MediationFixture, FillRateIsDrawnFromTheSeededSourceSoRunsRepeat) {
    // Builds its own World each time, so two runs share no state and only the seed and the rate
    // can make them differ. Returns one character per request, 'F' for a fill and '-' for none.
    auto runOnce = [](uint64_t seed, float rate) {
        World w;
        AdsServices& a = w.Service<AdsServices>();
        AdsSettings s;
        s.seed = seed;
        // With no delays a result is due on the next frame, so one frame per request is enough.
        s.initDelay = 0;
        s.loadLatency = 0;
        s.fillRate = rate;
        a.Configure(s);
        std::string outcomes;
        a.mediation().interstitialEvents.loaded.Subscribe(
            [&](const std::string&, const MediationAdInfo&) { outcomes += 'F'; });
        a.mediation().interstitialEvents.loadFailed.Subscribe([&](const std::string&, const AdError& e) {
            EXPECT_EQ(e.code, AdErrorCode::NoFill);
            outcomes += '-';
        });
        a.mediation().SetSdkKey(kKey);
        a.mediation().InitializeSdk();
        w.RunFrames(2);
        for (int i = 0; i < 200; ++i) {
            a.mediation().LoadInterstitial(kInter);
            w.RunFrames(1);
            // Use a filled advert up so the next request loads again.
            if (a.mediation().IsInterstitialReady(kInter)) {
                a.mediation().ShowInterstitial(kInter);
                // Closing is left to the loop below, which retries Close each frame; it returns
                // false until the close button is enabled.
                a.overlay().SetAutoClose(false);
                w.RunFrames(1);
                while (!a.overlay().Close()) w.RunFrames(1);
            }
        }
        return outcomes;
    };
    const std::string a = runOnce(11, 0.5f);
    // One outcome for each of the 200 requests. A smaller number would mean a request was ignored
    // because the previous advert had not been used up.
    ASSERT_EQ(a.size(), 200u);
    const auto fills = std::count(a.begin(), a.end(), 'F');
    // About 100 fills are expected with a standard deviation near 7, so the band of 30 either side
    // is wide enough for ordinary seeds and still catches a rate that is not applied.
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
    EXPECT_EQ(runOnce(11, 0.5f), a) << "same seed, same fills";
    EXPECT_NE(runOnce(12, 0.5f), a);
    // A rate of 0 never fills, whatever the seed.
    EXPECT_EQ(runOnce(11, 0.0f), std::string(200, '-'));
}

// Ids that do not have the form of a unit id fail with code 2 even though the service is running.
TEST_F(MediationFixture, UnconfiguredUnitIdsNeverLoad) {
    Start();
    sdk.LoadInterstitial("ENTER_INTERSTITIAL_AD_UNIT_ID_HERE");
    sdk.CreateBanner("ENTER_BANNER_AD_UNIT_ID_HERE", AdViewPosition::TopCenter);
    world.RunFor(40);  // past a banner refresh: a malformed id is not asked for again
    EXPECT_EQ(heard, (std::vector<std::string>{"inter load failed 2", "banner load failed 2"}));
    // Still 1 after 40 seconds, so the failure did not schedule another request.
    EXPECT_EQ(sdk.LoadCount("ENTER_BANNER_AD_UNIT_ID_HERE"), 1);
}

TEST_F(MediationFixture, RewardedShowRunsDisplayedPaidRewardHiddenInOrder) {
    Start();
    LoadReady(true);
    // A second subscriber keeps the full info, as the recorded list holds names only.
    std::vector<MediationAdInfo> paid;
    sdk.rewardedEvents.revenuePaid.Subscribe([&](const std::string&, const MediationAdInfo& i) { paid.push_back(i); });

    sdk.ShowRewardedAd(kRewarded, "respawn");
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    EXPECT_FALSE(sdk.IsRewardedAdReady(kRewarded)) << "a shown advert is used up";
    AdOverlay& overlay = ads.overlay();
    // The overlay is up as soon as Show returns, while the "displayed" event waits for the next
    // frame.
    ASSERT_TRUE(overlay.showing());
    EXPECT_EQ(overlay.info().kind, AdUnitKind::Rewarded);
    EXPECT_EQ(overlay.info().adUnitId, kRewarded);
    EXPECT_FALSE(overlay.closeEnabled());
    EXPECT_FALSE(overlay.Close()) << "the close button is not enabled yet";

    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded paid"}));
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].adUnitIdentifier, kRewarded);
    EXPECT_EQ(paid[0].adFormat, "rewarded");
    EXPECT_EQ(paid[0].networkName, "Stand-in Network");
    // The placement given to Show travels with the payment.
    EXPECT_EQ(paid[0].placement, "respawn");
    // The fixture changes only the duration of this kind, so this is its default revenue.
    EXPECT_DOUBLE_EQ(paid[0].revenue, 0.02);

    world.RunFor(2.0);
    EXPECT_TRUE(overlay.closeEnabled());
    // One frame and 2 seconds have passed, leaving about 3.98 of the 6 seconds. The tolerance of
    // 0.02 is slightly more than one frame at 60 per second.
    EXPECT_NEAR(overlay.secondsLeft(), 6.0f - 2.0f - 1.0f / 60, 0.02);
    // Brings the total just past 6 seconds: the advert counts as watched, the reward is given and
    // the overlay closes by itself.
    world.RunFor(4.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded paid", "rewarded reward",
                                               "rewarded hidden"}));
    EXPECT_FALSE(overlay.showing());
}

TEST_F(MediationFixture, ClosingEarlyPaysNoRewardAndInterstitialsNeverDo) {
    Start();
    // Closed by hand as soon as the button allows.
    LoadReady(true);
    // Hands closing to the test; otherwise the overlay would decide by itself when to end.
    ads.overlay().SetAutoClose(false);
    sdk.ShowRewardedAd(kRewarded);
    // Reached at about 2 of the 6 seconds, so the advert is not watched to its end and no reward
    // may follow.
    ASSERT_TRUE(world.RunUntil([&] { return ads.overlay().closeEnabled(); }, 600));
    ads.overlay().Click();
    EXPECT_TRUE(ads.overlay().Close());
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded paid", "rewarded clicked",
                                               "rewarded hidden"}));

    // The headless viewer skips by itself with closeEarly.
    ads.overlay().SetAutoClose(true);
    ads.settings().closeEarly = true;
    LoadReady(true);
    sdk.ShowRewardedAd(kRewarded);
    // Just past the 2 s close button and far short of 6 s, so the overlay must have closed early
    // by itself.
    world.RunFor(2.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded paid", "rewarded hidden"}));

    // Without a front end the overlay waits as long as it takes.
    ads.settings().closeEarly = false;
    ads.overlay().SetAutoClose(false);
    LoadReady(false);
    sdk.ShowInterstitial(kInter);
    // More than three times the interstitial's 3 seconds: being watched to the end does not close
    // it while automatic closing is off.
    world.RunFor(10);
    EXPECT_TRUE(ads.overlay().showing());
    EXPECT_TRUE(ads.overlay().watched());
    EXPECT_TRUE(ads.overlay().Close());
    world.RunFrames(1);
    // Watched in full and still no reward, because the format does not grant one.
    EXPECT_EQ(heard, (std::vector<std::string>{"inter displayed", "inter paid", "inter hidden"}));
}

// Covers three separate refusals: code 4 when nothing is loaded, code 5 when another advert holds
// the screen, code 6 when the display itself fails.
TEST_F(MediationFixture, ShowWithoutAnAdvertOrOverAnotherFailsToDisplay) {
    Start();
    sdk.ShowInterstitial(kInter);
    EXPECT_FALSE(ads.overlay().showing());
    world.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"inter display failed 4"});

    // Started just before the rewarded load, so the wait in LoadReady covers both and clears both
    // "loaded" events.
    sdk.LoadInterstitial(kInter);
    LoadReady(true);
    sdk.ShowRewardedAd(kRewarded);
    sdk.ShowInterstitial(kInter);
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded paid", "inter display failed 5"}));
    EXPECT_TRUE(sdk.IsInterstitialReady(kInter)) << "an advert refused for a busy screen stays loaded";

    // Outlasts the 6 second rewarded advert and so frees the screen for the interstitial that was
    // kept.
    world.RunFor(7);
    heard.clear();
    // A rate of 1 makes the display fail for certain, using the advert that survived the busy
    // screen.
    ads.settings().displayFailRate = 1;
    sdk.ShowInterstitial(kInter);
    world.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"inter display failed 6"});
    EXPECT_FALSE(sdk.IsInterstitialReady(kInter)) << "an advert that failed on screen is used up";
}

TEST_F(MediationFixture, BannerPaysEachTimeItComesOnScreenAndOnRefreshWhileShown) {
    // Shortened on the live settings before the banner exists, so its first refresh already uses
    // 10 seconds.
    ads.settings().bannerRefresh = 10;
    Start();
    // Creating the banner also starts its load; no separate load call is made.
    sdk.CreateBanner(kBanner, AdViewPosition::TopCenter);
    sdk.SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(kBanner, AdViewColor{1, 1, 1, 0});
    world.RunFor(1.1);
    EXPECT_EQ(heard, std::vector<std::string>{"banner loaded"});
    const AdViewState* view = sdk.FindAdView(kBanner);
    // Stops the test here if the view is not found, as the lines below read through the pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->loaded);
    EXPECT_FALSE(view->visible) << "made hidden";
    EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");
    EXPECT_FLOAT_EQ(view->background.a, 0);

    sdk.ShowBanner(kBanner);
    sdk.ShowBanner(kBanner);  // already shown: no second impression
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "banner paid"}));
    sdk.ClickAdView(kBanner);
    // Hiding and showing within one frame still counts as coming on screen again, so a second
    // payment follows the click.
    sdk.HideBanner(kBanner);
    sdk.ShowBanner(kBanner);
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "banner paid", "banner clicked", "banner paid"}));
    heard.clear();
    // Counted from creation, the banner loads at about 1 s, refreshes at 11 s and has its new
    // advert at 12 s; this wait ends slightly after 12.1 s. A shorter wait would miss the reload,
    // and one past 22 s would meet the next refresh.
    world.RunFor(11);  // the refresh (10 s after the first load) reloads and pays while shown
    EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "banner paid"}));
    EXPECT_EQ(sdk.LoadCount(kBanner), 2);
}
