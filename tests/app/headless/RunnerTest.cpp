// Whole runs in-process: the autopilot finishes real levels through the
// runner, scripted input moves the truck, and the runner reports how a level
// ended: complete, failed (also when no screen offers a way on), time up; a
// campaign goes on from level to level until its last or the first one lost;
// screens opening, addresses opened and the game quitting are reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiScreen.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/CheckpointController.h"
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

/// A scene of two screens, "First" shown and "Second" hidden, for runs that need no game.
constexpr const char* kScreensScene = "TwoScreens";
void BuildTwoScreens(World& w) {
    for (const char* name : {"First", "Second"}) {
        GameObject* panel = w.CreateGameObject(std::string(name) + "Panel");
        panel->AddComponent<UiScreen>()->screenName = name;
        panel->SetActive(std::string(name) == "First");
    }
}

struct LevelRun {
    ScopedPrefStore prefs;
    World world;
    std::unique_ptr<Runner> runner;

    explicit LevelRun(RunOptions options) {
        options.printEvents = false;
        world.Service<SceneManager>().Register(kScreensScene, BuildTwoScreens);
        runner = std::make_unique<Runner>(world, std::move(options));
        std::string error;
        EXPECT_TRUE(runner->Start(error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n && !runner->done(); ++i) {
            runner->BeforeFrame();
            world.Step();
            runner->AfterFrame();
        }
    }
    GameObject* Truck() const {
        LevelManger* manager = LevelManger::instance.get();
        return manager ? manager->selectPlayer.get() : nullptr;
    }
};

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
        LevelRun run(RunOptions::AutopilotLevel(c.level));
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
    for (const char* script : {"0.3 button Gas down\n", "0.3 axis Vertical 1\n", "0.5 key W down\n"}) {
        SCOPED_TRACE(script);
        RunOptions o;
        o.mode = kModeChallange;
        o.level = 1;
        o.maxSeconds = 6;
        const std::string path = ::testing::TempDir() + "/drive.txt";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The objective panel first: it holds time still until closed.
        std::fputs("0.2 press OkButton\n", f);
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

// A fall into level 1's first lake offers a free continue. Nobody takes it: the offer runs
// out and the level is lost. The autopilot takes it: the truck is back at the start and the
// level goes on to the end. A scene without the continue screen loses the level at once
// instead of sitting out the time limit.
TEST(Runner, AFallEndsOrContinuesAsTheFreeContinueIsTaken) {
    struct Case {
        const char* name;
        bool autopilot;
        bool withoutPanel;
        const char* result;
        const char* event;
    };
    for (const Case& c : {Case{"nobody presses", false, false, "failed", "the free continue ran out"},
                          Case{"the autopilot presses", true, false, "complete", "destination reached"},
                          Case{"no continue screen", false, true, "failed", "no revive screen"}}) {
        SCOPED_TRACE(c.name);
        RunOptions o = RunOptions::AutopilotLevel(1);
        o.autopilot = c.autopilot;
        o.maxSeconds = 150;
        LevelRun run(o);
        // Past the objective panel and driving, whoever drives.
        for (int i = 0; i < 120; ++i) {
            run.runner->BeforeFrame();
            run.world.Step();
            run.runner->AfterFrame();
            if (!c.autopilot) UiQuery::Press(run.world.Find("ObjectivePanel"), "OkButton");
        }
        GameObject* truck = run.Truck();
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(UIManagerObject::instance, nullptr);
        if (c.withoutPanel) UIManagerObject::instance->freeRevivePanel = {};
        truck->transform().SetPosition({100, 8, -300});  // into the lake
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, c.result) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "free revive offered, 5 left")) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, c.event)) << Joined(r.events);
        if (c.autopilot) {
            const std::vector<std::string>& pressed = run.runner->autopilot()->pressed();
            EXPECT_NE(std::find(pressed.begin(), pressed.end(), "ContinueButton"), pressed.end());
            EXPECT_EQ(UIManagerObject::totalChance, 5);
        } else {
            EXPECT_LT(r.gameSeconds, 20) << "the run sat out its limit";
        }
    }
}

