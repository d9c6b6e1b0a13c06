// Every objective level can be won by driving it: the autopilot plays each one
// through the runner in a real "GamePlayOffroad" scene (coupling, checkpoints,
// stations, passengers, destination) and must see the level-complete screen
// with time left on the level timer. One level per test, so they run side by
// side. On the way, one respawn after the first checkpoint must put the truck
// back at that checkpoint facing along the road.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/LevelContent.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/LevelDef.h"
#include "sdk/vehicle/VehicleController.h"
#include "tests/scenes/AutopilotRun.h"

namespace {

float Heading(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

size_t Count(const std::vector<std::string>& events, const std::string& text) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [&](const std::string& e) { return e.find(text) != std::string::npos; }));
}

/// The road's direction at the point nearest `at`, turned to point toward `toward`.
Vector3 RoadDirection(const std::vector<RoadDef>& roads, Vector3 at, Vector3 toward) {
    const std::vector<Vector2>* best = nullptr;
    size_t index = 0;
    float bestD = 1e30f;
    for (const RoadDef& road : roads)
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            if (const float d = std::hypot(road.points[i].x - at.x, road.points[i].y - at.z); d < bestD)
                bestD = d, best = &road.points, index = i;
    if (!best) return Vector3::zero;
    Vector3 along{(*best)[index + 1].x - (*best)[index].x, 0, (*best)[index + 1].y - (*best)[index].y};
    if (along.x * (toward.x - at.x) + along.z * (toward.z - at.z) < 0) along = -along;
    return along;
}

class LevelDrive : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelDrive, AutopilotCompletesTheLevelInTime) {
    const int number = GetParam();
    ScopedPrefStore prefs;
    AutopilotRun run(number);
    ASSERT_TRUE(run.Started());

    bool respawned = false;
    float levelTime = 0, timeLeft = 0;
    while (run.Frame()) {
        LevelManger* manager = LevelManger::instance.get();
        GameObject* truck = manager ? manager->selectPlayer.get() : nullptr;
        const CheckpointController* chain = CheckpointController::instance.get();
        if (const Timer* timer = run.world.FindObjectOfType<Timer>(); timer && levelTime == 0)
            levelTime = timer->LevelTime;
        // Once, driving on after the first checkpoint: the respawn puts the truck back there.
        if (respawned || !truck || !chain || chain->CheckpointId < 1 ||
            chain->CheckpointId >= static_cast<int>(chain->CheckpointsList.size()) || !truck->activeInHierarchy() ||
            !manager->vehicleController || !manager->vehicleController->enabled() ||
            truck->GetComponent<Rigidbody>()->isKinematic())
            continue;
        respawned = true;
        manager->RespawnNow();
        const Transform& passed = chain->CheckpointsList[size_t(chain->CheckpointId - 1)]->transform();
        const Vector3 next = chain->CheckpointsList[size_t(chain->CheckpointId)]->transform().position();
        EXPECT_LT(Vector3::Distance(truck->transform().position(), passed.position()), 0.1f);
        const LevelContent* level = manager->CurrentLevelProperties->GetComponent<LevelContent>();
        const LoadedEnvironment env = LoadEnvironmentCached(level->def.environment);
        ASSERT_TRUE(env.terrain);
        const Vector3 along = RoadDirection(env.terrain->def().roads, passed.position(), next);
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(Heading(truck->transform().forward()), Heading(along))), 30.0f)
            << "respawned facing off the road";
    }
    // The screen hides the driving controls, the timer's with them.
    if (const Timer* timer = run.world.FindObjectOfType<Timer>(true)) timeLeft = timer->timeToCompleteLevel;

    const RunResult r = run.runner.Result();
    ASSERT_EQ(r.result, "complete") << Joined(r.events);
    EXPECT_TRUE(respawned) << "the checkpoint chain never moved on";
    ASSERT_GT(levelTime, 0);
    // A player must be able to make it with time to think: a fifth of the limit left at least.
    EXPECT_GT(timeLeft, levelTime * 0.2f) << Joined(r.events);

    LevelDef def;
    ContentErrors content;
    ASSERT_TRUE(LoadLevel(kModeChallange, number, def, content));
    EXPECT_EQ(Count(r.events, "tanker coupled"), 1u) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "station filled"), def.stations.size()) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "passenger picked up"), def.passenger ? 1u : 0u) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "passenger dropped off"), def.passenger ? 1u : 0u) << Joined(r.events);
    // The pick-up and the drop-off lie off the road: there the mini-map's route leads the way.
    if (def.passenger) {
        EXPECT_GT(run.runner.autopilot()->linePlans(), 0) << "the route line was never followed";
    }
    const std::string last = std::to_string(def.checkpoints.size());
    EXPECT_EQ(Count(r.events, "checkpoint " + last + " of " + last), 1u) << Joined(r.events);
}

INSTANTIATE_TEST_SUITE_P(Objective, LevelDrive, ::testing::Range(1, kChallangeLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return std::string(level.param < 10 ? "Level0" : "Level") + std::to_string(level.param);
                         });
