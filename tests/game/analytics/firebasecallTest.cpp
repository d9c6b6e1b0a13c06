/*
 * Drives the analytics start-up, the remote fetch and the event senders in a simulated world, then
 * reads back what the services recorded and what was logged. Starting opens the services first and
 * adds the components after that; simulated time then carries the start-up through dependency
 * check, defaults, fetch and activation. Events sent before the check has passed are logged but
 * not recorded. The later tests cover event naming, the revenue figures handed to two services,
 * and the JSON lines left on disk. The double-ad switch is static, so it is reset around each
 * fixture test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/files/TempFolder.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/firebasecall.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

// The first scene's analytics objects over services whose files go to a temporary data folder.
struct AnalyticsFixture : ::testing::Test {
    // The store, folder and world are new for each test, and the log capture runs from
    // construction to the end of the test. The folder is declared before the world so that it is
    // removed after the services that write into it.
    ScopedPrefStore prefs;
    TempFolder folder;
    World world;
    AnalyticsServices& services = world.Service<AnalyticsServices>();
    LogCapture log;

    // The flag is static and a successful fetch can set it, so it is cleared on both sides of a
    // test: before, so that a true result is really this test's, and after, so that it does not
    // leak.
    AnalyticsFixture() { AdsManager::ShowDoubleAd = false; }
    ~AnalyticsFixture() override { AdsManager::ShowDoubleAd = false; }

    // Opens the services before adding the components that use them. The returned pointer belongs
    // to the world's object and is valid only while that object lives. No frame has run when this
    // returns, so the dependency check is still open.
    firebasecall* Start(AnalyticsSettings s = {}) {
        services.Open(folder.Path(), std::move(s));
        world.CreateGameObject("AdjustCustomEvent")->AddComponent<AdjustCustomEvent>();
        return world.CreateGameObject("firebasecall")->AddComponent<firebasecall>();
    }
    // Gives the names in recording order, which lets a test compare sequence and count in one
    // step. Other record kinds, such as user properties, are left out.
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const auto& r : services.analytics().RecordsOf("event")) out.push_back(r["name"]);
        return out;
    }
};

}  // namespace

TEST_F(AnalyticsFixture, EventsBeforeStartUpAreDroppedButLoggedWithFalse) {
    firebasecall* fc = Start();
    ASSERT_EQ(firebasecall::Instance.get(), fc);
    EXPECT_EQ(fc->dependencyStatus, DependencyStatus::UnavailableOther);
    // Sent while the status is still UnavailableOther. The log line begins with the initialized
    // flag, so "False" marks an event that was dropped; the name list further down confirms that
    // it is not sent later either.
    fc->Event("VideoTryLevel_Requested");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "False VideoTryLevel_Requested"));

    world.RunFor(0.3);  // the start-up check ends after 0.25 s
    ASSERT_TRUE(fc->firebaseInitialized);
    EXPECT_EQ(fc->dependencyStatus, DependencyStatus::Available);
    fc->Event("VideoTryLevel_Shown");
    EXPECT_TRUE(log.Contains("True VideoTryLevel_Shown"));
    EXPECT_EQ(EventNames(), std::vector<std::string>{"VideoTryLevel_Shown"});

    // Start-up order: collection on, then the sign-up property.
    const auto& rec = services.analytics().Records();
    // Guards the fixed indexes below, which reach up to 3. The two records before the collection
    // switch are not checked here.
    ASSERT_GE(rec.size(), 4u);
    EXPECT_EQ(rec[2]["kind"], "collection");
    EXPECT_EQ(rec[2]["enabled"], true);
    EXPECT_EQ(rec[3]["kind"], "user_property");
    EXPECT_EQ(rec[3]["value"], "Google");
    const auto texts = log.Texts();
    const auto enabling = std::find(texts.begin(), texts.end(), "Enabling data collection.");
    const auto property = std::find(texts.begin(), texts.end(), "Set user properties.");
    // If the first line were missing, its iterator would be the end and could not be less than the
    // other. The comparison together with the end check therefore proves that both lines exist and
    // are in order.
    EXPECT_TRUE(enabling < property && property != texts.end());
}

TEST_F(AnalyticsFixture, FailedStartUpLogsTheStatusAndSendsNothingAllRun) {
    AnalyticsSettings s;
    s.dependencyResult = DependencyStatus::UnavailableUpdateRequired;
    firebasecall* fc = Start(s);
    // Far longer than the 0.25 s check, so a late start or a retry within that time would show up
    // in the assertions below.
    world.RunFor(2.0);
    EXPECT_FALSE(fc->firebaseInitialized);
    EXPECT_EQ(fc->dependencyStatus, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableUpdateRequired"));
    fc->Event("Max_Interstitial_Show");
    EXPECT_TRUE(log.Contains("False Max_Interstitial_Show"));
    EXPECT_TRUE(EventNames().empty());
    EXPECT_TRUE(services.remoteConfig().Records().empty()) << "no fetch without a started service";
    EXPECT_FALSE(AdsManager::ShowDoubleAd);
}

TEST_F(AnalyticsFixture, FetchOutcomesGiveTheirLogLinesAndOnlySuccessSetsTheSwitch) {
    struct Case {
        FetchOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        // A '*' stands for text that differs from run to run; the lines are otherwise compared in
        // full.
        std::vector<std::string> lines;  // after "Fetching data..."
        bool showDoubleAd;
    };
    // The status line depends on both status and reason. A failure with reason Invalid adds no
    // second line, and the exact count below would catch one. The reason given with Success and
    // Canceled has no effect on the expected lines.
    const Case cases[] = {
        {FetchOutcome::Success, LastFetchStatus::Success, FetchFailureReason::Error,
         {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time *).", "New Level Data:True"},
         true},
        {FetchOutcome::Canceled, LastFetchStatus::Pending, FetchFailureReason::Error,
         {"Fetch canceled.", "Latest Fetch call still pending."}, false},
        {FetchOutcome::Error, LastFetchStatus::Failure, FetchFailureReason::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until 2030-05-01T10:00:00.000Z"}, false},
        {FetchOutcome::Error, LastFetchStatus::Failure, FetchFailureReason::Error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}, false},
        {FetchOutcome::Error, LastFetchStatus::Failure, FetchFailureReason::Invalid,
         {"Fetch encountered an error."}, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own world and so its own start-up. The fixture's world stays without
        // components here, and only the temporary folder is shared between cases.
        World w;
        AdsManager::ShowDoubleAd = false;
        AnalyticsSettings s;
        s.fetchOutcome = c.outcome;
        s.lastFetchStatus = c.status;
        s.fetchFailureReason = c.reason;
        s.throttledUntil = "2030-05-01T10:00:00.000Z";
        // The remote value is true in every case, so a switch that stays false shows that the
        // fetch outcome held it back and not the value.
        s.remoteValues = nlohmann::json{{"ShowDoubleAd", true}};
        w.Service<AnalyticsServices>().Open(folder.Path(), s);
        // Created before the component, so it holds the whole start-up of this case and nothing
        // from the cases before it.
        LogCapture lines;
        w.CreateGameObject("firebasecall")->AddComponent<firebasecall>();
        w.RunFor(2.0);  // check, defaults, fetch, activate: four latencies

        std::vector<std::string> texts = lines.Texts();
        const auto from = std::find(texts.begin(), texts.end(), "Fetching data...");
        ASSERT_NE(from, texts.end()) << c.lines[0];
        std::vector<std::string> after(from + 1, texts.end());
        // Compares the exact number of lines after "Fetching data...", so an unexpected extra line
        // fails too. It also keeps the index into the expected lines in range.
        ASSERT_EQ(after.size(), c.lines.size()) << c.lines[0];
        for (size_t i = 0; i < after.size(); ++i) {
            const std::string& want = c.lines[i];
            // Splits the expected line at the star and compares the two ends. For the success line
            // the ends are "Remote data loaded and ready (last fetch time " and ").".
            const auto star = want.find('*');
            if (star == std::string::npos) {
                EXPECT_EQ(after[i], want);
            } else {  // the fetch time is the wall clock's
                EXPECT_EQ(after[i].substr(0, star), want.substr(0, star));
                EXPECT_TRUE(after[i].ends_with(want.substr(star + 1))) << after[i];
                // The time replaces the one-character star, so being more than 10 characters
                // longer than the pattern means that the time has at least 12 characters. An empty
                // or very short one fails.
                EXPECT_GT(after[i].size(), want.size() + 10) << "a fetch time is named";
            }
        }
        EXPECT_EQ(AdsManager::ShowDoubleAd, c.showDoubleAd) << c.lines[0];
        EXPECT_EQ(w.Service<AnalyticsServices>().remoteConfig().RecordsOf("fetch").size(), 1u) << "one fetch";
    }
}

TEST_F(AnalyticsFixture, RemoteFalseIsReportedAndASecondCopyDoesNotFetchAgain) {
    AnalyticsSettings s;
    s.remoteValues = nlohmann::json{{"ShowDoubleAd", false}};
    firebasecall* first = Start(s);
    world.RunFor(2.0);
    // The switch is false before the fetch as well, so this log line is the proof that the remote
    // false was received and applied.
    EXPECT_TRUE(log.Contains("New Level Data:False"));
    EXPECT_FALSE(AdsManager::ShowDoubleAd);

    // Loading the first scene again makes a second copy: it stays unpublished and idle.
    firebasecall* second = world.CreateGameObject("firebasecall")->AddComponent<firebasecall>();
    world.RunFor(2.0);
    EXPECT_EQ(firebasecall::Instance.get(), first);
    EXPECT_FALSE(second->firebaseInitialized);
    EXPECT_EQ(services.remoteConfig().RecordsOf("fetch").size(), 1u);
    // Counts over both copies: a second dependency check would mean that the idle copy had begun
    // its own start-up.
    EXPECT_EQ(services.analytics().RecordsOf("dependency_check").size(), 1u);
}

TEST(AnalyticsEventsTest, LevelEventNamesFollowTheModeAndProgressionKeepsItsLeadingSpace) {
    using AnalyticsEvents::LevelStage;
    struct Case {
        LevelStage stage;
        const char* mode;
        int level;
        const char* expected;
    };
    // Free mode leaves out the level number, so level 7 gives a name ending in "level_".
    // ParkingMode and the career names append it. A mode that is neither "free" nor "ParkingMode"
    // falls to the CareerMode prefix, which is how both "challange" and "something else" get
    // there.
    const Case cases[] = {
        {LevelStage::Start, "free", 7, "FreeMode_Start_level_"},
        {LevelStage::Complete, "free", 1, "FreeMode_Complete_level_"},
        {LevelStage::Failed, "free", 3, "FreeMode_Failed_level_"},
        {LevelStage::Start, "ParkingMode", 12, "ParkingMode_Start_level_12"},
        {LevelStage::Failed, "ParkingMode", 40, "ParkingMode_Failed_level_40"},
        {LevelStage::Complete, "challange", 25, "CareerMode_Complete_level_25"},
        {LevelStage::Start, "something else", 2, "CareerMode_Start_level_2"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticsEvents::LevelEventName(c.stage, c.mode, c.level), c.expected);

    // The cases above pass their mode and level in directly. From here on the name is built from
    // preferences, and an empty store yields free mode.
    ScopedPrefStore prefs;
    EXPECT_EQ(AnalyticsEvents::CurrentLevelEventName(LevelStage::Start), "FreeMode_Start_level_") << "defaults";
    PrefsManager::SetGameMode("ParkingMode");
    PrefsManager::SetCurrentLevel(9);
    EXPECT_EQ(AnalyticsEvents::CurrentLevelEventName(LevelStage::Failed), "ParkingMode_Failed_level_9");
    // The leading space is part of the recorded name, so trimming it would change the progression
    // key.
    EXPECT_EQ(AnalyticsEvents::ProgressionName(9), " Level 9");
}

TEST_F(AnalyticsFixture, RevenueFiguresOfAMediationAndADirectNetworkImpression) {
    Start();
    world.RunFor(0.3);
    AnalyticsEvents::ReportMediationImpression(world, {"NetworkA", "unit-max", "INTER", 0.0123});
    GameObject* adapter = world.CreateGameObject("AdMob_Rewarded");
    // The paid value counts millionths: 12300 / 1,000,000 = 0.0123, the same amount as the
    // mediation impression above. The object's name is passed as the ad format.
    AnalyticsEvents::ReportDirectNetworkPaid(world, nullptr, "unit-direct", adapter->name, PaidAdValue{12300});

    const auto impressions = services.analytics().RecordsOf("event");
    // Start-up itself records no events of this kind, so the two impressions sit at indexes 0 and
    // 1.
    ASSERT_EQ(impressions.size(), 2u);
    const auto& maxParams = impressions[0]["params"];
    EXPECT_EQ(maxParams["ad_platform"], "AppLovin");
    EXPECT_EQ(maxParams["ad_source"], "NetworkA");
    EXPECT_EQ(maxParams["ad_unit_name"], "unit-max");
    EXPECT_EQ(maxParams["ad_format"], "INTER");
    EXPECT_EQ(maxParams["value"].get<double>(), 0.0123);
    const auto& directParams = impressions[1]["params"];
    EXPECT_EQ(directParams["ad_platform"], "admob");
    EXPECT_EQ(directParams["ad_source"], "admob");
    EXPECT_EQ(directParams["ad_format"], "AdMob_Rewarded");
    // The analytics service gets the amount in double precision, so it equals 0.0123 exactly. The
    // attribution record of the same impression below carries the single-precision figure.
    EXPECT_EQ(directParams["value"].get<double>(), 0.0123);
    EXPECT_EQ(directParams["currency"], "USD");

    const auto revenue = services.attribution().Records();
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0]["source"], "applovin_max_sdk");
    EXPECT_EQ(revenue[0]["revenue"].get<double>(), 0.0123);
    EXPECT_EQ(revenue[0]["currency"], "USD");
    EXPECT_EQ(revenue[0]["network"], "NetworkA");
    // The attribution unit joins ad format and unit id with an underscore: INTER and unit-max.
    EXPECT_EQ(revenue[0]["unit"], "INTER_unit-max");
    EXPECT_EQ(revenue[1]["source"], "admob_sdk");
    // Divided in single precision, then widened: 0.0123 as a float carries.
    EXPECT_EQ(revenue[1]["revenue"].get<double>(), static_cast<double>(0.0123f));
    EXPECT_NEAR(revenue[1]["revenue"].get<double>(), 0.0123, 1e-9);
    EXPECT_EQ(revenue[1]["currency"], "USD");
    // The direct record leaves the field out altogether instead of storing an empty one.
    EXPECT_FALSE(revenue[1].contains("network"));
}

TEST_F(AnalyticsFixture, SendersWithoutTheirComponentDropSilently) {
    // Opens the services without adding either component, so a sender that relies on one finds
    // none.
    services.Open(folder.Path());
    AnalyticsEvents::Send("Max_Rewarded_Show");
    AnalyticsEvents::ReportDirectNetworkPaid(world, nullptr, "unit", "fmt", PaidAdValue{1});
    // The log stays empty because the "False ..." line is written by the component. This differs
    // from an event sent too early, where the component exists and logs the drop.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(services.attribution().Records().empty());
    EXPECT_EQ(services.analytics().RecordsOf("event").size(), 1u) << "the impression still reaches the analytics service";
}

TEST_F(AnalyticsFixture, AHeadlessRunLeavesReadableJsonLinesInTheDataFolder) {
    Start();
    // The fixture adds no ABTestController, which starts this service in the first scene, so the
    // test starts it by hand. Without it the progression would be dropped.
    services.gameAnalytics().Initialize();
    world.RunFor(2.0);
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(AnalyticsEvents::LevelStage::Start));
    AnalyticsEvents::SendProgression(world, ProgressionStatus::Start, PrefsManager::GetCurrentLevel());
    AnalyticsEvents::SendWithDesign(world, "RemoveAd_Promo_Shown");
    AnalyticsEvents::ReportMediationImpression(world, {"NetworkA", "unit", "BANNER", 0.001});

    // The services are still open while the files are read, so the lines must reach the disk as
    // they are recorded and not only at shutdown.
    for (const char* name : {"analytics", "remote_config", "game_analytics", "attribution"}) {
        const auto file = folder / "analytics" / (std::string(name) + ".jsonl");
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        std::ifstream in(file);
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_TRUE(nlohmann::json::accept(line)) << name << ": " << line;
        // An empty file would pass the parse check above without testing a single line.
        EXPECT_GT(lines, 0) << name;
    }
    const auto progression = services.gameAnalytics().RecordsOf("progression");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["progression"], " Level 1");
    EXPECT_EQ(services.gameAnalytics().RecordsOf("design").at(0)["name"], "RemoveAd_Promo_Shown");
    const auto events = EventNames();
    // The design event goes to both services, while the progression is absent here because only
    // game analytics receives it. The order is the order of sending.
    EXPECT_EQ(events, (std::vector<std::string>{"FreeMode_Start_level_", "RemoveAd_Promo_Shown", "ad_impression"}));
}
