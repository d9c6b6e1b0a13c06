/*
 * Drives scene changes through SceneManager and through SceneLoader, which adds a loading screen
 * and a minimum waiting time. A request only notes the change; the tests then step the world's
 * frames and look at which scene is active and which objects remain. Time comes from the world's
 * clock, so waits of many seconds pass without real waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace {

// Three scenes, each one named root object, on a 1/60 s simulated clock.
struct SceneTest : ::testing::Test {
    SceneTest() : scenes(w.Service<SceneManager>()) {
        // The order of registration gives the build indices: splash 0, MenuScene 1,
        // GamePlayOffroad 2. The tests below load by these numbers.
        for (const char* name : {"splash", "MenuScene", "GamePlayOffroad"})
            scenes.Register(name, [name](World& world) { world.CreateGameObject(std::string(name) + "Root"); });
    }
    /// Frames until the active scene is `name`, at most `frames`; the real seconds it took.
    double SecondsUntil(const std::string& name, int frames = 2000) {
        // If the scene does not come up, the run stops after `frames` and the time used is
        // returned all the same. 2000 frames are about 33 s, past the upper limits of the timing
        // test.
        const double start = w.time().realtimeSinceStartup();
        w.RunUntil([&] { return scenes.activeScene() == name; }, frames);
        return w.time().realtimeSinceStartup() - start;
    }
    /// A loading screen (inactive) holding a loader among its children.
    SceneLoader* LoadingScreen() {
        GameObject* screen = w.CreateGameObject("LoadingScreen");
        GameObject* holder = w.CreateGameObject("Loader", screen);
        // The loader sits under an inactive parent, so the screen has to be switched on by the
        // loader itself when a load begins.
        screen->SetActive(false);
        return holder->AddComponentWith<SceneLoader>([&](SceneLoader& l) { l.loadingScreen = screen; });
    }
    // Must stay above `scenes`: members are initialised in the order of declaration, and the
    // reference is taken from this world.
    World w;
    SceneManager& scenes;
};

}  // namespace

TEST_F(SceneTest, LoadSwitchesAtEndOfFrameKeepingOnlyPersistentObjects) {
    ASSERT_TRUE(scenes.LoadScene("splash"));
    // Completes the first load; without this step splash would not be active yet.
    w.Step();
    GameObject* keeper = w.CreateGameObject("SoundManager");
    w.DontDestroyOnLoad(keeper);
    w.CreateGameObject("leftOver");

    ASSERT_TRUE(scenes.LoadScene(1));
    EXPECT_EQ(scenes.activeScene(), "splash");  // not before the frame ends
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
    EXPECT_NE(w.Find("MenuSceneRoot"), nullptr);
    EXPECT_NE(w.Find("SoundManager"), nullptr);
    EXPECT_EQ(w.Find("leftOver"), nullptr);
    EXPECT_EQ(w.Find("splashRoot"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndChangeNothing) {
    scenes.LoadScene("splash");
    w.Step();
    // Only the start of a registered name, so partial matches must not count. Below, 3 is the
    // first index past the end.
    EXPECT_FALSE(scenes.LoadScene("Menu"));
    EXPECT_FALSE(scenes.LoadScene(3));
    EXPECT_FALSE(scenes.LoadScene(-1));
    EXPECT_EQ(scenes.LoadSceneAsync("nowhere"), nullptr);
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "splash");
    EXPECT_EQ(scenes.BuildIndexOf("GamePlayOffroad"), 2);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivationWhenHeldBack) {
    auto op = scenes.LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Held back, the load stops at a progress of 0.9 and the old state stays, here no scene at
    // all.
    op->allowSceneActivation = false;
    w.RunFrames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.activeScene(), "");
    op->allowSceneActivation = true;
    w.RunFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
}

TEST_F(SceneTest, LoaderShowsItsScreenForTheMinimumTimeInRealTime) {
    struct Case {
        int seconds;
        float timeScale;
    };
    // A time scale of 0 stops game time, so that round ends only if the wait counts real time.
    // Zero seconds must switch almost at once.
    for (const Case c : {Case{4, 1.0f}, Case{12, 1.0f}, Case{2, 0.0f}, Case{0, 1.0f}}) {
        SCOPED_TRACE(c.seconds);
        // Back to splash each round; otherwise MenuScene would still be active and SecondsUntil
        // would return immediately.
        scenes.LoadScene("splash");
        w.Step();
        SceneLoader* loader = LoadingScreen();
        w.time().SetTimeScale(c.timeScale);
        loader->LoadScene("MenuScene", c.seconds);
        EXPECT_TRUE(w.Find("LoadingScreen")->activeSelf());
        const double took = SecondsUntil("MenuScene");
        EXPECT_GE(took, c.seconds - 1e-6);
        // The margin of 0.05 s is three frames at 1/60 s, room for the switch itself.
        EXPECT_LT(took, c.seconds + 0.05);
        w.time().SetTimeScale(1);
    }
}

TEST_F(SceneTest, LoaderLoadsOnceOnADoubleRequestAndRefusesUnknownNames) {
    scenes.LoadScene("splash");
    w.Step();
    SceneLoader* loader = LoadingScreen();
    loader->minimumLoadingTime = 1;
    loader->LoadScene("Nowhere");
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(w.Find("LoadingScreen") != nullptr && w.Find("LoadingScreen")->activeSelf());

    int builds = 0;
    // Registering a known name again replaces its builder, which lets the test count how often the
    // scene is built.
    scenes.Register("GamePlayOffroad", [&](World&) { ++builds; });
    loader->LoadScene("GamePlayOffroad");
    // Comes while the first load is still waiting, and must be ignored rather than queued or
    // swapped in.
    loader->LoadScene("MenuScene");
    EXPECT_GT(SecondsUntil("GamePlayOffroad"), 0.99);
    // Two more seconds, longer than the minimum of 1 s, so a second load left running would show
    // up.
    w.RunFrames(120);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(scenes.activeScene(), "GamePlayOffroad");
}
