// Whole autopilot levels run headless, as the command line runs them: how many
// game seconds pass per wall second (goal: at least 500x), and the process's
// peak memory once a level has been played (goal: under 200 MB). A new
// player's campaign from the splash through the menu is timed as a whole.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"

namespace {

RunResult Play(RunOptions o) {
    ScopedPrefStore prefs;
    World world;
    o.printEvents = false;
    Runner runner(world, o);
    std::string error;
    if (!runner.Start(error)) return {};
    runner.RunHeadless();
    return runner.Result();
}

RunResult PlayLevel(int level) { return Play(RunOptions::AutopilotLevel(level)); }

/// Peak resident memory of the process so far (MB), from /proc.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Level 1 (starts coupled), 12 (mid-length) and 25 (the longest route), start to result.
void BM_AutopilotLevel(benchmark::State& state) {
    double gameSeconds = 0;
    bool complete = true;
    for (auto _ : state) {
        const RunResult r = PlayLevel(static_cast<int>(state.range(0)));
        gameSeconds += r.gameSeconds;
        complete = complete && r.result == "complete";
    }
    // Game seconds per wall second: the speed-up over real time.
    state.counters["game_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!complete) state.SkipWithError("the autopilot did not complete the level");
}
BENCHMARK(BM_AutopilotLevel)->Arg(1)->Arg(12)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new profile from the splash (its wait for an app-open advert included), through the
// menu's screens, levels 1 and 2 and the complete screens' Next: wall time of the whole
// way, and game seconds per wall second over it.
void BM_MenuCampaign(benchmark::State& state) {
    double gameSeconds = 0;
    bool complete = true;
    for (auto _ : state) {
        RunOptions o;
        o.campaign = static_cast<int>(state.range(0));
        o.date = "2026-03-02";
        const RunResult r = Play(o);
        gameSeconds += r.gameSeconds;
        complete = complete && r.result == "complete" && static_cast<int>(r.levels.size()) == o.campaign;
    }
    state.counters["game_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!complete) state.SkipWithError("the campaign did not complete its levels");
}
BENCHMARK(BM_MenuCampaign)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory once a whole level has been played in this process (its scene, physics, navigation).
void BM_LevelPeakMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlayLevel(25));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LevelPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
