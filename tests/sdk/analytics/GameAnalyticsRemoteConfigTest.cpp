/*
 * Checks how remote values reach GameAnalyticsService and when listeners hear of them. The values
 * come from the settings or from a file in the data folder, and they are delivered through the
 * world loop after Initialize, once the latency has passed. Until then, and when the source is
 * missing or malformed, reads return the caller's default and no update is raised. The last test
 * covers the same values at the settings parser, without a world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Core.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "tests/engine/files/TempFolder.h"

namespace {

// Subscribes in the constructor, before a test opens or initialises the service, so that even an
// update raised too early would be counted.
struct GameAnalyticsRemoteTest : ::testing::Test {
    TempFolder folder;
    World world;
    AnalyticsServices& services = world.Service<AnalyticsServices>();
    GameAnalyticsService& ga = services.gameAnalytics();
    int updates = 0;

    GameAnalyticsRemoteTest() {
        ga.onRemoteConfigsUpdated.Subscribe([this] { ++updates; });
    }
    void WriteRemoteFile(const std::string& text) { std::ofstream(folder.Path() / GameAnalyticsService::RemoteFileName) << text; }
};

}  // namespace

TEST_F(GameAnalyticsRemoteTest, ValuesFromTheSettingsArriveAfterTheLatencyOnceInitialised) {
    AnalyticsSettings s;
    s.latency = 0.5f;
    // Mixes a string, a number and a boolean on purpose: the getter returns text for all three, as
    // "0", "1" and "true".
    s.gameAnalyticsRemote = nlohmann::json{{"UseNoNet", "0"}, {"StartCh", 1}, {"Flag", true}};
    services.Open(folder.Path(), s);
    // Twice the latency goes by here, so the silence shows that the wait begins at Initialize and
    // not at Open.
    world.RunFor(1);
    EXPECT_EQ(updates, 0) << "nothing before the service is initialised";
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("UseNoNet", "1"), "1");

    ga.Initialize();
    EXPECT_EQ(updates, 0) << "never inside the call";
    // Counted from Initialize, 0.45 s is just under the 0.5 s latency and the next 0.1 s crosses
    // it.
    world.RunFor(0.45);
    EXPECT_EQ(updates, 0);
    world.RunFor(0.1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(ga.IsRemoteConfigsReady());
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("UseNoNet", "1"), "0");
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("StartCh", "0"), "1");
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("Flag", ""), "true");
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("Unknown", "dflt"), "dflt");
    ASSERT_EQ(ga.RecordsOf("remote_configs").size(), 1u);
    EXPECT_EQ(ga.RecordsOf("remote_configs")[0]["values"]["UseNoNet"], "0");

    ga.Initialize();  // a second start changes nothing
    world.RunFor(1);
    EXPECT_EQ(updates, 1);
}

TEST_F(GameAnalyticsRemoteTest, ValuesComeFromTheDataFolderFileWhenTheSettingsHaveNone) {
    // The file is in place before Open, and the settings passed to Open carry no remote values
    // that could take its place.
    WriteRemoteFile(R"({"StartCh": "1"})");
    services.Open(folder.Path());
    ga.Initialize();
    world.RunFor(0.5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("StartCh", "0"), "1");
}

TEST_F(GameAnalyticsRemoteTest, WithoutValuesOrWithABrokenFileNoUpdateComesAndDefaultsStay) {
    const struct {
        const char* file;  // null: no file at all
        const char* error;
    } cases[] = {
        {nullptr, nullptr},
        {R"({"UseNoNet": )", "game_analytics_remote.json: not valid JSON"},
        {R"(["UseNoNet"])", "game_analytics_remote.json: must hold a JSON object of key and value"},
        {R"({"UseNoNet": {"a": 1}})",
         "game_analytics_remote.json: field \"UseNoNet\": must be a string, a number or true/false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // A fresh folder, world and counter for each case keep the file, records and updates of
        // one case out of the next.
        TempFolder f;
        World w;
        AnalyticsServices& svc = w.Service<AnalyticsServices>();
        int raised = 0;
        svc.gameAnalytics().onRemoteConfigsUpdated.Subscribe([&] { ++raised; });
        if (c.file) std::ofstream(f.Path() / GameAnalyticsService::RemoteFileName) << c.file;
        // Created before Open, so the error is caught whether it is logged while opening or during
        // the later fetch.
        LogCapture log;
        svc.Open(f.Path());
        svc.gameAnalytics().Initialize();
        w.RunFor(1);
        EXPECT_EQ(raised, 0);
        EXPECT_FALSE(svc.gameAnalytics().IsRemoteConfigsReady());
        EXPECT_EQ(svc.gameAnalytics().GetRemoteConfigsValueAsString("UseNoNet", "1"), "1");
        EXPECT_TRUE(svc.gameAnalytics().RecordsOf("remote_configs").empty());
        if (c.error) {
            // Other log lines are tolerated; it is enough that one line at Error level contains
            // the expected text.
            bool named = false;
            for (const LogLine& l : log.Lines())
                named |= l.level == LogLevel::Error && l.text.find(c.error) != std::string::npos;
            EXPECT_TRUE(named) << c.error;
        }
    }
}

TEST(GameAnalyticsRemoteSettingsTest, AnalyticsJsonTakesTheRemoteObjectAndNamesBadValues) {
    const AnalyticsSettingsLoad good =
        ParseAnalyticsSettings(R"({"gameAnalyticsRemote": {"UseNoNet": "0", "StartCh": 1}})", "analytics.json");
    ASSERT_TRUE(good.ok()) << good.errors.front();
    EXPECT_EQ(good.settings.gameAnalyticsRemote->at("UseNoNet"), "0");

    const AnalyticsSettingsLoad notObject = ParseAnalyticsSettings(R"({"gameAnalyticsRemote": 3})", "analytics.json");
    ASSERT_EQ(notObject.errors.size(), 1u);
    EXPECT_EQ(notObject.errors[0], "analytics.json: field \"gameAnalyticsRemote\": must be a JSON object of key and value");
    const AnalyticsSettingsLoad badValue =
        ParseAnalyticsSettings(R"({"gameAnalyticsRemote": {"UseNoNet": [0]}})", "analytics.json");
    ASSERT_EQ(badValue.errors.size(), 1u);
    // The bad entry is named by its path, object first and key after the dot.
    EXPECT_EQ(badValue.errors[0],
              "analytics.json: field \"gameAnalyticsRemote.UseNoNet\": must be a string, a number or true/false");
    // One unusable value rejects the whole object, so the setting stays unset rather than holding
    // part of the entries.
    EXPECT_FALSE(badValue.settings.gameAnalyticsRemote.has_value());
}
