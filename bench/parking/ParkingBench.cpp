// The parking autopilot: how long one plan takes on a course (goal: under
// 50 ms on the largest), from the start to the bay (or to the scan zone, with
// the gate shut), with the truck as the game spawns and measures it; and how
// fast a whole parking level runs headless (game seconds per wall second).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/ParkingDriver.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/LevelManger.h"
#include "scenes/content/LevelDef.h"

namespace {

struct Course {
    LevelDef def;
    PlannerVehicle vehicle;
    PlannerPose start;
    bool ok = false;
};

/// The course's file and the truck measured by the driver at the level's start, once per level.
const Course& Prepare(int level) {
    static std::map<int, Course> cache;
    Course& c = cache[level];
    if (c.ok) return c;
    ContentErrors errors;
    if (!LoadLevel(kModeParking, level, c.def, errors)) return c;
    ScopedPrefStore prefs;
    World world;
    RunOptions o = RunOptions::AutopilotParking(level);
    o.printEvents = false;
    Runner runner(world, o);
    std::string error;
    if (!runner.Start(error)) return c;
    for (int frame = 0; frame < 600 && !runner.done(); ++frame) {
        runner.BeforeFrame();
        const ParkingDriver* driver = runner.autopilot()->parking();
        const GameObject* truck = LevelManger::instance ? LevelManger::instance->selectPlayer.get() : nullptr;
        if (driver && driver->measured() && truck) {
            c.vehicle = driver->vehicle();
            const Transform& t = truck->transform();
            const Vector3 rear = t.TransformPoint({0, 0, driver->rearZ()});
            c.start = {rear.x, rear.z, std::atan2(t.forward().x, t.forward().z)};
            c.ok = true;
            break;
        }
        world.Step();
        runner.AfterFrame();
    }
    return c;
}

// One plan from the start: building the planner (its clearance field) and the search.
void BM_ParkingPlan(benchmark::State& state) {
    const Course& c = Prepare(static_cast<int>(state.range(0)));
    if (!c.ok) return state.SkipWithError("the level did not start");
    const bool scan = c.def.scan.has_value();
    const PlannerCourse course = ParkingDriver::CourseOf(c.def, scan);
    const PlannerGoal goal = ParkingDriver::GoalOf(c.def, scan);
    PlannerStats stats;
    bool found = true;
    std::vector<PlannedPoint> plan;
    for (auto _ : state) {
        const ParkingPlanner planner(course, c.vehicle);
        auto result = planner.Plan(c.start, 0, goal, &stats);
        found = result.has_value() && found;
        if (result) plan = std::move(*result);
    }
    // The plan's shape: its length, how much of it backwards, and its changes of direction.
    double length = 0, backwards = 0, cusps = 0;
    for (size_t i = 1; i < plan.size(); ++i) {
        const double step = std::hypot(plan[i].pose.x - plan[i - 1].pose.x, plan[i].pose.z - plan[i - 1].pose.z);
        length += step;
        if (plan[i].reverse) backwards += step;
        if (i > 1 && plan[i].reverse != plan[i - 1].reverse) ++cusps;
    }
    state.counters["length_m"] = length;
    state.counters["reverse_m"] = backwards;
    state.counters["cusps"] = cusps;
    state.counters["expanded"] = static_cast<double>(stats.expanded);
    state.counters["hurdles"] = static_cast<double>(c.def.hurdles.size());
    if (!found) state.SkipWithError("no plan");
}
BENCHMARK(BM_ParkingPlan)->DenseRange(1, kParkingLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole parking level, start to result: level 1 (a plain bay), 26 (a long slalom), 40 (the
// largest course, with the scan and a backing bay).
void BM_ParkingRun(benchmark::State& state) {
    double gameSeconds = 0;
    bool complete = true;
    for (auto _ : state) {
        ScopedPrefStore prefs;
        World world;
        RunOptions o = RunOptions::AutopilotParking(static_cast<int>(state.range(0)));
        o.printEvents = false;
        Runner runner(world, o);
        std::string error;
        if (!runner.Start(error)) return state.SkipWithError(error.c_str());
        runner.RunHeadless();
        const RunResult r = runner.Result();
        gameSeconds += r.gameSeconds;
        complete = complete && r.result == "complete";
    }
    state.counters["game_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!complete) state.SkipWithError("the autopilot did not park");
}
BENCHMARK(BM_ParkingRun)->Arg(1)->Arg(26)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
