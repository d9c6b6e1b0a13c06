/*
 * Follows the player from launch to the menu: two splash components, a timed hide and the loading
 * bars. The splash fixtures register a menu scene whose builder records that it ran, and the tests
 * advance the world until that record changes. The bar tests let time pass and compare fill
 * amounts and texts with what the rate should have given. Changing the time scale in some of them
 * tells waits on game time from real ones and shows which components set the scale back to 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/FilledLoading.h"
#include "game/menus/LoadingProgress.h"
#include "game/menus/LoadingScript.h"
#include "game/menus/SceneSwitch_Qn.h"
#include "game/menus/SplashManager.h"
#include "game/menus/filled.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

// ---- the splash switch ----

class SceneSwitchTest : public AdsFixture {
protected:
    // Real time at which the menu scene was built. It is -1 until then, so a wait can test for `>=
    // 0`, and it has to be put back to -1 before a second launch in the same test.
    double menuBuiltAt = -1;

    SceneSwitchTest() {
        SceneManager& scenes = world.Service<SceneManager>();
        scenes.Register("splash", [](World&) {});
        scenes.Register("MenuScene", [this](World& w) { menuBuiltAt = w.time().realtimeSinceStartup(); });
    }

    /// The splash scene: its loading screen and the switch; returns the launch time.
    double Launch(bool withLoader = true) {
        // Stays null when no loader is wanted, the case in which the switch logs an error and
        // loads the menu itself.
        SceneLoader* loader = nullptr;
        if (withLoader) loader = world.CreateGameObject("LoadingScreen")->AddComponent<SceneLoader>();
        world.CreateGameObject("SceneSwitch")->AddComponentWith<SceneSwitch_Qn>([&](SceneSwitch_Qn& s) {
            s.loader = loader;
        });
        return world.time().realtimeSinceStartup();
    }
};

TEST_F(SceneSwitchTest, TheMenuComesFiveSecondsAfterLaunchWithALoadedAppOpenAdvertShownJustBefore) {
    StartAds();  // the app-open advert is loaded by now
    const double launched = Launch();
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 1);
    EXPECT_TRUE(world.Service<Screen>().neverSleep);

    // The runs end at 0.98 s and 1.02 s after launch, on either side of the switch's look for an
    // advert at one second.
    world.RunFor(0.98);
    EXPECT_FALSE(log.Contains("Already load"));
    world.RunFor(0.04);
    EXPECT_TRUE(log.Contains("Already load"));
    ASSERT_TRUE(world.RunUntil([&] { return ads.overlay().showing(); }, 600));
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::AppOpen);
    // Counted from launch, the steps are the look at 1 s, the advert at 4 s and the menu at 5 s,
    // so the advert has one second before the scene changes.
    EXPECT_NEAR(world.time().realtimeSinceStartup() - launched, 4, 0.05);

    ASSERT_TRUE(world.RunUntil([&] { return menuBuiltAt >= 0; }, 900));
    EXPECT_GE(menuBuiltAt - launched, 5.0);
    EXPECT_LT(menuBuiltAt - launched, 5.1);
}

TEST_F(SceneSwitchTest, WithoutALoadedAppOpenAdvertTheMenuComesThirteenSecondsAfterLaunch) {
    // Set before StartAds(), because that call is what loads the adverts; with a fill of 0 there
    // is no app-open advert to find.
    Fill(AdUnitKind::AppOpen, 0);
    StartAds();
    const double launched = Launch();
    ASSERT_TRUE(world.RunUntil([&] { return menuBuiltAt >= 0; }, 1200));
    EXPECT_TRUE(log.Contains("Already not load"));
    EXPECT_GE(menuBuiltAt - launched, 13.0);
    EXPECT_LT(menuBuiltAt - launched, 13.1);
    EXPECT_FALSE(ads.overlay().showing());
}

TEST_F(SceneSwitchTest, WithoutAnAdManagerOrALoaderThePlayerStillReachesTheMenu) {
    // No ad manager: taken as no advert loaded.
    double launched = Launch();
    ASSERT_TRUE(world.RunUntil([&] { return menuBuiltAt >= 0; }, 1200));
    EXPECT_TRUE(log.Contains("Already not load"));
    EXPECT_GE(menuBuiltAt - launched, 13.0);

    // No loader either: the menu is loaded directly instead of leaving the player on the splash.
    menuBuiltAt = -1;
    // Had the record kept the first menu's time, the wait below would end at once. Without a
    // loader the menu follows after about 1 s instead of 13.
    launched = Launch(false);
    ASSERT_TRUE(world.RunUntil([&] { return menuBuiltAt >= 0; }, 200));
    EXPECT_NEAR(menuBuiltAt - launched, 1, 0.05);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "SceneSwitch_Qn on 'SceneSwitch': no scene loader set; loading \"MenuScene\" directly"));
}

// ---- the other splash ----

class SplashManagerTest : public ::testing::Test {
protected:
    ScopedPrefStore prefs;
    World w;
    LogCapture log;
    // Name of the menu scene once it has been built, empty before. The loop over both settings
    // clears it each round, or the second round would see the first one's menu.
    std::string built;

    // The order of registration matters: the splash comes first and the menu second, which makes
    // the menu build index 1, the one the component loads.
    SplashManagerTest() {
        SceneManager& scenes = w.Service<SceneManager>();
        scenes.Register("splash", [](World&) {});
        scenes.Register("MenuScene", [this](World&) { built = "MenuScene"; });
    }
};

TEST_F(SplashManagerTest, ErasesThePreferencesWhenAskedAndLoadsBuildIndexOneAfterThreeSeconds) {
    for (const bool deletePrefs : {false, true}) {
        SCOPED_TRACE(deletePrefs);
        built.clear();
        // Stored again in each round so that the key exists before the splash runs; it can then be
        // missing only because `deletePrefs` erased it.
        PrefsManager::SetCoinsValue(700);
        w.CreateGameObject("Splash")->AddComponentWith<SplashManager>([&](SplashManager& s) { s.deletePrefs = deletePrefs; });
        w.RunFor(0.1);
        EXPECT_EQ(PlayerPrefs::HasKey(PrefsManager::coinsEarned), !deletePrefs);
        // 0.1 + 2.85 = 2.95 s, just short of the three seconds; the next 0.1 s passes them.
        w.RunFor(2.85);
        EXPECT_EQ(built, "");
        w.RunFor(0.1);
        EXPECT_EQ(built, "MenuScene");
    }
}

TEST_F(SplashManagerTest, TheLoadButtonShowsThePercentageAndLetsTheSceneInAtNinetyPercent) {
    Text* text = w.CreateGameObject("Percent")->AddComponent<Text>();
    SplashManager* splash =
        w.CreateGameObject("Splash")->AddComponentWith<SplashManager>([&](SplashManager& s) { s.m_Text = text; });
    w.RunFrames(1);
    splash->LoadButton();
    w.RunFrames(1);
    EXPECT_TRUE(log.Contains("Pro :0"));
    EXPECT_EQ(text->text, "Loading 0%");
    // The switch takes the splash's objects with it: read the text while it lives.
    const Ref<Text> percent(text);
    std::string lastShown;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // The Ref turns false once the text's object is gone, so the copy keeps the last text
            // shown, whereas reading through `text` after the switch would use a dead object.
            if (percent) lastShown = percent->text;
            return !built.empty();
        },
        10));
    EXPECT_EQ(lastShown, "Loading 90%");
    EXPECT_EQ(built, "MenuScene");

    // 0.125 is 12.5 percent and has to show as 12, not 13. It has an exact binary form, so
    // rounding in the float cannot decide the case.
    const std::pair<float, const char*> texts[] = {
        {0, "Loading 0%"}, {0.125f, "Loading 12%"}, {0.5f, "Loading 50%"}, {0.9f, "Loading 90%"}, {1, "Loading 100%"}};
    for (const auto& [progress, expected] : texts) EXPECT_EQ(SplashManager::LoadingText(progress), expected);
}

// ---- loading bars ----

TEST(LoadingProgressTest, OnePercentPerSecondTakesAHundredSecondsAndNeverShowsMoreThanAHundred) {
    World w;
    GameObject* bar = w.CreateGameObject("Loading");
    bar->SetActive(false);
    Slider* slider = w.CreateGameObject("Slider", bar)->AddComponent<Slider>();
    Text* text = w.CreateGameObject("Amount", bar)->AddComponent<Text>();
    // Differs from "0%" on purpose: the check after the enable then proves that the component
    // reset the text.
    text->text = "50%";
    LoadingProgress* progress = bar->AddComponentWith<LoadingProgress>([&](LoadingProgress& p) {
        p.slider = slider;
        p.ShowLoadingAmount = text;
        p.multiplaxer = 1;
    });
    w.time().SetTimeScale(0);  // a loading screen shown from a paused level still moves
    bar->SetActive(true);
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_EQ(text->text, "0%");
    EXPECT_EQ(progress->loadingProgress, 0.0f);

    const double start = w.time().time();
    int shownMost = 0;
    // The 110 s limit ends the loop even if the bar never hides itself; the check after it then
    // fails instead of the test hanging.
    while (bar->activeSelf() && w.time().time() - start < 110) {
        w.Step();
        // std::stoi stops at the percent sign, so "57%" reads as 57.
        shownMost = std::max(shownMost, std::stoi(text->text));
        // Hiding early fails at once. The last half second is left out because summed frame times
        // need not land exactly on 100.
        if (w.time().time() - start < 99.5) {
            ASSERT_TRUE(bar->activeSelf());
        }
    }
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_NEAR(w.time().time() - start, 100, 0.05);
    EXPECT_LE(shownMost, 100);
    EXPECT_GE(shownMost, 99);
    EXPECT_NEAR(slider->value(), 1.0f, 0.001f);
}

TEST(LoadingScriptTest, HidesItsObjectAfterItsTimeOfGameTime) {
    World w;
    GameObject* obj = w.CreateGameObject("Tip");
    obj->AddComponentWith<LoadingScript>([](LoadingScript& s) { s.time = 2; });
    // Leaves 0.05 s of the two seconds. The five seconds at time scale 0 use none of it, and the
    // last 0.1 s goes past it.
    w.RunFor(1.95);
    EXPECT_TRUE(obj->activeSelf());
    w.time().SetTimeScale(0);
    w.RunFor(5);
    EXPECT_TRUE(obj->activeSelf()) << "game time stood still";
    w.time().SetTimeScale(1);
    w.RunFor(0.1);
    EXPECT_FALSE(obj->activeSelf());
}

// Builds either type of bar and hands its image back through `fill`. Nothing assigns the image to
// the bar, so the child has to exist before the object is switched on for the component to find
// it.
template <class Bar>
Bar* MakeBar(World& w, Image*& fill) {
    GameObject* obj = w.CreateGameObject("Bar");
    obj->SetActive(false);
    fill = w.CreateGameObject("Filled", obj)->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->SetFillAmount(0);
    Bar* bar = obj->AddComponent<Bar>();
    obj->SetActive(true);
    return bar;
}

TEST(FillBarTest, BothBarsStopAtTheirEndpointAtTheirOwnRateAndEmptyWhenSwitchedOff) {
    World w;
    Image* statFill = nullptr;
    Image* loadFill = nullptr;
    filled* statBar = MakeBar<filled>(w, statFill);
    MakeBar<FilledLoading>(w, loadFill);
    w.time().SetTimeScale(0.5f);
    w.RunFrames(1);  // FilledLoading's first frame puts the time scale back to 1
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    w.RunFor(2);
    // 50 units at 60 per second: 0.83 s, the last frame may overshoot by one step.
    EXPECT_NEAR(statFill->fillAmount(), 0.5f, 0.011f);
    // The same 50 units are 0.5 of the first bar and about 0.083 of this one, which needs 600 to
    // be full. One unit is 0.01 of the first and about 0.0017 of the second, hence the different
    // tolerances.
    EXPECT_NEAR(loadFill->fillAmount(), 50.0f / 600.0f, 0.002f);
    EXPECT_GE(statBar->stratpoint, 50.0f);

    statBar->gameObject().SetActive(false);
    EXPECT_EQ(statFill->fillAmount(), 0.0f);
    EXPECT_EQ(statBar->stratpoint, 0.0f);
}

TEST(FillBarTest, SetEndpointDuringARunningFillRestartsFromAnEmptyBar) {
    World w;
    Image* fill = nullptr;
    filled* bar = MakeBar<filled>(w, fill);
    bar->SetEndpoint(100);
    w.RunFor(0.5);
    // Half a second at 60 units per second is 30 units, a fill of 0.3, so the bar is still far
    // from 100 when the endpoint changes.
    ASSERT_NEAR(fill->fillAmount(), 0.3f, 0.02f);

    bar->SetEndpoint(40);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(bar->stratpoint, 0.0f);
    // From empty, 40 units take about 0.67 s, so one second is enough to reach the new endpoint
    // and stand there.
    w.RunFor(1);
    EXPECT_NEAR(fill->fillAmount(), 0.4f, 0.011f);
}

}  // namespace
