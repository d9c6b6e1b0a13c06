/*
 * These tests run the direct ad adapter and the rewarded-interstitial handler over simulated ad
 * services, advancing the world's clock to load, show and close adverts. Closing an advert marks a
 * reward as due, and a later frame turns it into coins according to Data::AdType. Outcomes are
 * read from the coin total, the log and the analytics files. Fill chances and revenue have to be
 * set before the services start loading, so tests that change them do so before calling
 * StartDirect or StartAds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ads/AdMob.h"
#include "game/ads/AdMob_Qn.h"
#include "game/ads/AdMob_RewardedInderstitialHandler.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

struct AdMobTest : AdsFixture {
    /// The direct adapter alone, run until its first interstitial and video are loaded.
    void StartDirect() {
        direct = world.CreateGameObject("AdMob_Qn")->AddComponent<AdMob_Qn>();
        direct->ApplySettings(Account());
        // Initialisation takes 0.1 s and a load 0.2 s in the fixture's settings, so 0.5 s covers
        // both.
        world.RunFor(0.5);
    }
    /// Index of the first log line equal to `text`, or -1.
    int LineOf(const std::string& text) const {
        // The lines are kept in a local so that the search, the end check and the subtraction use
        // iterators of one container.
        const auto texts = log.Texts();
        const auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
    }
};

}  // namespace

TEST_F(AdMobTest, AnInterstitialStandingInForAVideoPaysOnceOnTheNextFrameAndAPlainOneAfterItPaysNothing) {
    ads.settings().closeEarly = true;  // closed early still pays
    StartDirect();
    ASSERT_TRUE(ads.direct().appPausedWhileAdShowing());
    Data::AdType = 1;
    // The fixture starts this flag at true; clearing it means that the true expected below can
    // come only from the show call.
    AdsManager::isInterstialAdPresent = false;

    ASSERT_TRUE(direct->ShowAdMobSimpleInterstitial(true));
    EXPECT_TRUE(AdsManager::isInterstialAdPresent);
    EXPECT_TRUE(Sent("Simple_Interstitial_Show"));
    EXPECT_TRUE(AdEventSent("show rewarded_video Admob Simple_Admob_inter_rewarded"));
    // Closed is delivered after Update: the reward waits for the next frame.
    ASSERT_TRUE(world.RunUntil([&] { return log.Contains("HandleInterstitialClosed event received"); }, 600));
    // At this point the reward is only marked as due and no coins have moved; the single step that
    // follows must both clear the mark and pay.
    EXPECT_TRUE(AdMob_Qn::rewardDue());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    world.Step();
    EXPECT_FALSE(AdMob_Qn::rewardDue());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    // LineOf returns the first match, so this pins the order of the two lines and that nothing is
    // logged between them.
    const int done = LineOf("True Rewarded_VideoInterstitial_Done");
    ASSERT_GE(done, 0);
    EXPECT_EQ(LineOf("Reward Received"), done + 1);
    // A further second of frames must not pay the same reward again.
    world.RunFor(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);

    // The closed interstitial asked for its successor; a plain one pays nothing.
    ASSERT_TRUE(direct->ShowAdMobSimpleInterstitial(false));
    EXPECT_TRUE(AdEventSent("show interstitial Admob Simple_Interstitial"));
    RunUntilClosed();
    world.RunFor(0.2);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_EQ(log.Count("Reward Received"), 1);
}

TEST_F(AdMobTest, ReadinessQueriesWhileLoadingRestartTheLoadEachTime) {
    StartDirect();
    world.RunFor(0.1);
    ASSERT_TRUE(direct->ShowAdMobSimpleInterstitial(false));
    RunUntilClosed();  // the close requested the next one, which is loading now
    const std::string unit = Account().direct.interstitial;
    // RunUntilClosed goes on for 0.1 s after the close while a load takes 0.2 s, so the successor
    // is still on its way here.
    ASSERT_FALSE(direct->currentInterstitial()->IsLoaded());
    const int loads = ads.direct().LoadCount(unit);
    const DirectInterstitialAd* before = direct->currentInterstitial();
    EXPECT_FALSE(direct->IsInterstitialReady());
    const DirectInterstitialAd* first = direct->currentInterstitial();
    EXPECT_FALSE(direct->IsInterstitialReady());
    // Two not-ready queries cost two new loads, and each one also replaces the current ad object.
    EXPECT_EQ(ads.direct().LoadCount(unit), loads + 2);
    EXPECT_NE(first, before);
    EXPECT_NE(direct->currentInterstitial(), first);
    // No query is made during this wait: each would restart the 0.2 s load, so asking every frame
    // could keep it from ever finishing.
    world.RunFor(0.5);
    EXPECT_TRUE(direct->IsInterstitialReady());
}

TEST_F(AdMobTest, ShowRewardedAdWithNothingLoadedShowsAndSendsNothingButStartsALoad) {
    // The fill chance is set before the adapter starts, so even its first load comes back empty.
    Fill(AdUnitKind::DirectRewarded, 0);
    StartDirect();
    const std::string unit = Account().direct.rewarded;
    const int loads = ads.direct().LoadCount(unit);
    direct->ShowRewardedAd();
    // The count is read before any frame runs, which shows that the load is requested inside the
    // call itself.
    EXPECT_EQ(ads.direct().LoadCount(unit), loads + 1);
    world.RunFor(0.5);
    EXPECT_FALSE(ads.overlay().showing());
    EXPECT_FALSE(Sent("Rewarded_Admob_Show"));
    EXPECT_FALSE(direct->IsRewardedAvalivel());
}

TEST_F(AdMobTest, ADirectVideoThroughTheManagerPaysOnTheNextFrameAndReportsItsRevenue) {
    // With no mediation video to be had, the manager falls through to the direct adapter.
    Fill(AdUnitKind::Rewarded, 0);
    ads.settings().units[static_cast<size_t>(AdUnitKind::DirectRewarded)].revenue = 0.0123;
    StartAds();
    Data::AdType = 1;
    RewardedAdsController::Instance->ShowRewardedAd();
    ASSERT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::DirectRewarded);
    RunUntilClosed();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_TRUE(Sent("Rewarded_Admob_Show"));
    EXPECT_TRUE(Sent("Rewarded_VideoInterstitial_Done"));
    EXPECT_TRUE(AdEventSent("reward_received rewarded_video Admob AdMob_Qn"));
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received"));

    // The flags are checked after the loops because a loop that finds no matching record would
    // otherwise pass without testing anything.
    bool impression = false;
    for (const auto& r : FileRecords(analytics.analytics()))
        if (r["kind"] == "event" && r["name"] == "ad_impression") {
            const auto& p = r["params"];
            // Comparing the dumped text checks the exact set of keys and their values; nlohmann
            // objects sort their keys, so the order written here does not matter.
            EXPECT_EQ(p.dump(), nlohmann::json::parse(R"({"ad_platform":"admob","ad_source":"admob",
                "ad_unit_name":"direct/rewarded","ad_format":"AdMob_Qn","value":0.0123,"currency":"USD"})").dump());
            impression = true;
        }
    EXPECT_TRUE(impression);
    bool revenue = false;
    for (const auto& r : FileRecords(analytics.attribution()))
        if (r["kind"] == "ad_revenue" && r["source"] == "admob_sdk") {
            EXPECT_NEAR(r["revenue"].get<double>(), 0.0123, 1e-6);
            revenue = true;
        }
    EXPECT_TRUE(revenue);
}

TEST_F(AdMobTest, RewardedInterstitialHandlerRequestsAfterItsWaitPaysAndRequestsAgain) {
    StartDirect();  // the adapter initialises the network
    GameObject* obj = world.CreateGameObject("RewardedInterstitial");
    auto* handler = obj->AddComponent<AdMob_RewardedInderstitialHandler>();
    handler->ApplySettings(Account());
    obj->AddComponent<AdMob>();
    world.Step();
    EXPECT_FALSE(log.Contains("add requested!"));  // waits its 0.025 s first
    world.RunFor(0.1);
    EXPECT_TRUE(log.Contains("add requested!"));
    // Only about 0.1 s has passed and a load needs 0.2 s, so the handler has nothing to play and
    // must return false.
    EXPECT_FALSE(handler->playRewardedVideo());  // not loaded yet: asks again
    world.RunFor(0.6);
    ASSERT_TRUE(handler->loaded());

    Data::AdType = 1;
    AdsManager::isInterstialAdPresent = false;
    EXPECT_TRUE(handler->playRewardedVideo());
    EXPECT_TRUE(AdsManager::isInterstialAdPresent);
    RunUntilClosed();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    // Counting the line guards against a double payout, which a plain Contains check would miss.
    EXPECT_EQ(log.Count("Reward Received"), 1);
    EXPECT_TRUE(log.Contains("Rewarded interstitial ad has presented."));
    EXPECT_TRUE(log.Contains("Rewarded interstitial ad has dismissed presentation."));
    world.RunFor(0.5);
    EXPECT_TRUE(handler->loaded());  // the reward asked for the next one
}
