/*
 * Exercises adverts that are created as objects, each with its own events, in three formats:
 * interstitial, rewarded and rewarded interstitial. The fixture sets short, known timings, and its
 * helpers write the events they subscribe to into one list, so tests compare whole sequences. An
 * advert goes from initialisation through Load and Show, with results delivered as the world
 * advances. Tests either let time pass around the configured delays or change the live settings to
 * force a failed load or an early close.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "sdk/ads/AdsServices.h"

namespace {

struct DirectFixture : ::testing::Test {
    World world;
    AdsServices& ads = world.Service<AdsServices>();
    DirectAdService& sdk = ads.direct();
    std::vector<std::string> heard;

    // The timings are picked so tests can stop on either side of them: 0.25 s to initialise, 0.5 s
    // to load, 1 s until the close button, 4 s for the rewarded formats. Revenue is set for the
    // interstitial kind only.
    DirectFixture() {
        AdsSettings s;
        s.initDelay = 0.25f;
        s.loadLatency = 0.5f;
        s.closeButtonDelay = 1.0f;
        s.units[static_cast<size_t>(AdUnitKind::DirectInterstitial)].revenue = 0.0123;
        s.units[static_cast<size_t>(AdUnitKind::DirectRewarded)].duration = 4.0f;
        s.units[static_cast<size_t>(AdUnitKind::DirectRewardedInterstitial)].duration = 4.0f;
        ads.Configure(s);
    }

    // Needed before loads can succeed; a load made earlier fails with code 1.
    void Start() {
        bool done = false;
        sdk.Initialize([&] { done = true; });
        EXPECT_FALSE(done) << "never inside the call";
        ASSERT_TRUE(world.RunUntil([&] { return done; }, 60));
        EXPECT_TRUE(sdk.IsInitialized());
    }

    // The handlers capture the fixture and not the advert, so they add no owner and the returned
    // pointer can be the last one. The test that releases an advert in mid-load depends on that.
    std::shared_ptr<DirectInterstitialAd> Interstitial(const std::string& id) {
        auto ad = sdk.CreateInterstitial(id);
        ad->loaded.Subscribe([this] { heard.push_back("loaded"); });
        ad->failedToLoad.Subscribe([this](const AdError& e) { heard.push_back("failed to load " + std::to_string(e.Code())); });
        ad->opening.Subscribe([this] { heard.push_back("opening"); });
        ad->closed.Subscribe([this] { heard.push_back("closed"); });
        ad->paid.Subscribe([this](const PaidImpression& p) {
            heard.push_back("paid " + std::to_string(p.valueMicros) + " " + p.currencyCode);
        });
        return ad;
    }

    // Load failures are not recorded here, so a rewarded load that fails leaves the list without
    // an entry.
    std::shared_ptr<DirectRewardedAd> Rewarded(const std::string& id) {
        auto ad = sdk.CreateRewardedAd(id);
        ad->loaded.Subscribe([this] { heard.push_back("loaded"); });
        ad->opening.Subscribe([this] { heard.push_back("opening"); });
        ad->failedToShow.Subscribe([this](const AdError& e) { heard.push_back("failed to show " + std::to_string(e.Code())); });
        ad->userEarnedReward.Subscribe([this](const AdReward&) { heard.push_back("reward"); });
        ad->closed.Subscribe([this] { heard.push_back("closed"); });
        ad->paid.Subscribe([this](const PaidImpression&) { heard.push_back("paid"); });
        return ad;
    }
};

}  // namespace

TEST_F(DirectFixture, InterstitialLoadsShowsPaysInMicroUnitsAndCloses) {
    auto early = Interstitial("inter-1");
    early->Load(AdRequest{});
    world.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"failed to load 1"}) << "before initialisation";
    heard.clear();

    Start();
    sdk.SetAppPausedWhileAdShowing(true);
    EXPECT_TRUE(sdk.appPausedWhileAdShowing());
    auto ad = Interstitial("inter-1");
    ad->Load(AdRequest{});
    // 0.45 s is short of the 0.5 s latency; the further 0.1 s passes it.
    world.RunFor(0.45);
    EXPECT_FALSE(ad->IsLoaded());
    world.RunFor(0.1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Show uses the advert up at once, before any event is delivered.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(ads.overlay().showing());
    world.RunFor(6);
    // Revenue is reported in millionths of the currency unit: 0.0123 becomes 12300.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening", "paid 12300 USD", "closed"}));
    // Started after the first show so that the one line counted below comes from the second.
    LogCapture log;
    ad->Show();  // used up: nothing shows, and this format has no failure notification
    world.RunFrames(1);
    EXPECT_FALSE(ads.overlay().showing());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The first load would finish at 0.5 s but is replaced at 0.3 s. Nothing is heard at 0.6 s, and
// the second load, due at 0.8 s, is seen at 0.85 s.
TEST_F(DirectFixture, LoadingAgainDropsTheLoadInFlightAndDestroyedAdvertsHearNothing) {
    Start();
    auto ad = Interstitial("inter-1");
    ad->Load(AdRequest{});
    world.RunFor(0.3);
    ad->Load(AdRequest{});  // restarts: the first load's result is thrown away
    world.RunFor(0.3);
    EXPECT_TRUE(heard.empty());
    world.RunFor(0.25);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    // Counts requests, including the one whose result was dropped.
    EXPECT_EQ(sdk.LoadCount("inter-1"), 2);

    auto gone = Interstitial("inter-2");
    gone->Load(AdRequest{});
    // The pointer is still held here, so it is Destroy itself that silences the load; the next
    // advert is silenced by losing its last owner.
    gone->Destroy();
    auto released = Interstitial("inter-3");
    released->Load(AdRequest{});
    released.reset();
    world.RunFor(1);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    // Neither abandoned load leaves a delivery waiting.
    EXPECT_EQ(ads.pending(), 0);

    // Changes the live settings, which later loads follow: with a rate of 0 the load gets no
    // advert and reports code 3.
    ads.settings().fillRate = 0;
    auto empty = Interstitial("inter-4");
    empty->Load(AdRequest{});
    world.RunFor(0.6);
    EXPECT_EQ(heard.back(), "failed to load 3");
}

TEST_F(DirectFixture, RewardedVideoRewardsBeforeClosingOnlyWhenWatched) {
    Start();
    auto ad = Rewarded("rew-1");
    ad->Show();  // nothing loaded
    world.RunFrames(1);
    // Unlike the interstitial, this format raises an event when there is nothing to show.
    EXPECT_EQ(heard, std::vector<std::string>{"failed to show 4"});

    ad->Load(AdRequest{});
    world.RunFor(0.55);
    heard.clear();
    ad->Show();
    // Five seconds outlast the 4 second video, so it is watched to its end and the reward comes
    // before the close.
    world.RunFor(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"opening", "paid", "reward", "closed"}));

    heard.clear();
    // The viewer now leaves when the close button appears at 1 s, well before the 4 s needed for
    // the reward. The payment still arrives, since it belongs to the showing.
    ads.settings().closeEarly = true;
    auto skipped = Rewarded("rew-2");
    skipped->Load(AdRequest{});
    world.RunFor(0.55);
    skipped->Show();
    world.RunFor(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening", "paid", "closed"})) << "skipped: no reward";
}

// This format has no object to create first: the load callback hands over an advert that is ready,
// or an error and no advert.
TEST_F(DirectFixture, RewardedInterstitialArrivesLoadedShowsOnceAndReportsFailures) {
    Start();
    std::shared_ptr<DirectRewardedInterstitialAd> ad;
    std::optional<AdError> error;
    sdk.LoadRewardedInterstitial("ri-1", AdRequest{}, [&](std::shared_ptr<DirectRewardedInterstitialAd> a,
                                                          std::optional<AdError> e) {
        ad = std::move(a);
        error = e;
    });
    world.RunFor(0.55);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    // Handlers can be attached only now, because the advert does not exist for the caller until
    // the load has finished.
    ad->presented.Subscribe([&] { heard.push_back("presented"); });
    ad->paid.Subscribe([&](const PaidImpression& p) { heard.push_back("paid " + std::to_string(p.valueMicros)); });
    ad->dismissed.Subscribe([&] { heard.push_back("dismissed"); });
    ad->failedToPresent.Subscribe([&](const AdError& e) { heard.push_back("failed " + std::to_string(e.Code())); });
    ad->Show([&](const AdReward&) { heard.push_back("reward"); });
    world.RunFor(5);
    // The fixture sets no revenue for this kind, so the default 0.02 is paid as 20000.
    EXPECT_EQ(heard, (std::vector<std::string>{"presented", "paid 20000", "reward", "dismissed"}));

    heard.clear();
    ad->Show([&](const AdReward&) { heard.push_back("reward"); });  // shown before
    world.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"failed 7"});

    ads.settings().fillRate = 0;
    sdk.LoadRewardedInterstitial("ri-1", AdRequest{}, [&](std::shared_ptr<DirectRewardedInterstitialAd> a,
                                                          std::optional<AdError> e) {
        ad = std::move(a);
        error = e;
    });
    world.RunFor(0.55);
    // The pointer still held the first advert before this load, so finding it empty proves that
    // the callback ran and passed none.
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, AdErrorCode::NoFill);
}