// The level timer runs out: the level fails with the time-up headline and the run says "timeup".
TEST(Runner, LevelTimerRunningOutIsATimeUp) {
    RunOptions o = RunOptions::AutopilotLevel(1);
    o.autopilot = false;
    LevelRun run(o);
    for (int i = 0; i < 30; ++i) {
        run.runner->BeforeFrame();
        run.world.Step();
        run.runner->AfterFrame();
        UiQuery::Press(run.world.Find("ObjectivePanel"), "OkButton");
    }
    Timer* timer = run.world.FindObjectOfType<Timer>();
    ASSERT_NE(timer, nullptr);
    timer->timeToCompleteLevel = 0.5f;
    run.runner->RunHeadless();
    const RunResult r = run.runner->Result();
    EXPECT_EQ(r.result, "timeup") << Joined(r.events);
    EXPECT_TRUE(Has(r.events, "time up: the level timer ran out")) << Joined(r.events);
    EXPECT_TRUE(Has(r.events, "level failed: time up")) << Joined(r.events);
    EXPECT_LT(r.gameSeconds, 3);
}

// Parking: driving straight at the cone ahead of course 8's start touches it, and the fail line
// carries the hurdle's text; the autopilot through course 10's security scan reports the scan's
// start and end and the bay, in that order, before the win.
TEST(Runner, ParkingReportsHurdleScanAndSpot) {
    {
        const std::string path = ::testing::TempDir() + "/hurdle.txt";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0.3 axis Vertical 0.5\n", f);
        std::fclose(f);
        RunOptions o = RunOptions::AutopilotParking(8);
        o.autopilot = false;
        o.inputFile = path;
        o.maxSeconds = 40;
        LevelRun run(o);
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, "failed") << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "hurdle touched")) << Joined(r.events);
        EXPECT_TRUE(Has(r.events, "level failed: Be careful of the Hurdles")) << Joined(r.events);
    }
    LevelRun run(RunOptions::AutopilotParking(10));
    run.runner->RunHeadless();
    const RunResult r = run.runner->Result();
    ASSERT_EQ(r.result, "complete") << Joined(r.events);
    std::vector<size_t> order;
    for (const char* event : {"scan started", "scan finished", "parking spot reached", "level complete"}) {
        const auto at = std::find_if(r.events.begin(), r.events.end(),
                                     [&](const std::string& e) { return e.find(event) != std::string::npos; });
        ASSERT_NE(at, r.events.end()) << event << "\n" << Joined(r.events);
        order.push_back(static_cast<size_t>(at - r.events.begin()));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << Joined(r.events);
    EXPECT_FALSE(Has(r.events, "hurdle touched")) << Joined(r.events);
}

// Asked to show the result, the run ends once the complete screen has counted its figures up
// and stopped time, with its buttons ready (what a screenshot of it needs).
TEST(Runner, ResultScreenSettlesBeforeTheRunEnds) {
    RunOptions o = RunOptions::AutopilotLevel(1);
    o.showResultFor = 30;
    LevelRun run(o);
    run.runner->RunHeadless();
    const RunResult r = run.runner->Result();
    EXPECT_EQ(r.result, "complete") << Joined(r.events);
    EXPECT_EQ(run.world.time().timeScale(), 0.0f);
    ASSERT_NE(UIManagerObject::instance, nullptr);
    const Button* next = UiQuery::FindButton(UIManagerObject::instance->levelCompleteMenu.get(), "NextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsInteractable());
    EXPECT_NE(r.events.back().find("level complete"), std::string::npos) << Joined(r.events);
}

// A campaign started in the level goes on with the complete screen's Next (level 2 follows
// level 1 in the gameplay scene itself) and ends after its last level; a level lost ends it
// at once with that level's result.
TEST(Runner, CampaignPlaysLevelsInARowUntilItsLastOrALoss) {
    {
        RunOptions o;
        o.mode = kModeChallange;
        o.scene = "GamePlayOffroad";
        o.campaign = 2;
        LevelRun run(o);
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, "complete") << Joined(r.events);
        ASSERT_EQ(r.levels.size(), 2u) << Joined(r.events);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.levels[i].level, i + 1);
            EXPECT_EQ(r.levels[i].result, "complete");
            EXPECT_GT(r.levels[i].gameSeconds, 10);
            EXPECT_GE(r.levels[i].coins, 0);
        }
        EXPECT_EQ(r.level, 2);
        EXPECT_EQ(r.coins, r.levels[1].coins);
        const std::vector<std::string>& pressed = run.runner->autopilot()->pressed();
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "NextButton"), 1) << "Next after level 1 only";
        const std::string json = Runner::Json(r);
        EXPECT_NE(json.find("\"levels\": [{\"mode\": \"challange\", \"level\": 1, \"vehicle\": 0, \"result\": "
                            "\"complete\", \"coins\": "),
                  std::string::npos)
            << json;
    }
    {
        RunOptions o;
        o.mode = kModeChallange;
        o.scene = "GamePlayOffroad";
        o.campaign = 3;
        LevelRun run(o);
        run.Frames(30);
        Timer* timer = run.world.FindObjectOfType<Timer>();
        ASSERT_NE(timer, nullptr);
        timer->timeToCompleteLevel = 0.5f;
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, "timeup") << Joined(r.events);
        ASSERT_EQ(r.levels.size(), 1u);
        EXPECT_EQ(r.levels[0].result, "timeup");
        EXPECT_LT(r.gameSeconds, 5) << "a lost level ends the campaign";
    }
}

