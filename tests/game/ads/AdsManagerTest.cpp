/*
 * AdsManager is tested as the chooser between the mediation service and the direct adapter, for
 * interstitials, rewarded videos, banners and app-open adverts. A typical test sets fill chances,
 * calls StartAds so the first loads settle, makes a request and runs frames until the overlay
 * closes. It then checks coins, flags, log lines and the recorded events. Static state such as
 * isInterstialAdPresent and Data::AdType links one advert to the next, so the order of requests
 * and closes matters in many of these tests.
 */
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using AdsManagerTest = AdsFixture;

// Start-up requests are included in this count, so callers compare it before and after an action
// instead of expecting an absolute number.
int MediationLoads(AdsFixture& f, const std::string& unit) { return f.ads.mediation().LoadCount(unit); }

}  // namespace

TEST_F(AdsManagerTest, RewardedVideoIgnoresRemoveAdsAndPaysTheCodeStoredAfterTheRequest) {
    PlayerPrefs::SetInt("RemoveAds", 1);
    StartAds();
    ASSERT_TRUE(manager->IsRewardedLoaded);
    AdsManager::isInterstialAdPresent = false;

    // Data::AdType is still 0 at this call. The 1000 coins below therefore show that the code is
    // read when the reward is handed out, not when the video is requested.
    RewardedAdsController::Instance->ShowRewardedAd();
    Data::AdType = 1;  // stored after asking, as the respawn button does
    EXPECT_TRUE(ads.overlay().showing());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);  // never inside the call
    RunUntilClosed();

    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_TRUE(AdsManager::isInterstialAdPresent);
    EXPECT_TRUE(Sent("Max_Rewarded_Show"));
    EXPECT_TRUE(AdEventSent("show rewarded_video Max Max_Rewarded"));
    EXPECT_TRUE(log.Contains("Rewarded ad received reward"));
    // The video's revenue reaches both the analytics and the attribution service.
    bool impression = false;
    for (const auto& r : FileRecords(analytics.analytics()))
        if (r["kind"] == "event" && r["name"] == "ad_impression") impression = true;
    EXPECT_TRUE(impression);
    bool revenue = false;
    for (const auto& r : FileRecords(analytics.attribution()))
        if (r["kind"] == "ad_revenue" && r["source"] == "applovin_max_sdk") revenue = true;
    EXPECT_TRUE(revenue);
}

TEST_F(AdsManagerTest, TheFirstTwentyGameSecondsAskTheDirectNetworkButShowMediationFirst) {
    // The direct network gets no fill while mediation does, which separates the readiness check
    // from what ShowAd really uses.
    Fill(AdUnitKind::DirectInterstitial, 0);
    StartAds();
    ASSERT_TRUE(ads.mediation().IsInterstitialReady(Account().mediation.interstitial));

    // This is false although mediation holds a loaded advert, because early in the game the check
    // looks at the direct network.
    EXPECT_FALSE(manager->CheckInterstitialAdReady());
    EXPECT_TRUE(log.Contains("RB >> Time is < 20 Admob not Loaded"));

    // Mediation had one all along, so ShowAd uses it; it freezes the game for its overlay
    // and leaves the time scale at 1 even when the game was paused before.
    world.time().SetTimeScale(0);
    manager->ShowAd();
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // The advert appears while the time scale is 0, so the short wait before it cannot be measured
    // in scaled game time.
    world.RunFor(0.5);
    EXPECT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::Interstitial);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(Sent("Max_Interstitial_Show"));
    EXPECT_TRUE(AdEventSent("show interstitial Max Max_Interstitial"));
    RunUntilClosed();

    // Game time frozen at scale 0 does not count toward the 20 s.
    world.time().SetTimeScale(0);
    // RunFor still advances frames at scale 0, yet these 25 s must leave TimeDuration below the
    // limit.
    world.RunFor(25);
    EXPECT_LT(manager->TimeDuration, 20.0f);
    world.time().SetTimeScale(1);
    // These 20 s add to the game time counted during start-up, which carries the total past the
    // limit.
    world.RunFor(20);
    EXPECT_TRUE(manager->CheckInterstitialAdReady());
    EXPECT_TRUE(log.Contains("RB >> Time is > 20 Max Loaded"));
}

