// Whole runs in-process: the autopilot finishes real levels through the
// runner, scripted input moves the truck, and the runner reports how a level
// ended, also when the game offers no screen to go on from.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/physics/BoxCollider.h"
#include "game/level_play/CheckpointController.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/content/LevelDef.h"

namespace {

bool Has(const std::vector<std::string>& events, const std::string& text) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& events) {
    std::string out;
    for (const std::string& e : events) out += e + "\n";
    return out;
}

struct LevelRun {
    ScopedPrefStore prefs;
    World world;
    std::unique_ptr<Runner> runner;

    explicit LevelRun(RunOptions options) {
        options.printEvents = false;
        runner = std::make_unique<Runner>(world, std::move(options));
        std::string error;
        EXPECT_TRUE(runner->Start(error)) << error;
    }
    GameObject* Truck() const {
        LevelManger* manager = LevelManger::instance.get();
        return manager ? manager->selectPlayer.get() : nullptr;
    }
};

RunOptions Level(int number) {
    RunOptions o;
    o.mode = kModeChallange;
    o.level = number;
    o.vehicle = 0;
    o.autopilot = true;
    return o;
}

}  // namespace

// Level 1 starts coupled; level 2 has the tanker waiting in a coupling zone first.
TEST(Runner, AutopilotFinishesObjectiveLevels) {
    struct Case {
        int level;
        bool couplingZone;
        float levelTime;
    };
    for (const Case c : {Case{1, false, 130}, Case{2, true, 135}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelRun run(Level(c.level));
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, "complete") << Joined(r.events);
        EXPECT_EQ(r.mode, kModeChallange);
        EXPECT_EQ(r.level, c.level);
        EXPECT_LT(r.gameSeconds, c.levelTime * 0.8) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "level started: challange level " + std::to_string(c.level)));
        EXPECT_TRUE(Has(r.events, "checkpoint 1 of")) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "destination reached")) << Joined(r.events);
        EXPECT_EQ(Has(r.events, "coupling zone reached"), c.couplingZone) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "tanker coupled")) << Joined(r.events);
        // The last event is the result, stamped with the game time it happened at.
        EXPECT_NE(r.events.back().find("level complete"), std::string::npos) << Joined(r.events);
    }
}

// Free roam: the autopilot goes from coin to coin, and free-roam coins are banked at once.
TEST(Runner, AutopilotCollectsCoinsInFreeRoam) {
    RunOptions o;
    o.mode = kModeFree;
    o.autopilot = true;
    o.maxSeconds = 40;
    LevelRun run(o);
    run.runner->RunHeadless();
    const RunResult r = run.runner->Result();
    EXPECT_EQ(r.result, "stopped");
    EXPECT_FALSE(r.level.has_value());
    EXPECT_GE(r.coins, 100) << Joined(r.events);
    EXPECT_EQ(r.balance, r.coins);
    EXPECT_NEAR(r.gameSeconds, 40, 0.05);
}

// The pedals, the joystick and the keyboard each move the truck.
TEST(Runner, ScriptedInputMovesTheTruck) {
    for (const char* script : {"0 button Gas down\n", "0 axis Vertical 1\n", "0.5 key W down\n"}) {
        SCOPED_TRACE(script);
        RunOptions o;
        o.mode = kModeChallange;
        o.level = 1;
        o.maxSeconds = 6;
        const std::string path = ::testing::TempDir() + "/drive.txt";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script, f);
        std::fclose(f);
        o.inputFile = path;
        LevelRun scripted(o);
        scripted.world.Step();
        GameObject* truck = scripted.Truck();
        ASSERT_NE(truck, nullptr);
        const Vector3 start = truck->transform().position();
        const Vector3 ahead = truck->transform().forward();
        scripted.runner->RunHeadless();
        const Vector3 moved = truck->transform().position() - start;
        EXPECT_GT(Vector3::Dot(moved, ahead), 10.0f) << "moved " << moved.magnitude() << " m";
    }
}

// A fall with the free continue offered but no continue screen in the scene: the level is lost,
// and the run says so instead of sitting out its time limit.
TEST(Runner, FailureWithoutAReviveScreenEndsTheRun) {
    RunOptions o;
    o.mode = kModeChallange;
    o.level = 1;
    o.maxSeconds = 60;
    LevelRun run(o);
    for (int i = 0; i < 30; ++i) {
        run.runner->BeforeFrame();
        run.world.Step();
        run.runner->AfterFrame();
    }
    GameObject* truck = run.Truck();
    ASSERT_NE(truck, nullptr);
    truck->transform().SetPosition({100, 8, -300});  // into level 1's first lake
    run.runner->RunHeadless();
    const RunResult r = run.runner->Result();
    EXPECT_EQ(r.result, "failed") << Joined(r.events);
    EXPECT_TRUE(Has(r.events, "free revive offered, 5 left")) << Joined(r.events);
    EXPECT_TRUE(Has(r.events, "no revive screen")) << Joined(r.events);
    EXPECT_LT(r.gameSeconds, 5);
}