// Each time a screen becomes shown it is one line; addresses opened are lines; the game
// asking to quit ends the run with "quit".
TEST(Runner, ReportsScreensAddressesAndQuit) {
    RunOptions o;
    o.scene = kScreensScene;
    LevelRun run(o);
    run.Frames(2);
    auto count = [&](const std::string& text) {
        const std::vector<std::string> events = run.runner->Result().events;
        return std::count_if(events.begin(), events.end(),
                             [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("screen \"First\" opened"), 1);
    EXPECT_EQ(count("screen \"Second\" opened"), 0);
    GameObject* first = run.world.Find("FirstPanel");
    ASSERT_NE(first, nullptr);
    first->SetActive(false);
    run.Frames(1);
    first->SetActive(true);
    for (GameObject* obj : run.world.AllObjects())
        if (obj->name == "SecondPanel") obj->SetActive(true);
    run.Frames(1);
    EXPECT_EQ(count("screen \"First\" opened"), 2);
    EXPECT_EQ(count("screen \"Second\" opened"), 1);
    // A screen made after the scene was built is found too.
    GameObject* late = run.world.CreateGameObject("LatePanel");
    late->AddComponent<UiScreen>()->screenName = "Late";
    run.Frames(40);
    EXPECT_EQ(count("screen \"Late\" opened"), 1);

    run.world.Service<UrlOpener>().OpenURL("https://example.org/privacy?x=1");
    run.world.Service<UrlOpener>().OpenURL("file:///etc/passwd");
    run.Frames(1);
    EXPECT_EQ(count("url opened: https://example.org/privacy?x=1"), 1);
    EXPECT_EQ(count("url opened:"), 1) << "a refused address opens nothing";

    EXPECT_FALSE(run.runner->done());
    run.world.Quit();
    run.Frames(1);
    EXPECT_TRUE(run.runner->done());
    EXPECT_EQ(run.runner->Result().result, "quit");
}

TEST(Runner, LimitsStopTheRun) {
    {
        RunOptions o;
        o.frames = 90;
        LevelRun run(o);
        run.runner->RunHeadless();
        EXPECT_EQ(run.runner->Result().frames, 90);
        EXPECT_EQ(run.runner->Result().result, "stopped");
        EXPECT_EQ(run.runner->startScene(), "splash");  // nothing asked for: the game starts as a player sees it
    }
    {
        RunOptions o;
        o.frames = 0;
        LevelRun run(o);
        EXPECT_TRUE(run.runner->done());
    }
    {
        // The autopilot through the menus: a way to the next level that never comes ends
        // the run after the time allowed between levels.
        RunOptions o;
        o.scene = kScreensScene;
        o.autopilot = true;
        LevelRun run(o);
        run.runner->RunHeadless();
        const RunResult r = run.runner->Result();
        EXPECT_EQ(r.result, "stopped");
        EXPECT_NEAR(run.world.time().unscaledTime(), Runner::kDefaultMenuSeconds, 0.1);
        EXPECT_TRUE(Has(r.events, "no level started for 180 s; stopping")) << Joined(r.events);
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
    RunOptions fine = RunOptions::AutopilotLevel(25);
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
    LevelRun run(RunOptions::AutopilotLevel(1));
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