TEST_F(AdsManagerTest, ShowIntWithNothingReadyShowsThePanelForFourSecondsThenRecordsTheMiss) {
    for (const bool removeAds : {false, true}) {
        SCOPED_TRACE(removeAds ? "RemoveAds 1" : "RemoveAds 0");
        // A fresh store for each pass keeps the RemoveAds value of one pass from reaching the
        // next, while the manager and the world are shared by both.
        ScopedPrefStore store;
        PlayerPrefs::SetInt("RemoveAds", removeAds ? 1 : 0);
        FillNothing();
        if (!manager) StartAds();
        GameObject* panel = world.CreateGameObject("Loading");
        panel->SetActive(false);
        manager->Loading = panel;
        int speed = 0;
        manager->progress = [&](int s) { speed = s; };
        // This counts every plain event, not just misses; any growth after the call therefore
        // means that something new was recorded.
        const size_t missesBefore = EventNames().size();

        manager->ShowInt(true, false, false);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(speed, 20);
        EXPECT_FALSE(manager->isIAdLoaded);
        // 3.9 s and then 0.2 s more straddle the four-second mark, so the miss must appear neither
        // early nor late.
        world.RunFor(3.9);
        EXPECT_EQ(EventNames().size(), missesBefore);
        world.RunFor(0.2);
        const auto names = EventNames();
        const bool missed = names.size() > missesBefore && names.back() == "No_Interstitial_Avaliable_Internet";
        // RemoveAds silences the miss record but not the loading panel, which was already checked
        // for both passes.
        EXPECT_EQ(missed, !removeAds);
        EXPECT_FALSE(ads.overlay().showing());
        // The next pass makes its own panel, so the manager lets go of this one first.
        manager->Loading = nullptr;
    }
    EXPECT_TRUE(AdEventSent("failed_show interstitial Admob Interstitial_Failed"));
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterTwoFourAndEightSecondsAndASuccessResetsTheDelay) {
    Fill(AdUnitKind::Interstitial, 0);
    StartAds();
    const std::string unit = Account().mediation.interstitial;
    // First load asked at initialisation (t = 0.1 s), failed 0.2 s later.
    ASSERT_EQ(manager->interstitialRetryAttempt, 1);
    EXPECT_TRUE(log.Contains(unit + "InterstitialAdUnitId"));
    EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: 3"));
    // Each load fails 0.2 s after it is asked; the next comes 2, 4, then 8 s after that failure.
    double lastLoad = 0.1;
    for (const float delay : {2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(delay);
        const int loads = MediationLoads(*this, unit);
        // The run stops as soon as a new request is counted, so the clock read next is the moment
        // of that request to within a frame. The requests fall near 2.3, 6.5 and 14.7 s.
        ASSERT_TRUE(world.RunUntil([&] { return MediationLoads(*this, unit) > loads; }, 2000));
        const double now = world.time().time();
        EXPECT_NEAR(now - lastLoad, 0.2 + delay, 0.05);
        lastLoad = now;
    }
    world.RunFor(0.3);
    ASSERT_EQ(manager->interstitialRetryAttempt, 4);  // the fourth load is failing now
    // The fourth failure falls near 14.9 s and its retry waits 16 s, until about 30.9 s. Restoring
    // the fill now lets that retry succeed at about 31.1 s, inside the 16.5 s run that follows.
    Fill(AdUnitKind::Interstitial, 1);
    world.RunFor(16.5);
    EXPECT_EQ(manager->interstitialRetryAttempt, 0);
    EXPECT_TRUE(log.Contains("Interstitial loaded"));
}

TEST(AdsManagerRetry, DelayDoublesFromTwoSecondsAndStopsAtSixtyFour) {
    // Attempt 5 gives 32 and attempt 6 gives 64, where the cap begins. The very large attempts
    // check that the cap holds even where an unbounded power of two would overflow.
    const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {130, 64}, {1 << 30, 64}};
    for (const auto& [attempt, delay] : cases) EXPECT_EQ(AdsManager::RetryDelay(attempt), delay) << attempt;
}

