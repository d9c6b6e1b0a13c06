/*
 * Checks how JSON text, a settings file and command-line overrides become ad settings, and what is
 * reported when a value is refused. ParseAdsSettings works on text and a source name;
 * LoadAdsSettings reads a file and then lays overrides on top; AdsServices::Open does the load for
 * a running World, logs the problems and seeds the random source. Problems come back as strings
 * beside settings that stay usable, because a refused field keeps the value it had before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Core.h"
#include "engine/files/TempFolder.h"
#include "sdk/ads/AdsServices.h"

// The id 0123456789abcdef has its own fill rate and latency but no revenue, so its revenue falls
// through to the rewarded entry (0.05). An unlisted id such as "other" starts at the kind: fill
// rate 0.75 from "rewarded", but latency 2 from the top level, because that kind sets none.
TEST(AdsSettingsTest, ReadsEveryFieldWithUnitIdsOverKindsOverDefaults) {
    const AdsSettingsLoad load = ParseAdsSettings(
        R"({"seed": 7, "initDelay": 0.2, "loadLatency": 2, "fillRate": 0.5, "closeButtonDelay": 4,
            "closeEarly": true, "displayFailRate": 0.25, "networkName": "Test Net", "bannerRefresh": 0,
            "units": {"rewarded": {"fillRate": 0.75, "revenue": 0.05, "duration": 20}},
            "adUnits": {"0123456789abcdef": {"fillRate": 0.1, "loadLatency": 3}},
            "consent": {"status": "required", "formAvailable": false, "latency": 0, "dismissals": 2,
                        "testDevice": "ABC", "updateError": "offline"}})",
        "ads.json");
    // The streamed front() is evaluated only when the check fails, so an empty error list is not
    // read on success.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    const AdsSettings& s = load.settings;
    EXPECT_EQ(s.seed, 7u);
    EXPECT_FLOAT_EQ(s.initDelay, 0.2f);
    EXPECT_FLOAT_EQ(s.closeButtonDelay, 4);
    EXPECT_TRUE(s.closeEarly);
    EXPECT_FLOAT_EQ(s.displayFailRate, 0.25f);
    EXPECT_EQ(s.networkName, "Test Net");
    EXPECT_FLOAT_EQ(s.bannerRefresh, 0);
    // An ad unit id's own entry, then its kind, then the top-level default.
    EXPECT_FLOAT_EQ(s.FillRate(AdUnitKind::Rewarded, "0123456789abcdef"), 0.1f);
    EXPECT_FLOAT_EQ(s.LoadLatency(AdUnitKind::Rewarded, "0123456789abcdef"), 3);
    EXPECT_FLOAT_EQ(s.FillRate(AdUnitKind::Rewarded, "other"), 0.75f);
    EXPECT_FLOAT_EQ(s.LoadLatency(AdUnitKind::Rewarded, "other"), 2);
    EXPECT_DOUBLE_EQ(s.Revenue(AdUnitKind::Rewarded, "0123456789abcdef"), 0.05);
    EXPECT_FLOAT_EQ(s.Duration(AdUnitKind::Rewarded, "other"), 20);
    EXPECT_FLOAT_EQ(s.FillRate(AdUnitKind::Interstitial, "other"), 0.5f);
    // The JSON gives interstitials no revenue at any level, so 0.01 is the built-in value for that
    // kind.
    EXPECT_DOUBLE_EQ(s.Revenue(AdUnitKind::Interstitial, "other"), 0.01);
    EXPECT_EQ(s.consent.status, ConsentStatus::Required);
    EXPECT_FALSE(s.consent.formAvailable);
    EXPECT_EQ(s.consent.dismissals, 2);
    EXPECT_EQ(s.consent.testDevice, "ABC");
    EXPECT_EQ(s.consent.updateError, "offline");
}

// Pins the message format, source then dotted field path then problem, over wrong types, ranges,
// unknown names and text that does not parse.
TEST(AdsSettingsTest, BadFieldsNameSourceFieldAndProblemAndKeepTheirValue) {
    struct Case {
        const char* text;
        const char* expected;  // the start of the one message
    };
    const Case cases[] = {
        {R"({"fillRate": 1.5})", "ads.json: field \"fillRate\": must be between 0 and 1"},
        {R"({"loadLatency": "slow"})", "ads.json: field \"loadLatency\": must be a number of seconds"},
        {R"({"seed": -1})", "ads.json: field \"seed\": must be a whole number, 0 or more"},
        {R"({"closeEarly": 1})", "ads.json: field \"closeEarly\": must be true or false"},
        {R"({"bannerRefresh": 0.5})", "ads.json: field \"bannerRefresh\": must be 0 (never) or between 1 and 3600"},
        {R"({"networkName": ""})", "ads.json: field \"networkName\": must not be empty"},
        {R"({"units": {"video": {}}})", "ads.json: field \"units.video\": unknown kind of unit"},
        {R"({"units": {"rewarded": {"fillrate": 1}}})", "ads.json: field \"units.rewarded.fillrate\": unknown field"},
        {R"({"units": {"rewarded": {"duration": 0}}})", "ads.json: field \"units.rewarded.duration\": must be between"},
        {R"({"adUnits": {"abc": {"revenue": -1}}})", "ads.json: field \"adUnits.abc.revenue\": must be between 0"},
        {R"({"consent": {"status": "maybe"}})", "ads.json: field \"consent.status\": unknown status \"maybe\""},
        {R"({"consent": {"dismissals": 1.5}})", "ads.json: field \"consent.dismissals\": must be a whole number"},
        {R"({"fill": 1})", "ads.json: field \"fill\": unknown field"},
        {R"({"fillRate": )", "ads.json: not valid JSON"},
        {R"([1])", "ads.json: must hold a JSON object"},
    };
    for (const Case& c : cases) {
        const AdsSettingsLoad bad = ParseAdsSettings(c.text, "ads.json");
        // Exactly one message per text; the ASSERT also guards the index below.
        ASSERT_EQ(bad.errors.size(), 1u) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test and the
        // tail of the message may change freely.
        EXPECT_EQ(bad.errors[0].rfind(c.expected, 0), 0u) << bad.errors[0];
        // 1.0 and 0.02 are the values in place when a text sets nothing. In the
        // "adUnits.abc.revenue" case the refused -1 leaves "abc" with the rewarded kind's 0.02.
        EXPECT_FLOAT_EQ(bad.settings.fillRate, 1.0f) << c.text;
        EXPECT_DOUBLE_EQ(bad.settings.Revenue(AdUnitKind::Rewarded, "abc"), 0.02) << c.text;
    }
}

// A refused override does not stop the others: of the five given, three take effect and two are
// reported, in the order they were passed.
TEST(AdsSettingsTest, CommandLineOverridesApplyOverTheFileAndNameTheOption) {
    TempFolder folder;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(folder / "ads.json") << R"({"fillRate": 0.5, "networkName": "File Net"})";
    const AdsSettingsLoad load = LoadAdsSettings(
        folder / "ads.json",
        {"units.rewarded.fillRate=0", "closeEarly=true", "networkName=Cli Net", "fillRate=2", "nonsense"});
    // The override for the rewarded kind (0) wins over the file's top-level 0.5, since "x" has no
    // entry of its own.
    EXPECT_FLOAT_EQ(load.settings.FillRate(AdUnitKind::Rewarded, "x"), 0);
    EXPECT_FLOAT_EQ(load.settings.fillRate, 0.5f) << "a bad override keeps the file's value";
    EXPECT_TRUE(load.settings.closeEarly);
    EXPECT_EQ(load.settings.networkName, "Cli Net") << "a bare word is a string";
    ASSERT_EQ(load.errors.size(), 2u);
    EXPECT_EQ(load.errors[0], "command line \"--ads fillRate=2\": field \"fillRate\": must be between 0 and 1");
    EXPECT_EQ(load.errors[1].rfind("command line \"--ads nonsense\": must be path=value", 0), 0u) << load.errors[1];

    // A file that does not exist is no error and leaves the defaults.
    const AdsSettingsLoad missing = LoadAdsSettings(folder / "none.json");
    EXPECT_TRUE(missing.ok());
    EXPECT_FLOAT_EQ(missing.settings.fillRate, 1.0f);
}

TEST(AdsSettingsTest, OpenReadsTheDataFolderLogsBadFieldsAndReseeds) {
    TempFolder folder;
    std::ofstream(folder / "ads.json") << R"({"seed": 3, "loadLatency": -2})";
    World world;
    AdsServices& ads = world.Service<AdsServices>();
    // The capture has to exist before Open, which logs while it runs.
    LogCapture log;
    const std::vector<std::string> errors = ads.Open(folder.Path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, errors[0]));
    EXPECT_NE(errors[0].find("ads.json: field \"loadLatency\""), std::string::npos) << errors[0];
    EXPECT_EQ(ads.settings().seed, 3u);
    // The refused -2 leaves the default latency of 1 second, while the valid seed in the same file
    // is still taken.
    EXPECT_FLOAT_EQ(ads.settings().loadLatency, 1.0f);
    // Compares the first draw of both generators, so it holds only while nothing has drawn from
    // the services' source since Open.
    Random same(3);
    EXPECT_EQ(ads.random().value(), same.value()) << "the services' random source starts from the settings' seed";
}
