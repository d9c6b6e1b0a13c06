/*
 * Pins down the order in which a World calls its components' callbacks and when objects and
 * components appear, switch, move and go. Recorders write a line to a journal for each callback,
 * and the tests compare those lines after a change or a step. Taking the lines also empties the
 * journal, so each comparison covers only what happened since the last one. The 0.02 s frame
 * matters throughout: with another length, the number of FixedUpdate lines in a frame could
 * differ.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using Lines = std::vector<std::string>;

namespace {

// Steps a world with a 1/50 s frame so each frame holds exactly one fixed step.
struct LifecycleTest : ::testing::Test {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world{WorldSettings{std::make_unique<SimulatedClock>(0.02), 1}};
};

class Plain : public Component {};
class OnlyLate : public Component {
public:
    // The body is empty on purpose: overriding the method is enough to be listed in the callback
    // mask.
    void LateUpdate() override {}
};

}  // namespace

TEST_F(LifecycleTest, CreatedActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* a = world.CreateGameObject("a");
    AddRecorder(a, j);
    // No step has run yet, so Awake and OnEnable come from adding the component itself. Start
    // waits for the next frame and comes before that frame's FixedUpdate.
    EXPECT_EQ(j.Take(), (Lines{"a.Awake", "a.OnEnable"}));

    world.Step();
    EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    world.Step();
    EXPECT_EQ(j.Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndCallbacksRunDownTheHierarchy) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", parent);
    AddRecorder(parent, j);
    AddRecorder(child, j);
    world.Step();
    EXPECT_TRUE(j.Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Each object finishes both callbacks before its child begins, so a parent is awake and
    // enabled by the time the child's Awake runs.
    EXPECT_EQ(j.Take(), (Lines{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));

    parent->SetActive(false);
    EXPECT_EQ(j.Take(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    world.Step();
    EXPECT_TRUE(j.Take().empty());

    // A child switched off stays off when its parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    // Awake is not repeated, as it runs once in an object's life.
    EXPECT_EQ(j.Take(), (Lines{"parent.OnEnable"}));
    world.Step();
    // Start appears only now, because the parent was switched off again earlier before any frame
    // could start it.
    EXPECT_EQ(j.Take(), (Lines{"parent.Start", "parent.FixedUpdate", "parent.Update", "parent.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
    GameObject* a = world.CreateGameObject("a");
    // The setup runs before Awake. The journal has to be set here since Awake writes to it, and
    // disabling here is what keeps OnEnable from running.
    Recorder* r = a->AddComponentWith<Recorder>([&](Recorder& c) {
        c.journal = &j;
        c.SetEnabled(false);
    });
    EXPECT_EQ(j.Take(), (Lines{"a.Awake"}));
    world.Step();
    EXPECT_TRUE(j.Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(j.Take(), (Lines{"a.OnEnable"}));
    world.Step();
    EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    r->SetEnabled(false);
    EXPECT_EQ(j.Take(), (Lines{"a.OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent);
    AddRecorder(parent, j);
    AddRecorder(child, j);
    world.Step();
    j.Take();
    // The references turn false once their target is destroyed, so they can be tested afterwards,
    // when the raw pointers would dangle.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());

    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    world.Step();
    // The doomed objects still get their whole last frame. Then the tree is disabled, parent
    // first, before the first OnDestroy, so no object is destroyed while another in the tree is
    // still enabled.
    EXPECT_EQ(j.Take(), (Lines{"parent.FixedUpdate", "child.FixedUpdate", "parent.Update", "child.Update",
                               "parent.LateUpdate", "child.LateUpdate", "parent.OnDisable", "child.OnDisable",
                               "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsOnGameTime) {
    GameObject* a = world.CreateGameObject("a");
    Ref<GameObject> ref(a);
    world.Destroy(a, 0.1f);
    world.RunFrames(4);  // 0.08 s
    EXPECT_TRUE(ref);
    world.time().SetTimeScale(0);
    // A full second of frames, ten times the delay, but at a time scale of 0 none of it counts.
    world.RunFrames(50);
    EXPECT_TRUE(ref);
    world.time().SetTimeScale(1);
    world.RunFrames(1);  // 0.1 s of game time: due at the end of this frame
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverActiveObjectIsDestroyedWithoutCallbacks) {
    GameObject* a = world.CreateGameObject("a");
    a->SetActive(false);
    AddRecorder(a, j);
    world.Destroy(a);
    world.Step();
    // The object never awoke, so it gets neither OnDisable nor OnDestroy.
    EXPECT_TRUE(j.Take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    GameObject* a = world.CreateGameObject("a");
    Recorder* first = AddRecorder(a, j, "first");
    AddRecorder(a, j, "second");
    world.Step();
    j.Take();
    world.Destroy(first);
    world.Step();
    Lines lines = j.Take();
    // The frame's own callbacks come first in the journal, so only its last two lines are
    // compared.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (Lines{"first.OnDisable", "first.OnDestroy"}));
    EXPECT_EQ(a->GetComponents<Recorder>().size(), 1u);
    world.Step();
    // The second recorder had already started, so it goes on with no new Start.
    EXPECT_EQ(j.Take(), (Lines{"second.FixedUpdate", "second.Update", "second.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartOnTheNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // Without the flag each frame would add another object, and the second comparison
            // would see more than one.
            if (spawned) return;
            spawned = true;
            AddRecorder(world().CreateGameObject("late"), *journal);
        }
    };
    world.CreateGameObject("spawner")->AddComponentWith<Spawner>([&](Spawner& s) { s.journal = &j; });
    world.Step();
    // The new object wakes inside the Update that made it, but gets no LateUpdate this frame
    // because it has not started.
    EXPECT_EQ(j.Take(), (Lines{"late.Awake", "late.OnEnable"}));
    world.Step();
    EXPECT_EQ(j.Take(), (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

// A component enabled during Update misses this frame's Update but not its LateUpdate.
TEST_F(LifecycleTest, ComponentsSwitchedDuringUpdateTakePartFromTheNextCallOnce) {
    GameObject* go = world.CreateGameObject("go");
    Recorder* a = AddRecorder(go, j, "a");
    Recorder* b = AddRecorder(go, j, "b");
    struct Switcher : Component {
        Recorder* a = nullptr;
        Recorder* b = nullptr;
        int frame = 0;
        void Update() override {
            // Waits for the second frame, since both recorders must have started in the first. One
            // that had not started would not get the LateUpdate checked below.
            if (++frame != 2) return;
            b->SetEnabled(true);   // joins while the list is being called...
            b->SetEnabled(false);  // ...and leaves again before it is merged
            a->SetEnabled(true);
        }
    };
    world.CreateGameObject("switcher")->AddComponentWith<Switcher>([&](Switcher& s) {
        s.a = a;
        s.b = b;
    });
    world.Step();
    // Both are off when the second frame begins, so FixedUpdate and Update have nobody to call
    // until the switcher acts.
    a->SetEnabled(false);
    b->SetEnabled(false);
    j.Take();
    world.Step();
    // b was on only for a moment and gets no frame callback. a missed Update, but LateUpdate had
    // not begun yet, so it takes part there.
    EXPECT_EQ(j.Take(), (Lines{"b.OnEnable", "b.OnDisable", "a.OnEnable", "a.LateUpdate"}));
    world.Step();
    EXPECT_EQ(j.Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    b->SetEnabled(true);
    world.Step();
    // An entry left over from b's brief switch would show here as a doubled call; b appears once
    // in each phase.
    EXPECT_EQ(j.Take(), (Lines{"b.OnEnable", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                               "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponents) {
    AddRecorder(world.CreateGameObject("a"), j);
    GameObject* off = world.CreateGameObject("off");
    AddRecorder(off, j);
    off->SetActive(false);
    // Drops the lines from setting up, including those of the object just switched off, which must
    // stay silent below.
    j.Take();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(j.Take(), (Lines{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateGameObject("bad")->AddComponent<Thrower>();
    AddRecorder(world.CreateGameObject("good"), j);
    LogCapture log;
    world.Step();
    // The log names the component's type, the callback, the object and the exception's text.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower.Update on 'bad' threw: boom"));
    // The good object's last line is its LateUpdate, so the throw in Update cut short neither that
    // phase nor the later one.
    EXPECT_EQ(j.Take().back(), "good.LateUpdate");
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    EXPECT_EQ(CallbackMaskOf<Plain>(), 0);
    EXPECT_EQ(CallbackMaskOf<OnlyLate>(), kCallsLateUpdate);
    // The recorder also handles Awake, OnEnable and others, but the mask lists only the three
    // callbacks run every frame.
    EXPECT_EQ(CallbackMaskOf<Recorder>(), kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate);
}

TEST_F(LifecycleTest, SceneSwitchKeepsPersistentObjectsOnly) {
    GameObject* keeper = world.CreateGameObject("keeper");
    GameObject* keeperChild = world.CreateGameObject("keeperChild", keeper);
    AddRecorder(world.CreateGameObject("scene"), j);
    world.DontDestroyOnLoad(keeperChild);  // keeps the root, with a warning
    j.Take();
    std::string loaded;
    world.sceneLoaded.Subscribe([&](const std::string& name) { loaded = name; });
    // This only files a request. The switch happens within the next step, which first destroys the
    // old scene and then runs the builder.
    world.RequestSceneSwitch("MenuScene", [&](World& w) { AddRecorder(w.CreateGameObject("menu"), j); });
    world.Step();
    Lines lines = j.Take();
    // The frame runs for the old scene before the switch, so only the last four lines belong to
    // it.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (Lines{"scene.OnDisable", "scene.OnDestroy", "menu.Awake", "menu.OnEnable"}));
    EXPECT_EQ(loaded, "MenuScene");
    EXPECT_EQ(world.sceneName(), "MenuScene");
    // Comparing pointers shows that the child survived as the same object, along with its root.
    EXPECT_EQ(world.Find("keeper/keeperChild"), keeperChild);
    EXPECT_EQ(world.Find("scene"), nullptr);
}

TEST_F(LifecycleTest, LookupsSkipInactiveObjectsUnlessAsked) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", root);
    GameObject* leaf = world.CreateGameObject("leaf", mid);
    leaf->tag = "Finish";
    Recorder* r = AddRecorder(leaf, j);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards begins at the component's own object, so the recorder finds itself.
    EXPECT_EQ(r->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(world.FindWithTag("Finish"), leaf);
    // Find takes either a bare name at any depth or a path from the root.
    EXPECT_EQ(world.Find("leaf"), leaf);
    EXPECT_EQ(world.Find("root/mid/leaf"), leaf);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());

    // The leaf's own switch stays on; it drops out of the lookups because an ancestor is off.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(world.FindWithTag("Finish"), nullptr);
    EXPECT_EQ(world.Find("leaf"), nullptr);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform()) << "transform lookups see inactive children";
}

TEST_F(LifecycleTest, ReparentingUpdatesActiveStateAndRefusesCycles) {
    GameObject* off = world.CreateGameObject("off");
    off->SetActive(false);
    GameObject* a = world.CreateGameObject("a");
    AddRecorder(a, j);
    j.Take();
    // The object's own switch is untouched, yet moving it under an inactive parent disables it at
    // once.
    a->transform().SetParent(&off->transform());
    EXPECT_EQ(j.Take(), (Lines{"a.OnDisable"}));
    EXPECT_FALSE(a->activeInHierarchy());

    LogCapture log;
    // "a" already hangs below "off", so this would close a loop. The call changes nothing and logs
    // one line.
    off->transform().SetParent(&a->transform());
    EXPECT_EQ(off->transform().parent(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LifecycleTest, ServicesAreMadeOnceAndSystemsAreDriven) {
    // As a service it is made by the World on first request; as a system it has its hooks called
    // each frame. The test never registers it, so making the service is enough to get it driven.
    struct Counter : WorldService, WorldSystem {
        explicit Counter(World&) {}
        int steps = 0, inputs = 0, draws = 0;
        void PhysicsStep(World&, float) override { ++steps; }
        void SampleInput(World&) override { ++inputs; }
        void Draw(World&) override { ++draws; }
    };
    // FindService only looks and gives null, whereas Service creates the object when there is
    // none.
    EXPECT_EQ(world.FindService<Counter>(), nullptr);
    Counter& c = world.Service<Counter>();
    EXPECT_EQ(&world.Service<Counter>(), &c);
    world.RunFrames(3);  // 1/50 s frames: one fixed step each
    EXPECT_EQ(c.steps, 3);
    EXPECT_EQ(c.inputs, 3);
    EXPECT_EQ(c.draws, 3);
}

TEST_F(LifecycleTest, WorldTeardownRunsDestroyCallbacks) {
    // Declared outside the block so that it outlives the World, whose destructor still writes to
    // it.
    Journal local;
    {
        World w;
        AddRecorder(w.CreateGameObject("a"), local);
        // Drops the Awake and OnEnable lines, leaving only what the teardown adds.
        local.Take();
    }
    // The teardown keeps the usual order, disabling before destroying, although nothing called
    // Destroy and no frame ran.
    EXPECT_EQ(local.Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
}
