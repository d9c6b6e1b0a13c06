/*
 * Checks how each publishing rule treats a second component of the same type, and how long a
 * real-time wait lasts. The publishing tests build a scene, load it again or make a new World, and
 * compare the static reference with the object expected in it. The wait tests step a World by hand
 * and count its frames or read its clock, so no real time passes.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/common/PersistentSingleton.h"
#include "game/common/Publish.h"
#include "game/common/WaitUtil.h"

namespace {

class Keeper : public PersistentSingleton<Keeper> {};

// One class per rule, each with its own field as the game's classes have.
struct SceneManagerLike : Component {
    static inline Ref<SceneManagerLike> instance;
    void Awake() override { Publish::LastOneWins(instance, this); }
};
struct AdsLike : Component {
    static inline Ref<AdsLike> Insatance;
    void Awake() override { Publish::FirstOneWinsPersistent(Insatance, this); }
};
struct AdapterLike : Component {
    static inline Ref<AdapterLike> Instance;
    void Awake() override { Publish::AlwaysOverwritePersistent(Instance, this); }
};

void BuildFirstScene(World& w) {
    w.CreateGameObject("keeper")->AddComponent<Keeper>();
    w.CreateGameObject("scene")->AddComponent<SceneManagerLike>();
    w.CreateGameObject("ads")->AddComponent<AdsLike>();
    w.CreateGameObject("adapter")->AddComponent<AdapterLike>();
}

}  // namespace

TEST(PublishTest, EachRuleBehavesAsTabledWhenTheFirstSceneIsLoadedAgain) {
    World w;
    BuildFirstScene(w);
    w.Step();
    Keeper* keeper = Keeper::Instance;
    AdsLike* ads = AdsLike::Insatance;
    AdapterLike* adapter = AdapterLike::Instance;
    // Kept only to compare addresses: its object is gone after the switch, so it must not be
    // dereferenced then.
    SceneManagerLike* scene = SceneManagerLike::instance;
    ASSERT_TRUE(keeper && ads && adapter && scene);

    w.RequestSceneSwitch("splash", BuildFirstScene);
    w.Step();
    w.Step();

    EXPECT_EQ(Keeper::Instance.get(), keeper) << "the first persistent singleton stays published";
    EXPECT_EQ(w.FindObjectsOfType<Keeper>().size(), 1u) << "the copy destroyed its own object";
    EXPECT_EQ(AdsLike::Insatance.get(), ads) << "first one wins";
    EXPECT_EQ(w.FindObjectsOfType<AdsLike>().size(), 2u) << "the copy survives unpublished";
    EXPECT_NE(AdapterLike::Instance.get(), adapter) << "always overwrite";
    EXPECT_EQ(w.FindObjectsOfType<AdapterLike>().size(), 2u);
    EXPECT_TRUE(SceneManagerLike::instance);
    EXPECT_NE(SceneManagerLike::instance.get(), scene) << "the old scene's one is gone, the new one published";
}

TEST(PublishTest, InstanceIsEmptyOnceItsObjectIsDestroyed) {
    {
        World w;
        w.CreateGameObject("keeper")->AddComponent<Keeper>();
        EXPECT_TRUE(Keeper::Instance);
    }
    // The inner World is gone and its keeper with it. The static reference outlives both and must
    // read empty, or the next keeper would count as a duplicate.
    EXPECT_FALSE(Keeper::Instance);
    World w;
    Keeper* again = w.CreateGameObject("keeper")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance.get(), again);
}

TEST(WaitUtilTest, RealSecondsRunWhilePausedAndZeroEndsAtOnce) {
    struct Host : Component {};
    struct Case {
        float seconds;
        float timeScale;
        int frames;  // at 60 frames a second
    };
    // Half a second is 0.5 * 60 = 30 frames whatever the scale. Zero and negative waits are done
    // before the first step, so the loop never runs.
    for (Case c : {Case{1, 0, 60}, Case{1, 1, 60}, Case{1, 3, 60}, Case{0.5f, 0, 30}, Case{0, 0, 0}, Case{-2, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at scale " << c.timeScale);
        World w;
        Host* h = w.CreateGameObject("h")->AddComponent<Host>();
        w.time().SetTimeScale(c.timeScale);
        Coroutine wait = h->StartCoroutine(WaitUtil::WaitForRealSeconds(c.seconds));
        int frames = 0;
        // The cap turns a wait that never ends into a wrong count instead of a hang.
        while (!wait.done() && frames < 1000) {
            w.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(WaitUtilTest, CanBeAwaitedFromAnotherRoutine) {
    struct Host : Component {};
    World w;
    Host* h = w.CreateGameObject("h")->AddComponent<Host>();
    w.time().SetTimeScale(0);
    double endedAt = -1;
    // The lambda needs a name: a coroutine reaches its captures through the closure object, which
    // must still exist when the routine resumes.
    auto r = [&]() -> Routine {
        co_await WaitUtil::WaitForRealSeconds(0.25f);
        endedAt = w.time().realtimeSinceStartup();
    };
    h->StartCoroutine(r());
    w.RunFrames(30);
    EXPECT_NEAR(endedAt, 0.25, 1.0 / 60);
    EXPECT_GE(endedAt, 0.25);
}