TEST(Runner, LimitsStopTheRun) {
    {
        RunOptions o;
        o.frames = 90;
        LevelRun run(o);
        run.runner->RunHeadless();
        EXPECT_EQ(run.runner->Result().frames, 90);
        EXPECT_EQ(run.runner->Result().result, "stopped");
        EXPECT_EQ(run.runner->startScene(), "GamePlayOffroad");  // the saved level, until the menus lead there
    }
    {
        RunOptions o;
        o.frames = 0;
        LevelRun run(o);
        EXPECT_TRUE(run.runner->done());
    }
}

TEST(Runner, ChecksOptionsAgainstTheContent) {
    ScopedPrefStore prefs;
    struct Case {
        const char* mode;
        std::optional<int> level, vehicle;
        const char* problem;
    };
    for (const Case& c : {Case{"challange", 26, {}, "--level 26: challange has levels 1 to 25"},
                          Case{"challange", 0, {}, "--level 0: challange has levels 1 to 25"},
                          Case{"ParkingMode", 41, {}, "--level 41: ParkingMode has levels 1 to 40"},
                          Case{"free", 3, {}, "--level 3: free roam has no levels"},
                          Case{"challange", 2, 99, "--vehicle 99: vehicles are 0 to 11"},
                          Case{"challange", 2, -1, "--vehicle -1: vehicles are 0 to 11"},
                          Case{"race", {}, {}, "--mode race: not a mode"}}) {
        SCOPED_TRACE(c.problem);
        RunOptions o;
        o.mode = c.mode;
        o.level = c.level;
        o.vehicle = c.vehicle;
        std::string error;
        EXPECT_FALSE(Runner::Check(o, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    RunOptions fine = Level(25);
    fine.vehicle = 11;
    std::string error;
    EXPECT_TRUE(Runner::Check(fine, error)) << error;
    // Checking writes nothing: the saved selection is only changed by a run that starts.
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsManager::level));
}

TEST(Runner, JsonPutsTheResultFieldsFirst) {
    RunResult r;
    r.result = "complete";
    r.mode = "challange";
    r.level = 3;
    r.vehicle = 2;
    r.gameSeconds = 61.5;
    r.frames = 3690;
    r.wallMs = 120.25;
    r.coins = 150;
    r.balance = 1150;
    r.scene = "GamePlayOffroad";
    EXPECT_EQ(Runner::Json(r, ", \"first_frame_ms\": 5.0"),
              "{\"result\": \"complete\", \"mode\": \"challange\", \"level\": 3, \"vehicle\": 2, \"game_seconds\": "
              "61.500, \"frames\": 3690, \"wall_ms\": 120.2, \"coins\": 150, \"balance\": 1150, \"scene\": "
              "\"GamePlayOffroad\", \"first_frame_ms\": 5.0}");
    r.level.reset();
    r.mode = "fr\"ee";
    const std::string json = Runner::Json(r);
    EXPECT_NE(json.find("\"mode\": \"fr\\\"ee\", \"level\": null"), std::string::npos) << json;
}

// A wall across the way: the autopilot runs into it, backs out with the wheels turned, and
// finds its way round to the checkpoint.
TEST(Runner, AutopilotBacksOutWhenStuck) {
    LevelRun run(Level(1));
    run.world.Step();
    GameObject* truck = run.Truck();
    ASSERT_NE(truck, nullptr);
    const Transform& t = truck->transform();
    GameObject* wall = run.world.CreateGameObject("Wall");
    wall->transform().SetPositionAndRotation(t.position() + t.forward() * 25.0f, t.rotation());
    wall->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({14, 8, 2}); });
    while (!run.runner->done() && run.world.time().time() < 90) {
        run.runner->BeforeFrame();
        run.world.Step();
        run.runner->AfterFrame();
        if (CheckpointController::instance && CheckpointController::instance->CheckpointId >= 1) break;
    }
    EXPECT_GE(run.runner->autopilot()->reversals(), 1);
    ASSERT_TRUE(CheckpointController::instance);
    EXPECT_GE(CheckpointController::instance->CheckpointId, 1) << "still stuck at " << run.world.time().time() << " s";
}
