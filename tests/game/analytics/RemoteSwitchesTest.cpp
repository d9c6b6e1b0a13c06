/*
 * Plays the first scene's switch components against chosen remote values and checks what reaches
 * the live switch, the stored preferences and the game-start variant. A scene run resets the
 * static switch, opens the services in its own temporary folder and then adds the components. The
 * test lets simulated time pass so that the configuration can arrive, then reads the results. The
 * preference store is declared before the runs and outlasts them, so the markers stored by one run
 * decide whether the next one still takes a remote value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/analytics/ABTestController.h"
#include "game/analytics/AdsIds_Qn.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "tests/engine/files/TempFolder.h"

namespace {

constexpr const char* kUseNoNetPrefs = "useNoNetPrefs";
constexpr const char* kFreeFlowReceived = "ABTestFreeFlowBRecieved";
constexpr const char* kStartChReceived = "ABTestingRecieved";

/// One run of the first scene: the services with the given game-analytics
/// remote values (none: nothing configured), and both switch components.
struct SceneRun {
    // Members are destroyed in reverse order, so the folder outlives the world whose services
    // write into it. The services reference is taken from the world and has to stay declared below
    // it.
    TempFolder folder;
    World world;
    AnalyticsServices& services = world.Service<AnalyticsServices>();
    ABTestController* controller = nullptr;

    // The switch is static and would otherwise carry over from an earlier run. The services are
    // opened before the components are added, and the override fields are filled in the callback,
    // so both are in place before the first frame.
    explicit SceneRun(std::optional<nlohmann::json> remote, bool testOverride = false, int testValue = 0) {
        ABTestController::useNoNet = 1;  // a new run starts with the switch on
        AnalyticsSettings s;
        s.gameAnalyticsRemote = std::move(remote);
        services.Open(folder.Path(), s);
        GameObject* first = world.CreateGameObject("ABTest");
        controller = first->AddComponentWith<ABTestController>([&](ABTestController& c) {
            c.isTestingNoNet = testOverride;
            c.testingNoNetValue = testValue;
        });
        world.CreateGameObject("AdsIds")->AddComponent<AdsIds_Qn>();
    }
    // Puts the static switch back to on, so a run that ended with 0 does not leak into the next
    // test.
    ~SceneRun() { ABTestController::useNoNet = 1; }
    GameAnalyticsService& ga() { return services.gameAnalytics(); }
};

}  // namespace

TEST(RemoteSwitchesTest, UseNoNetIsTakenInTheFirstRunOnlyAndAnUnknownValueLeavesThePreference) {
    struct Case {
        const char* remote;
        std::optional<int> storedBefore;  // "useNoNetPrefs" before the run; nullopt: never written
        int stored;                       // -1: still never written
        int useNoNet;
    };
    // With no stored preference, "maybe" writes nothing and the switch still ends at 0, the value
    // an absent key reads as. With 1 stored beforehand, the same "maybe" ends at 1.
    const Case cases[] = {
        {"0", std::nullopt, 0, 0},
        {"1", 0, 1, 1},
        {"maybe", std::nullopt, -1, 0},
        {"maybe", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + (c.storedBefore ? " stored " + std::to_string(*c.storedBefore) : ""));
        ScopedPrefStore prefs;
        if (c.storedBefore) PlayerPrefs::SetInt(kUseNoNetPrefs, *c.storedBefore);
        SceneRun run(nlohmann::json{{"UseNoNet", c.remote}});
        run.world.RunFrames(1);
        EXPECT_EQ(ABTestController::useNoNet, 1) << "on until the service reports its configuration";
        run.world.RunFor(0.5);
        EXPECT_EQ(ABTestController::useNoNet, c.useNoNet);
        // The marker is written for an unusable value too, so "maybe" also uses up the first run.
        EXPECT_TRUE(PlayerPrefs::HasKey(kFreeFlowReceived));
        EXPECT_EQ(PlayerPrefs::HasKey(kUseNoNetPrefs), c.stored >= 0);
        if (c.stored >= 0) {
            EXPECT_EQ(PlayerPrefs::GetInt(kUseNoNetPrefs), c.stored);
        }
    }
}

TEST(RemoteSwitchesTest, ARemoteZeroTurnsTheNoInternetCheckOffForThatRunOnly) {
    ScopedPrefStore prefs;
    {
        // The inner block ends this run, world included, before the next one opens. The
        // preferences are then the one thing the two runs share.
        SceneRun first(nlohmann::json{{"UseNoNet", "0"}});
        first.world.RunFor(0.5);
        EXPECT_EQ(ABTestController::useNoNet, 0);
    }
    SceneRun next(nlohmann::json{{"UseNoNet", "0"}});
    next.world.RunFor(1);
    EXPECT_EQ(ABTestController::useNoNet, 1) << "the stored 0 is not read back once the marker exists";
    EXPECT_EQ(PlayerPrefs::GetInt(kUseNoNetPrefs), 0);
}

TEST(RemoteSwitchesTest, TheTestOverrideWinsFromTheFirstFrameAndTheRemoteValueIsNeverAsked) {
    ScopedPrefStore prefs;
    SceneRun run(nlohmann::json{{"UseNoNet", "1"}}, true, 0);
    run.world.RunFrames(1);
    EXPECT_EQ(ABTestController::useNoNet, 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(kUseNoNetPrefs, -1), 0);
    run.world.RunFor(1);
    EXPECT_EQ(ABTestController::useNoNet, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(kFreeFlowReceived));
}

TEST(RemoteSwitchesTest, StartChSetsTheGameStartVariantOnlyForZeroOrOneAndOncePerInstall) {
    const struct {
        const char* remote;
        int before, after;
    } cases[] = {{"1", 0, 1}, {"0", 1, 0}, {"x", 1, 1}, {"x", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " over " + std::to_string(c.before));
        ScopedPrefStore prefs;
        PrefsManager::SetGameStartABTesting(c.before);
        {
            SceneRun run(nlohmann::json{{"StartCh", c.remote}});
            run.world.RunFor(0.5);
            EXPECT_EQ(PrefsManager::GameStartABTesting(), c.after);
            EXPECT_TRUE(PlayerPrefs::HasKey(kStartChReceived));
        }
        // Offers the opposite of the value now held, so taking it by mistake would show. After
        // {"x", 1, 1} the second run sends "0" and the variant must stay 1: a rejected value
        // counts as the one chance as well.
        SceneRun later(nlohmann::json{{"StartCh", c.after == 1 ? "0" : "1"}});
        later.world.RunFor(0.5);
        EXPECT_EQ(PrefsManager::GameStartABTesting(), c.after) << "taken once per install";
    }
}

TEST(RemoteSwitchesTest, WithoutRemoteConfigurationTheDefaultsStayAndNothingIsStored) {
    ScopedPrefStore prefs;
    SceneRun run(std::nullopt);
    run.world.RunFor(2);
    EXPECT_EQ(ABTestController::useNoNet, 1);
    for (const char* key : {kUseNoNetPrefs, kFreeFlowReceived, kStartChReceived, "FreeModeABTesting"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST(RemoteSwitchesTest, TheControllerStartsGameAnalyticsSoLevelProgressionIsRecorded) {
    ScopedPrefStore prefs;
    SceneRun run(std::nullopt);
    // No frame has run yet, so the service must already have been started while the components
    // were being added.
    EXPECT_TRUE(run.ga().initialized());
    LogCapture log;
    AnalyticsEvents::SendProgression(run.world, ProgressionStatus::Start, 3);
    ASSERT_EQ(run.ga().RecordsOf("progression").size(), 1u);
    EXPECT_EQ(run.ga().RecordsOf("progression")[0]["progression"], " Level 3");
    EXPECT_FALSE(log.Contains("Game analytics is not initialised; dropped \" Level 3\""));
}

TEST(RemoteSwitchesTest, AComponentDestroyedBeforeTheUpdateIsSkipped) {
    ScopedPrefStore prefs;
    SceneRun run(nlohmann::json{{"UseNoNet", "0"}, {"StartCh", "1"}});
    run.world.RunFrames(1);  // the controller subscribes on its first frame
    // The services belong to the world and not to an object, so the configuration still arrives
    // after every object is gone.
    for (GameObject* obj : run.world.AllObjects()) run.world.Destroy(obj);
    run.world.RunFor(1);
    EXPECT_EQ(ABTestController::useNoNet, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(kFreeFlowReceived));
    EXPECT_FALSE(PlayerPrefs::HasKey(kStartChReceived));
    // The fallback "1" differs from the configured "0", so reading "0" proves that the value came
    // from the configuration.
    EXPECT_EQ(run.ga().GetRemoteConfigsValueAsString("UseNoNet", "1"), "0") << "the update itself did arrive";
}
