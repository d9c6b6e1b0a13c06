/*
 * Boots a world with the registered scenes, steps it frame by frame and checks what each scene
 * shows, starts and leaves behind. A scene change is only asked for by LoadScene and takes effect
 * in the following Step, so the checks come after a step. The splash tests share one helper that
 * builds the world and brings the splash up, then read its objects by path. The hand-over test
 * goes on stepping until the menu is active and measures the times against the world's own clock.
 * Tests that build a world open a scoped pref store first, so it outlives that world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/ABTestController.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/AdsIds_Qn.h"
#include "game/analytics/firebasecall.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/SceneCatalog.h"

TEST(SceneCatalogTest, ScenesAreInBuildOrderAndTheSplashServicesLiveOn) {
    ScopedPrefStore prefs;
    World w;
    SceneManager& scenes = w.Service<SceneManager>();
    RegisterScenes(scenes);
    // The splash has to be index 0 and the menu 1: the order of registration decides these
    // numbers.
    EXPECT_EQ(scenes.BuildIndexOf("splash"), 0);
    EXPECT_EQ(scenes.BuildIndexOf("MenuScene"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("GamePlayOffroad"), 2);

    scenes.LoadScene("splash");
    // Without this step the splash is not built yet and both Instance pointers checked next could
    // still be null.
    w.Step();
    ASSERT_NE(firebasecall::Instance.get(), nullptr);
    ASSERT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    scenes.LoadScene("MenuScene");
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
    EXPECT_NE(firebasecall::Instance.get(), nullptr);
    EXPECT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    EXPECT_NE(SoundManager::Instance.get(), nullptr);
    // The remote switches keep listening for the whole run.
    EXPECT_NE(w.FindObjectOfType<ABTestController>(), nullptr);
    EXPECT_NE(w.FindObjectOfType<AdsIds_Qn>(), nullptr);
    // The showroom's hall is the menu's own: the next scene starts without its fog.
    EXPECT_TRUE(w.Service<RenderSettings>().fog);
    // Going back to the splash replaces the menu, so fog switched on there has to be off again
    // after the step.
    scenes.LoadScene("splash");
    w.Step();
    EXPECT_FALSE(w.Service<RenderSettings>().fog);
    // Compared with freshly made settings rather than a written-out colour, so a changed default
    // does not break the test.
    EXPECT_EQ(w.Service<RenderSettings>().ambientLight, RenderSettings(w).ambientLight);
}

namespace {

// A world already standing on the splash. `w` must stay declared above `scenes`, because members
// are initialised in that order and the reference is taken from the world.
struct SplashRun {
    World w;
    SceneManager& scenes = w.Service<SceneManager>();
    SplashRun() {
        RegisterScenes(scenes);
        scenes.LoadScene("splash");
        w.Step();  // the scene is built at the end of this frame
    }
    // Gives null both when the path finds no object and when the object has no Text, so a test can
    // assert on the result before reading it.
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
    // An upper bound instead of exactly 0 leaves room for a little progress in the first frame.
    EXPECT_LT(bar->GetComponent<Image>()->fillAmount(), 0.05f);
}

// One second in, the splash asks its loading screen for the menu with a minimum of 4 s
// (an app-open advert is loaded) or 12 s (none is); the bar and the percentage follow
// the loader, and the menu replaces the splash when the time is up.
TEST(SplashTest, HandsOverToTheMenuThroughItsLoadingScreen) {
    ScopedPrefStore prefs;
    SplashRun run;
    const SceneLoader* loader = run.w.FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    const Image* bar = run.w.Find("SplashCanvas/LoadingBack/LoadingBar")->GetComponent<Image>();
    const Text* percent = run.TextAt("SplashCanvas/LoadingText");

    // Taken after the helper's first step, so the times below count from the splash being up, not
    // from the world's creation.
    const double start = run.w.time().realtimeSinceStartup();
    std::optional<double> loadingFrom, switchedAt;
    bool sawMiddle = false;
    // 900 frames are 15 s at 60 a second, enough for the 1 s wait plus the longer 12 s minimum, 13
    // s together. A splash that never hands over ends the loop instead of hanging it.
    for (int frame = 0; frame < 60 * 15 && !switchedAt; ++frame) {
        run.w.Step();
        const double t = run.w.time().realtimeSinceStartup() - start;
        // Checked before the loader is read: `loader`, `bar` and `percent` were found in the
        // splash and are not used again once another scene is active.
        if (run.scenes.activeScene() != "splash") {
            switchedAt = t;
            break;
        }
        if (!loader->isLoading()) continue;
        if (!loadingFrom) {
            loadingFrom = t;
            EXPECT_EQ(loader->loadingScene(), "MenuScene");
        }
        // Sampled once near the middle, where a bar stuck at empty or full would differ clearly
        // from the loader.
        if (!sawMiddle && loader->progress() > 0.4f && loader->progress() < 0.6f) {
            sawMiddle = true;
            EXPECT_NEAR(bar->fillAmount(), loader->progress(), 0.02f);
            EXPECT_EQ(percent->text, LoadingProgressBar::PercentText(loader->progress()));
        }
    }
    ASSERT_TRUE(loadingFrom.has_value());
    EXPECT_NEAR(*loadingFrom, 1.0, 0.05);
    EXPECT_TRUE(sawMiddle);
    ASSERT_TRUE(switchedAt.has_value()) << "still on the splash after 15 s";
    EXPECT_EQ(run.scenes.activeScene(), "MenuScene");
    // The time on the loading screen alone, without the wait before it: loading from 1.0 s and
    // switching at 5.0 s gives 4, which passes, while a switch at 9.0 s gives 8 and fails.
    const double shown = *switchedAt - *loadingFrom;
    EXPECT_TRUE(std::abs(shown - 4) < 0.1 || std::abs(shown - 12) < 0.1) << shown;
}

// The menu chooses the mode now: the splash leaves a new profile's mode unwritten.
TEST(SplashTest, LeavesANewProfilesModeToTheMenu) {
    ScopedPrefStore prefs;
    SplashRun run;
    // 1.2 s is past the request at about 1 s but well before the earliest hand-over at about 5 s,
    // so the splash's loader is still there to ask.
    run.w.RunFor(1.2);
    ASSERT_TRUE(run.w.FindObjectOfType<SceneLoader>()->isLoading());
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsManager::gameMode));
}

// 0.335 is 33.5 %, which must round up to 34 where cutting off would give 33. Progress past either
// end is held at the limit: 1.7 reads 100 and -0.2 reads 0.
TEST(SplashTest, PercentTextRoundsAndStaysInRange) {
    EXPECT_EQ(LoadingProgressBar::PercentText(0), "Loading 0%");
    EXPECT_EQ(LoadingProgressBar::PercentText(0.335f), "Loading 34%");
    EXPECT_EQ(LoadingProgressBar::PercentText(1), "Loading 100%");
    EXPECT_EQ(LoadingProgressBar::PercentText(1.7f), "Loading 100%");
    EXPECT_EQ(LoadingProgressBar::PercentText(-0.2f), "Loading 0%");
}
