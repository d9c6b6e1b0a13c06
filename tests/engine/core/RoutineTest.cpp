/*
 * Checks when coroutines and delayed calls run, using a world that is stepped by hand. A routine
 * runs inside StartCoroutine up to its first wait, and later steps resume it, so each test starts
 * something, steps a known number of frames and compares flags, counters or an event list.
 * Routines and delayed calls belong to the host component, and several tests check that they end
 * with it or with its object. The locals that a routine writes to must live as long as it can
 * still be resumed.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace {

struct Host : Component {};

// 1/60 s frames, like a headless run.
struct RoutineTest : ::testing::Test {
    World world;
    // Declared after world because members are initialized in order and this one is created from
    // it.
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();

    // Frames until `done` becomes true, counted from now.
    int FramesUntil(const bool& done, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            world.Step();
            if (done) return i;
        }
        return -1;
    }
};

// The frame keeps a reference to done, not a copy, so the caller's bool must outlive the wait.
Routine WaitGame(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}
Routine WaitReal(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}

}  // namespace

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        int gameFrames;  // frames for a 1 s game-time wait; -1: never within the limit
        int realFrames;  // frames for a 1 s real-time wait
    };
    // At scale 0.5 a frame adds 1/120 s of game time, so 1 s takes 120 frames. At 0 game time
    // stands still and only the real-time wait ends, after 60.
    for (Case c : {Case{1, 60, 60}, Case{0.5f, 120, 60}, Case{0, -1, 60}}) {
        SCOPED_TRACE(c.scale);
        World w;
        Host* h = w.CreateGameObject("h")->AddComponent<Host>();
        w.time().SetTimeScale(c.scale);
        bool game = false, real = false;
        h->StartCoroutine(WaitGame(1, game));
        h->StartCoroutine(WaitReal(1, real));
        int gameAt = -1, realAt = -1;
        // 300 frames is well past the slowest finite case of 120, so a result still at -1 means
        // the wait did not end.
        for (int f = 1; f <= 300; ++f) {
            w.Step();
            if (game && gameAt < 0) gameAt = f;
            if (real && realAt < 0) realAt = f;
        }
        EXPECT_EQ(gameAt, c.gameFrames);
        EXPECT_EQ(realAt, c.realFrames);
    }
}

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWaitAndZeroWaitsAFrame) {
    std::vector<int> seen;
    // The lambda is kept in a named local because a coroutine lambda's captures live in the lambda
    // object, not in the coroutine frame. Calling a temporary would leave them dangling after the
    // first wait.
    auto r = [&]() -> Routine {
        seen.push_back(1);
        co_await WaitForSeconds{0};
        seen.push_back(2);
        co_await NextFrame{};
        seen.push_back(3);
    };
    host->StartCoroutine(r());
    EXPECT_EQ(seen, (std::vector<int>{1}));
    world.Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    world.Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // A routine that has run off its end no longer counts.
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
    bool done = false;
    Coroutine c = host->StartCoroutine(WaitGame(0.1f, done));
    host->SetEnabled(false);
    // 0.1 s is 6 frames, so 10 are enough for the wait to end if disabling left it running.
    world.RunFrames(10);
    EXPECT_TRUE(done);

    done = false;
    host->SetEnabled(true);
    c = host->StartCoroutine(WaitGame(0.1f, done));
    host->gameObject().SetActive(false);
    // The handle reports done right after SetActive(false), with no step in between.
    EXPECT_TRUE(c.done());
    host->gameObject().SetActive(true);
    world.RunFrames(20);
    // Reactivating the object does not bring the stopped routine back, even after 20 frames for a
    // 6-frame wait.
    EXPECT_FALSE(done);

    LogCapture log;
    host->gameObject().SetActive(false);
    // On an inactive object the start is refused: the handle is invalid and an error is logged.
    EXPECT_FALSE(host->StartCoroutine(WaitGame(0.1f, done)).valid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Coroutine couldn't be started because the game object 'host' is inactive"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAndFreesTheirFrames) {
    auto alive = std::make_shared<int>(0);
    // The pointer is passed as a parameter, not captured, so the coroutine frame owns a copy and
    // use_count shows whether the frame still exists: 2 while it does, 1 after.
    auto r = [](std::shared_ptr<int> keep) -> Routine {
        (void)keep;  // held by the frame until it is destroyed
        for (;;) co_await NextFrame{};
    };
    host->StartCoroutine(r(alive));
    EXPECT_EQ(alive.use_count(), 2);
    world.Destroy(&host->gameObject());
    // Destroy takes effect during the step, so the count is read only after it.
    world.Step();
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInlineAndAwaitingAStartedOneWaitsForItsEnd) {
    std::vector<std::string> seen;
    auto child = [&]() -> Routine {
        seen.push_back("child start");
        co_await NextFrame{};
        seen.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        seen.push_back("parent start");
        // Awaiting a routine that was not started runs it as part of the parent: "child start"
        // appears before StartCoroutine returns, and the parent goes on in the same step in which
        // the child ends.
        co_await child();
        seen.push_back("parent end");
    };
    host->StartCoroutine(parent());
    EXPECT_EQ(seen, (std::vector<std::string>{"parent start", "child start"}));
    world.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

    bool slowDone = false, waiterDone = false;
    Coroutine slow = host->StartCoroutine(WaitGame(0.5f, slowDone));
    auto waiter = [&](Coroutine other) -> Routine {
        co_await other;
        // Copies slowDone instead of setting true, so the test also fails if the waiter wakes
        // before the other routine has finished.
        waiterDone = slowDone;
    };
    host->StartCoroutine(waiter(slow));
    // 0.5 s is 30 frames; the extra one leaves room for the waiter to resume a frame after the
    // routine it awaits.
    world.RunFrames(31);
    EXPECT_TRUE(waiterDone);
}

TEST_F(RoutineTest, StopByHandleNameOrAllAndStoppingItselfEndsAtTheNextWait) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    Coroutine a = host->StartCoroutine(ticker());
    host->StartCoroutine("named", ticker());
    host->StartCoroutine(ticker());
    // Each of the three tickers has already run once, up to its first wait.
    EXPECT_EQ(ticks, 3);
    host->StopCoroutine(a);
    host->StopCoroutine("named");
    world.Step();
    // Only the third ticker is left, so one step adds one tick: 3 becomes 4.
    EXPECT_EQ(ticks, 4);
    host->StopAllCoroutines();
    world.Step();
    EXPECT_EQ(ticks, 4);

    std::vector<int> seen;
    auto self = [&]() -> Routine {
        seen.push_back(1);
        // Stopping from inside cannot cut the running code short. The 2 is still recorded, but the
        // routine is not resumed after NextFrame, so 3 never appears.
        host->StopAllCoroutines();
        seen.push_back(2);  // runs on to its next wait
        co_await NextFrame{};
        seen.push_back(3);
    };
    host->StartCoroutine(self());
    world.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    struct Marker : Component {
        std::vector<std::string>* seen = nullptr;
        void FixedUpdate() override { seen->push_back("FixedUpdate"); }
        void Update() override { seen->push_back("Update"); }
        void LateUpdate() override { seen->push_back("LateUpdate"); }
    };
    std::vector<std::string> seen;
    world.CreateGameObject("m")->AddComponentWith<Marker>([&](Marker& m) { m.seen = &seen; });
    world.simulatedClock()->SetFrameStep(0.02);  // one fixed step per frame
    // Gets the first frame over with, and the clear then drops its entries, so the lists below
    // hold one whole frame each.
    world.Step();
    seen.clear();
    auto r = [&]() -> Routine {
        co_await FixedStep{};
        seen.push_back("fixed routine");
        co_await EndOfFrame{};
        seen.push_back("end routine");
        co_await NextFrame{};
        seen.push_back("frame routine");
    };
    host->StartCoroutine(r());
    world.Step();
    // A FixedStep wait resumes after FixedUpdate and before Update, and an EndOfFrame wait after
    // LateUpdate, both within this one step.
    EXPECT_EQ(seen, (std::vector<std::string>{"FixedUpdate", "fixed routine", "Update", "LateUpdate", "end routine"}));
    seen.clear();
    world.Step();
    // NextFrame, awaited at the end of the previous frame, resumes between Update and LateUpdate.
    EXPECT_EQ(seen, (std::vector<std::string>{"FixedUpdate", "Update", "frame routine", "LateUpdate"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrameAndGoesOnAtOnceWhenAlreadyTrue) {
    bool flag = false;
    int phase = 0;
    auto r = [&]() -> Routine {
        // The condition already holds, so no frame passes and phase is 1 when StartCoroutine
        // returns.
        co_await WaitUntil{[] { return true; }};
        phase = 1;
        co_await WaitUntil{[&] { return flag; }};
        phase = 2;
        // Reached in the step that saw flag become true. The flag is still true there, so the
        // routine waits and phase stays 2 until a later step finds it false.
        co_await WaitWhile{[&] { return flag; }};
        phase = 3;
    };
    host->StartCoroutine(r());
    EXPECT_EQ(phase, 1);
    world.RunFrames(3);
    EXPECT_EQ(phase, 1);
    flag = true;
    world.Step();
    EXPECT_EQ(phase, 2);
    flag = false;
    world.Step();
    EXPECT_EQ(phase, 3);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    auto child = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("no fuel");
    };
    // The exception is thrown in the child after a wait and passes through the parent's co_await.
    // The log line names the routine that was started, "Fill", with its component type and object.
    auto parent = [&]() -> Routine { co_await child(); };
    LogCapture log;
    host->StartCoroutine("Fill", parent());
    world.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine 'Fill' of Host on 'host' threw: no fuel"));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, ThisWorldGivesTheRoutineItsWorld) {
    World* seen = nullptr;
    auto r = [&]() -> Routine {
        World& w = co_await ThisWorld{};
        seen = &w;
    };
    host->StartCoroutine(r());
    // No step is needed: awaiting ThisWorld hands over the world without waiting.
    EXPECT_EQ(seen, &world);
}

// ---- delayed calls ----

TEST_F(RoutineTest, InvokeRunsOnGameTimeAndCanBeCancelledByName) {
    int calls = 0;
    host->Invoke("Go", [&] { ++calls; }, 0.5f);
    EXPECT_TRUE(host->IsInvoking("Go"));
    // 29 frames are about 0.483 s, just short of 0.5 s; the 30th makes the call due.
    world.RunFrames(29);
    EXPECT_EQ(calls, 0);
    world.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking());

    host->Invoke("Go", [&] { ++calls; }, 0.1f);
    host->Invoke("Other", [&] { calls += 10; }, 0.1f);
    host->CancelInvoke("Go");
    // At scale 0 the 100 frames add no game time, so "Other" still needs its full 0.1 s, 6 frames,
    // once the scale is back to 1. It then adds 10 to the 1 from before, and the cancelled "Go"
    // adds nothing.
    world.time().SetTimeScale(0);
    world.RunFrames(100);
    EXPECT_EQ(calls, 1) << "paused game time holds delayed calls";
    world.time().SetTimeScale(1);
    world.RunFrames(6);
    EXPECT_EQ(calls, 11);
}

TEST_F(RoutineTest, InvokeRepeatingAndOrderOfDueCalls) {
    std::vector<std::string> seen;
    // Queued first but due later, so the expected order shows that due time decides, not the order
    // of the Invoke calls.
    host->Invoke("late", [&] { seen.push_back("late"); }, 0.05f);
    host->Invoke("early", [&] { seen.push_back("early"); }, 0.03f);
    world.RunFrames(3);  // both due by 0.05 s
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "late"}));

    int ticks = 0;
    host->InvokeRepeating("tick", [&] { ++ticks; }, 0, 0.5f);
    world.RunFrames(1);
    EXPECT_EQ(ticks, 1);
    world.RunFrames(60);
    // Due at 0, 0.5 and 1 s after the call, so 61 frames, about 1.017 s, give 3 ticks.
    EXPECT_EQ(ticks, 3);
    host->CancelInvoke();
    world.RunFrames(60);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, DestroyingTheOwnerCancelsItsDelayedCalls) {
    int calls = 0;
    host->Invoke("Go", [&] { ++calls; }, 0.1f);
    // Destroys only the component; its object stays. The 20 frames go well past the 6 the call
    // needed.
    world.Destroy(host);
    world.RunFrames(20);
    EXPECT_EQ(calls, 0);
}