TEST_F(AdsManagerTest, RewardedRequestFallsBackToAMediationInterstitialThatPaysWhenClosedEarly) {
    // Both video sources are empty, which leaves an interstitial as the only way to serve the
    // request.
    Fill(AdUnitKind::Rewarded, 0);
    Fill(AdUnitKind::DirectRewarded, 0);
    ads.settings().closeEarly = true;
    StartAds();
    int closed = 0;
    // The event is static and the listener captures a local by reference, so it has to be
    // unsubscribed before this test ends.
    const int id = AdsManager::OnMaxInterstitialClosed.Subscribe([&] { ++closed; });

    Data::AdType = 1;
    RewardedAdsController::Instance->ShowRewardedAd();
    // The flag marks the interstitial as owing a reward; it is set by the request and must be
    // cleared once the close has paid.
    EXPECT_TRUE(manager->RewardedGiven);
    ASSERT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::Interstitial);
    RunUntilClosed();
    AdsManager::OnMaxInterstitialClosed.Unsubscribe(id);

    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->RewardedGiven);
    EXPECT_TRUE(Sent("Rewarded_Max_Interstitial_Show"));
    EXPECT_TRUE(AdEventSent("show rewarded_video Max Max_Rewarded_Interstitial"));
    EXPECT_TRUE(log.Contains("Interstitial dismissed"));
}

TEST_F(AdsManagerTest, RewardedRequestWithNothingAnywhereShowsTheToastAndGrantsNothing) {
    FillNothing();
    StartAds();
    // Replacing the reachability check makes the manager see no network, which leads to the
    // no-internet event name expected below.
    manager->networkReachable = [] { return false; };
    Data::AdType = 1;
    RewardedAdsController::Instance->ShowRewardedAd();
    world.RunFor(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    ASSERT_FALSE(ads.toast().History().empty());
    EXPECT_EQ(ads.toast().History().back(), "No Video Available, Try Again Later");
    EXPECT_TRUE(Sent("No_Rewarded_Avaliable_No_Internet"));
    EXPECT_TRUE(AdEventSent("failed_show rewarded_video Admob Rewarded_Failed"));
}

TEST_F(AdsManagerTest, BannerAndMRecHiddenForAnAppOpenAdvertComeBackWhenItCloses) {
    StartAds();
    const AdAccountSettings account = Account();
    auto visible = [&](const std::string& unit) {
        // A unit without a view gives null here and is treated as not visible.
        const AdViewState* view = ads.mediation().FindAdView(unit);
        return view && view->visible;
    };
    manager->ShowBanner();
    manager->ShowMRecAdBanner();
    ASSERT_TRUE(manager->AppOpenReady());

    manager->ShowAdIfReady();
    ASSERT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::AppOpen);
    EXPECT_FALSE(visible(account.mediation.banner));
    EXPECT_FALSE(visible(account.mediation.mrec));
    // These flags remember which views the advert itself hid, so that only those are brought back
    // when it closes.
    EXPECT_TRUE(manager->IsBannerHiding && manager->IsRectHiding);
    RunUntilClosed();
    EXPECT_TRUE(visible(account.mediation.banner) && manager->IsBannerShowing);
    EXPECT_TRUE(visible(account.mediation.mrec) && manager->IsRectShowing);
    EXPECT_FALSE(manager->IsBannerHiding || manager->IsRectHiding);

    // A banner hidden before the advert stays hidden after it.
    manager->HideBanner();
    world.RunFor(0.5);  // the next app-open advert loads
    manager->ShowAdIfReady();
    RunUntilClosed();
    EXPECT_FALSE(visible(account.mediation.banner));
    EXPECT_TRUE(visible(account.mediation.mrec));

    // RemoveAds suppresses the banner but hiding always works.
    PlayerPrefs::SetInt("RemoveAds", 1);
    // The banner was already hidden, so with RemoveAds set this call must change nothing.
    manager->ShowBanner();
    EXPECT_FALSE(manager->IsBannerShowing);
    EXPECT_FALSE(visible(account.mediation.banner));
}

