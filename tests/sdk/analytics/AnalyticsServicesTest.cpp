/*
 * Checks the analytics services against real files in a temporary folder. Settings are parsed
 * first, then Open hands the folder to one AnalyticsServices object, whose members write records
 * both to memory and to a JSON Lines file. Completions of dependency checks and fetches come back
 * through the world loop, so a test must start the call and then run the world before it looks at
 * the result. LogCapture objects count what is logged from the point where they are created.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/files/TempFolder.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

// Parses line by line, so a record broken across lines throws and fails the test. The ordered_json
// type keeps keys as written, which the check on parameter order depends on. A file that can't be
// opened gives an empty vector.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller goes on.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Open is left to the test body, because several tests must first put a file into the folder for
// the services to find. The folder is declared before the world and is therefore destroyed after
// it.
struct ServicesFixture : ::testing::Test {
    TempFolder folder;
    World world;
    AnalyticsServices& services = world.Service<AnalyticsServices>();
    // Passes settings explicitly. The test that wants analytics.json read calls services.Open with
    // the folder alone.
    void Open(AnalyticsSettings s = {}) { services.Open(folder.Path(), std::move(s)); }
};

}  // namespace

TEST(AnalyticsSettingsTest, ReadsEveryFieldAndNamesFileFieldAndProblemForBadOnes) {
    const AnalyticsSettingsLoad good = ParseAnalyticsSettings(
        R"({"dependency": "UnavailableMissing", "fetch": "canceled", "lastFetch": "throttled",
            "throttledUntil": "2030-01-01T00:00:00.000Z", "latency": 1.5, "remoteValues": {"ShowDoubleAd": true}})",
        "analytics.json");
    ASSERT_TRUE(good.ok()) << good.errors.front();
    EXPECT_EQ(good.settings.dependencyResult, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(good.settings.fetchOutcome, FetchOutcome::Canceled);
    // The single word "throttled" fills two fields: the status becomes Failure and the reason
    // becomes Throttled.
    EXPECT_EQ(good.settings.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(good.settings.fetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(good.settings.throttledUntil, "2030-01-01T00:00:00.000Z");
    EXPECT_FLOAT_EQ(good.settings.latency, 1.5f);
    EXPECT_EQ(good.settings.remoteValues->at("ShowDoubleAd"), true);

    struct Case {
        const char* text;
        const char* expected;
    };
    // One mistake per text, so exactly one error is expected. The misspelt "latncy" shows that
    // unknown names are reported rather than ignored.
    const Case cases[] = {
        {R"({"dependency": "Broken"})", "analytics.json: field \"dependency\": unknown status \"Broken\""},
        {R"({"fetch": 3})", "analytics.json: field \"fetch\": must be a string"},
        {R"({"lastFetch": "later"})", "analytics.json: field \"lastFetch\": unknown status \"later\""},
        {R"({"latency": -1})", "analytics.json: field \"latency\": must be between 0 and 60 seconds"},
        {R"({"remoteValues": [1]})", "analytics.json: field \"remoteValues\": must be a JSON object"},
        {R"({"latncy": 1})", "analytics.json: field \"latncy\": unknown field"},
        {R"({"latency": )", "analytics.json: not valid JSON"},
        {R"([1, 2])", "analytics.json: must hold a JSON object"},
    };
    for (const Case& c : cases) {
        const AnalyticsSettingsLoad bad = ParseAnalyticsSettings(c.text, "analytics.json");
        ASSERT_EQ(bad.errors.size(), 1u) << c.text;
        // With a start position of 0, rfind can match at the beginning alone, making this a prefix
        // test. Further detail after the expected words is accepted.
        EXPECT_EQ(bad.errors[0].rfind(c.expected, 0), 0u) << bad.errors[0];
        EXPECT_FLOAT_EQ(bad.settings.latency, AnalyticsSettings{}.latency) << "a bad field keeps its default";
    }
}

TEST_F(ServicesFixture, OpenReadsSettingsFromTheDataFolderAndLogsBadFields) {
    // One valid and one invalid field together: the bad latency must fall back to 0.25 without
    // costing the good dependency value.
    WriteFile(folder / "analytics.json", R"({"dependency": "UnavailableOther", "latency": "slow"})");
    LogCapture log;
    services.Open(folder.Path());
    EXPECT_EQ(services.settings().dependencyResult, DependencyStatus::UnavailableOther);
    EXPECT_FLOAT_EQ(services.settings().latency, 0.25f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("field \"latency\": must be a number"), std::string::npos);
}

TEST_F(ServicesFixture, EachServiceWritesTimestampedJsonLinesToItsOwnFile) {
    Open();
    services.analytics().LogEvent("Max_Rewarded_Show");
    services.analytics().LogAdImpression("admob", "admob", "unit-1", "Simple_Admob_Interstitial", 0.0123);
    services.gameAnalytics().Initialize();
    services.gameAnalytics().AddDesignEvent("RemoveAds_Award_Done");
    services.attribution().RecordAdRevenue({"admob_sdk", 0.5, "USD", "", ""});

    // Initialize and the calls above have already put their lines on disk, so the files are read
    // back without running the world.
    const auto analytics = ReadLines(folder / "analytics" / "analytics.jsonl");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_TRUE(std::regex_match(analytics[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_EQ(analytics[0]["kind"], "event");
    EXPECT_EQ(analytics[0]["name"], "Max_Rewarded_Show");

    // The six parameters keep their order in the file.
    std::vector<std::string> order;
    for (const auto& [k, v] : analytics[1]["params"].items()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
    // Exact comparison is fine here because the JSON library writes a double with enough digits to
    // read back the same value.
    EXPECT_EQ(analytics[1]["params"]["value"].get<double>(), 0.0123);
    EXPECT_EQ(analytics[1]["params"]["currency"], "USD");

    // One design event gives two lines, since Initialize writes a record of its own.
    EXPECT_EQ(ReadLines(folder / "analytics" / "game_analytics.jsonl").size(), 2u);
    const auto revenue = ReadLines(folder / "analytics" / "attribution.jsonl");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["kind"], "ad_revenue");
    EXPECT_EQ(revenue[0]["revenue"].get<double>(), 0.5);
    EXPECT_EQ(services.analytics().Records(), analytics) << "memory and file hold the same records";
}

TEST_F(ServicesFixture, AWriteFailureIsLoggedOnceAndRecordsAreStillKept) {
    // A regular file takes the name that the services need for their folder, so analytics.jsonl
    // can't be created inside it.
    WriteFile(folder / "analytics", "a file where the folder should be");
    Open();
    // Capturing starts after Open, so the one expected line comes from the two events: the first
    // failure warns and the second stays silent.
    LogCapture log;
    services.analytics().LogEvent("a");
    services.analytics().LogEvent("b");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines().at(0).level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("analytics.jsonl"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(services.analytics().Records().size(), 2u);
}

TEST_F(ServicesFixture, CompletionsArriveFromTheWorldLoopAfterTheLatencyInRealTime) {
    AnalyticsSettings s;
    s.latency = 0.5f;
    s.dependencyResult = DependencyStatus::UnavailableUpdating;
    Open(s);
    world.time().SetTimeScale(0);  // a paused game still hears back
    int calls = 0;
    // Starts as a value other than the configured one, so the later comparison proves that the
    // callback delivered the status.
    DependencyStatus got = DependencyStatus::Available;
    services.analytics().CheckDependencies([&](DependencyStatus st) {
        ++calls;
        got = st;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    EXPECT_EQ(services.pending(), 1);
    // 0.45 s is short of the 0.5 s latency; the further 0.1 s brings the total to 0.55 s and past
    // it.
    world.RunFor(0.45);
    EXPECT_EQ(calls, 0);
    world.RunFor(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(services.pending(), 0);
}

TEST_F(ServicesFixture, CollectionSwitchedOffDropsEvents) {
    Open();
    services.analytics().SetCollectionEnabled(false);
    services.analytics().LogEvent("lost");
    EXPECT_TRUE(services.analytics().RecordsOf("event").empty());
    // Switching collection back on doesn't bring back what was dropped: the count below is 1, for
    // "kept", not 2.
    services.analytics().SetCollectionEnabled(true);
    services.analytics().LogEvent("kept");
    EXPECT_EQ(services.analytics().RecordsOf("event").size(), 1u);
}

TEST_F(ServicesFixture, GameAnalyticsDropsEventsUntilInitialised) {
    Open();
    LogCapture log;
    // Before Initialize the event leaves no record, but the drop is reported with one log line.
    services.gameAnalytics().AddProgressionEvent(ProgressionStatus::Start, " Level 1");
    EXPECT_TRUE(services.gameAnalytics().RecordsOf("progression").empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    services.gameAnalytics().Initialize();
    services.gameAnalytics().AddProgressionEvent(ProgressionStatus::Fail, " Level 1");
    services.gameAnalytics().AddAdEvent(AdAction::FailedShow, AdKind::RewardedVideo, "Admob", "Rewarded_Failed");
    const auto rec = services.gameAnalytics().Records();
    // The record written by Initialize comes first, so the two events sit at indexes 1 and 2. The
    // early Start event isn't replayed.
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[1]["status"], "fail");
    EXPECT_EQ(rec[1]["progression"], " Level 1");
    EXPECT_EQ(rec[2]["action"], "failed_show");
    EXPECT_EQ(rec[2]["type"], "rewarded_video");
    EXPECT_EQ(rec[2]["network"], "Admob");
    EXPECT_EQ(rec[2]["placement"], "Rewarded_Failed");
}

// A fetch as the game runs it: defaults, fetch, then activate when the last fetch succeeded.
struct RemoteFixture : ServicesFixture {
    FetchOutcome outcome{};
    // Runs one whole fetch and returns whether its callback came. The callback writes to a local
    // variable by reference, so it has to arrive within the one second run below; tests using this
    // must keep the latency shorter than that.
    bool Fetch() {
        RemoteConfigService& rc = services.remoteConfig();
        rc.SetDefaults({{"ShowDoubleAd", false}}, {});
        bool ended = false;
        rc.Fetch(0, [&](FetchOutcome o) {
            outcome = o;
            ended = true;
            // Activation depends on the recorded status, so after a failed fetch the defaults set
            // above stay in force.
            if (rc.Info().status == LastFetchStatus::Success) rc.Activate({});
        });
        world.RunFor(1.0);
        return ended;
    }
};

TEST_F(RemoteFixture, ValuesComeFromTheDataFolderFileOrTheSetting) {
    WriteFile(folder / "remote_config.json", R"({"ShowDoubleAd": true})");
    Open();
    // No defaults are set and nothing is fetched yet, so the true in the file must not show.
    EXPECT_FALSE(services.remoteConfig().GetBool("ShowDoubleAd")) << "the default before a fetch";
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(outcome, FetchOutcome::Success);
    EXPECT_TRUE(services.remoteConfig().GetBool("ShowDoubleAd"));
    EXPECT_FALSE(services.remoteConfig().Info().fetchTime.empty());
    EXPECT_EQ(services.remoteConfig().RecordsOf("fetch").at(0)["cache_expiry"], 0.0);

    AnalyticsSettings s;
    s.remoteValues = nlohmann::json{{"ShowDoubleAd", "false"}};
    // Opens the same services again on the same folder. The file still says true, so a false
    // result can come from the setting alone, and the string "false" must be read as a boolean.
    Open(s);
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(services.remoteConfig().GetBool("ShowDoubleAd")) << "the setting wins over the file";
}

TEST_F(RemoteFixture, ABrokenValuesFileIsAFailedFetchNotASuccess) {
    // The value is cut off in the middle of "true", which makes the text invalid JSON. The fetch
    // must still end with a callback, carrying Error, and leave the default false in place.
    WriteFile(folder / "remote_config.json", R"({"ShowDoubleAd": tru)");
    Open();
    LogCapture log;
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(outcome, FetchOutcome::Error);
    EXPECT_EQ(services.remoteConfig().Info().status, LastFetchStatus::Failure);
    EXPECT_EQ(services.remoteConfig().Info().reason, FetchFailureReason::Error);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("remote_config.json: not valid JSON"), std::string::npos);
    EXPECT_FALSE(services.remoteConfig().GetBool("ShowDoubleAd"));
}

TEST_F(RemoteFixture, BooleanReadsAcceptTheUsualSpellings) {
    AnalyticsSettings s;
    // Each entry is a pair that begins with a string, so the library builds an object and not an
    // array. Text counts as true for "TRUE" and "1" but not for "yes"; the number 2 is true and 0
    // is false; null and a missing key are false.
    s.remoteValues = nlohmann::json{{"a", true}, {"b", "TRUE"}, {"c", "1"}, {"d", 2}, {"e", "yes"}, {"f", 0}, {"g", nullptr}};
    Open(s);
    ASSERT_TRUE(Fetch());
    const RemoteConfigService& rc = services.remoteConfig();
    EXPECT_TRUE(rc.GetBool("a") && rc.GetBool("b") && rc.GetBool("c") && rc.GetBool("d"));
    EXPECT_FALSE(rc.GetBool("e") || rc.GetBool("f") || rc.GetBool("g") || rc.GetBool("unknown"));
}
