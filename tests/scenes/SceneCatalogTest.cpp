#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/firebasecall.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SplashScreen.h"

TEST(SceneCatalogTest, ScenesAreInBuildOrderAndTheSplashServicesLiveOn) {
    ScopedPrefStore prefs;
    World w;
    SceneManager& scenes = w.Service<SceneManager>();
    RegisterScenes(scenes);
    EXPECT_EQ(scenes.BuildIndexOf("splash"), 0);
    EXPECT_EQ(scenes.BuildIndexOf("MenuScene"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("GamePlayOffroad"), 2);

    scenes.LoadScene("splash");
    w.Step();
    ASSERT_NE(firebasecall::Instance.get(), nullptr);
    ASSERT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    scenes.LoadScene("MenuScene");
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
    EXPECT_NE(firebasecall::Instance.get(), nullptr);
    EXPECT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    EXPECT_NE(SoundManager::Instance.get(), nullptr);
}

namespace {

struct SplashRun {
    World w;
    SceneManager& scenes = w.Service<SceneManager>();
    SplashRun() {
        RegisterScenes(scenes);
        scenes.LoadScene("splash");
        w.Step();  // the scene is built at the end of this frame
    }
    Text* TextAt(const char* path) const {
        GameObject* go = w.Find(path);
        return go ? go->GetComponent<Text>() : nullptr;
    }
};

}  // namespace

TEST(SplashTest, ShowsTitleTagLineAndAnEmptyLoadingBar) {
    ScopedPrefStore prefs;
    SplashRun run;
    ASSERT_EQ(run.scenes.activeScene(), "splash");
    GameObject* canvas = run.w.Find("SplashCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_NE(canvas->GetComponent<Canvas>(), nullptr);
    ASSERT_NE(run.TextAt("SplashCanvas/Title"), nullptr);
    EXPECT_EQ(run.TextAt("SplashCanvas/Title")->text, "Crude Haul");
    ASSERT_NE(run.TextAt("SplashCanvas/TagLine"), nullptr);
    EXPECT_FALSE(run.TextAt("SplashCanvas/TagLine")->text.empty());
    ASSERT_NE(run.TextAt("SplashCanvas/LoadingText"), nullptr);
    EXPECT_EQ(run.TextAt("SplashCanvas/LoadingText")->text, "Loading 0%");
    GameObject* bar = run.w.Find("SplashCanvas/LoadingBack/LoadingBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetComponent<Image>(), nullptr);
    EXPECT_EQ(bar->GetComponent<Image>()->type, ImageType::Filled);
    EXPECT_LT(bar->GetComponent<Image>()->fillAmount(), 0.05f);
}

// The loading screen shows for its 3 s of real time even with the game paused, the bar and
// the percentage following the loader; then the level is loaded in its place.
TEST(SplashTest, HandsOverToTheLevelAfterThreeSecondsOfRealTime) {
    ScopedPrefStore prefs;
    SplashRun run;
    run.w.time().SetTimeScale(0);  // real time, not game time, counts
    const SceneLoader* loader = run.w.FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    const Image* bar = run.w.Find("SplashCanvas/LoadingBack/LoadingBar")->GetComponent<Image>();
    const Text* percent = run.TextAt("SplashCanvas/LoadingText");

    const double start = run.w.time().realtimeSinceStartup();
    bool sawHalf = false;
    std::optional<double> switchedAt;
    for (int frame = 0; frame < 60 * 5 && !switchedAt; ++frame) {
        const double t = run.w.time().realtimeSinceStartup() - start;
        if (!sawHalf && t > 1.45 && t < 1.6) {
            sawHalf = true;
            EXPECT_EQ(loader->loadingScene(), "GamePlayOffroad");
            EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.06f);
            EXPECT_TRUE(percent->text == "Loading 48%" || percent->text == "Loading 49%" ||
                        percent->text == "Loading 50%" || percent->text == "Loading 51%" ||
                        percent->text == "Loading 52%")
                << percent->text;
        }
        run.w.Step();
        if (run.scenes.activeScene() != "splash") switchedAt = run.w.time().realtimeSinceStartup() - start;
    }
    EXPECT_TRUE(sawHalf);
    ASSERT_TRUE(switchedAt.has_value()) << "still on the splash after 5 s";
    EXPECT_EQ(run.scenes.activeScene(), "GamePlayOffroad");
    EXPECT_GE(*switchedAt, 3.0);
    EXPECT_LT(*switchedAt, 3.2);
}

// A profile that never chose a mode starts on the first objective level; a saved choice stays.
TEST(SplashTest, NewProfileGetsObjectiveLevelOneAndASavedModeIsKept) {
    struct Case {
        const char* saved;  // null: a new profile
        int savedList;
        const char* mode;
        int list;
    };
    for (const Case c : {Case{nullptr, 0, "challange", 0}, Case{"ParkingMode", 1, "ParkingMode", 1},
                         Case{"free", 1, "free", 1}}) {
        SCOPED_TRACE(c.saved ? c.saved : "new profile");
        ScopedPrefStore prefs;
        if (c.saved) {
            PrefsManager::SetGameMode(c.saved);
            PrefsManager::SetLevelMode(c.savedList);
        }
        SplashRun run;
        run.w.Step();  // the hand-over starts on the splash's first frame
        ASSERT_TRUE(run.w.FindObjectOfType<SceneLoader>()->isLoading());
        EXPECT_EQ(PrefsManager::GetGameMode(), c.mode);
        EXPECT_EQ(PrefsManager::GetLevelMode(), c.list);
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    }
}

TEST(SplashTest, PercentTextRoundsAndStaysInRange) {
    EXPECT_EQ(SplashLoader::PercentText(0), "Loading 0%");
    EXPECT_EQ(SplashLoader::PercentText(0.335f), "Loading 34%");
    EXPECT_EQ(SplashLoader::PercentText(1), "Loading 100%");
    EXPECT_EQ(SplashLoader::PercentText(1.7f), "Loading 100%");
    EXPECT_EQ(SplashLoader::PercentText(-0.2f), "Loading 0%");
}