TEST_F(AdsManagerTest, ShowAdIfReadyWithNothingLoadedOnlyAsksForALoad) {
    Fill(AdUnitKind::AppOpen, 0);
    StartAds();
    manager->ShowBanner();
    const std::string unit = Account().mediation.appOpen;
    EXPECT_FALSE(manager->AppOpenReady());  // the first not-ready query: the first load is still its own
    // The count is taken after the query above so that the one extra load below belongs to
    // ShowAdIfReady alone.
    const int loads = MediationLoads(*this, unit);
    manager->ShowAdIfReady();
    EXPECT_EQ(MediationLoads(*this, unit), loads + 1);
    EXPECT_TRUE(log.Contains("RB >> ShowCallReceived Not Ready"));
    EXPECT_FALSE(ads.overlay().showing());
    // With no advert to make room for, the banner must not be hidden, since no close would follow
    // to bring it back.
    EXPECT_TRUE(manager->IsBannerShowing);
    EXPECT_FALSE(manager->IsBannerHiding);
    EXPECT_TRUE(ads.mediation().FindAdView(Account().mediation.banner)->visible);
}

TEST_F(AdsManagerTest, ReturningToTheForegroundShowsAnAppOpenAdvertExceptFirstAndAfterAFullScreenAdvert) {
    StartAds();
    auto returnToGame = [&] {
        world.SetApplicationPaused(true);
        world.SetApplicationPaused(false);
    };
    // The fixture starts with isInterstialAdPresent set to true. The first return uses that mark
    // up and shows nothing, leaving it false for the next one.
    returnToGame();  // first return after launch
    EXPECT_FALSE(ads.overlay().showing());
    EXPECT_TRUE(log.Contains("RB >> paused:True"));
    EXPECT_TRUE(log.Contains("RB >> paused:False"));
    EXPECT_FALSE(AdsManager::isInterstialAdPresent);

    returnToGame();
    ASSERT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::AppOpen);
    EXPECT_TRUE(log.Contains("RB >> AppOpenAd show on pause:"));
    RunUntilClosed();
    EXPECT_FALSE(AdsManager::isInterstialAdPresent);  // an app-open advert does not mark itself

    // A rewarded video sets the mark again, so the return after it has to be skipped.
    manager->ShowRewardedAd();
    RunUntilClosed();
    // This leaves time for another app-open advert to load, so the missing overlay below comes
    // from the mark and not from an empty slot.
    world.RunFor(0.5);
    returnToGame();  // right after a rewarded video
    EXPECT_FALSE(ads.overlay().showing());
}

TEST_F(AdsManagerTest, ASecondManagerStaysUnpublishedAndStartsNothing) {
    StartAds();
    const int loads = MediationLoads(*this, Account().mediation.interstitial);
    // The copy is added while the first manager is alive, so Insatance must keep pointing at the
    // first and no second initialisation or load may happen.
    AdsManager* second = world.CreateGameObject("AdsManager copy")->AddComponent<AdsManager>();
    second->ApplySettings(Account());
    world.RunFor(1);
    EXPECT_EQ(AdsManager::Insatance.get(), manager);
    EXPECT_EQ(MediationLoads(*this, Account().mediation.interstitial), loads);
    EXPECT_EQ(log.Count("MAX SDK Initialized"), 1);
}

TEST_F(AdsManagerTest, AStandInInterstitialThatFailsToDisplayPaysNothingThenOrLater) {
    // With these three kinds empty, the request can only be served by a mediation interstitial,
    // and that one is set to fail on display.
    Fill(AdUnitKind::Rewarded, 0);
    Fill(AdUnitKind::DirectRewarded, 0);
    Fill(AdUnitKind::DirectInterstitial, 0);
    ads.settings().displayFailRate = 1;
    StartAds();
    Data::AdType = 1;
    manager->ShowRewardedAd();
    world.RunFor(0.1);
    EXPECT_TRUE(log.Contains("Interstitial failed to display with error code: 6"));
    // The owed reward has to be dropped on a display failure, or the next interstitial to close
    // would pay it.
    EXPECT_FALSE(manager->RewardedGiven);

    // The next plain interstitial must not pay the video that never played.
    ads.settings().displayFailRate = 0;
    world.RunFor(0.5);
    // Data::AdType is still 1, so a leftover mark would show up as 1000 coins at the end.
    manager->ShowAd();
    world.RunFor(0.5);
    RunUntilClosed();
    EXPECT_TRUE(log.Contains("Interstitial dismissed"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    // The account key never reaches the log in the clear.
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(Account().mediation.sdkKey), std::string::npos) << line;
}
