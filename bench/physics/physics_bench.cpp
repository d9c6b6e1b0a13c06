// Cost of one fixed step of a level-sized scene: our engine (World, PhysicsWorld,
// Rigidbody and colliders, the vehicle package's controller, trailers and
// couplings, trigger callbacks) against the same bodies on bare Bullet. The
// budget is 1.25x bare Bullet and well under 1 ms a step on one core.
//
// Our side is timed through World::Step with the simulated clock at 0.02 s:
// one frame is exactly one fixed step, and with nothing else in the scene the
// rest of the frame is empty lists. That is the game's own path (FixedUpdate
// of the driver and couplings, physics step, trigger delivery); calling
// PhysicsStep directly would skip FixedUpdate, which steers the truck and
// checks the couplings.
//
// After the runs the program prints "ratio ours/bare = X.XX", taken from
// BM_LevelStep_Ratio, which steps both scenes in turn in the same loop so that
// both see the same machine load.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/physics/BareLevel.h"
#include "bench/physics/EngineLevel.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using level_bench::BareLevel;
using level_bench::EngineLevel;
using level_bench::kWarmupSteps;

// What shows the scene was alive while timed: speed, wheels down, triggers entered.
template <class Level>
void ReportScene(benchmark::State& state, const Level& level, long entersBefore) {
    state.counters["kmh"] = level.TruckSpeed();
    state.counters["wheels_down"] = level.GroundedWheels();
    state.counters["enters"] = static_cast<double>(level.triggerCounts().enters - entersBefore);
}

void BM_LevelStep_OurLayer(benchmark::State& state) {
    EngineLevel level;
    for (int i = 0; i < kWarmupSteps; ++i) level.Step();
    const long enters = level.triggerCounts().enters;
    const uint64_t steps = level.physics().stepCount();
    for (auto _ : state) level.Step();
    ReportScene(state, level, enters);
    // Exactly one physics step per frame, or the figure is not per step.
    state.counters["steps_per_frame"] =
        static_cast<double>(level.physics().stepCount() - steps) / static_cast<double>(state.iterations());
    state.counters["coupled"] = level.Coupled() ? 1 : 0;
}
BENCHMARK(BM_LevelStep_OurLayer)->Unit(benchmark::kMicrosecond);

void BM_LevelStep_BareBullet(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < kWarmupSteps; ++i) level.Step();
    const long enters = level.triggerCounts().enters;
    for (auto _ : state) level.Step();
    ReportScene(state, level, enters);
}
BENCHMARK(BM_LevelStep_BareBullet)->Unit(benchmark::kMicrosecond);

// Both scenes stepped in turn, each step timed on its own.
void BM_LevelStep_Ratio(benchmark::State& state) {
    EngineLevel ours;
    BareLevel bare;
    for (int i = 0; i < kWarmupSteps; ++i) {
        ours.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(bareTime.count());
}
BENCHMARK(BM_LevelStep_Ratio)->Unit(benchmark::kMicrosecond);

/// The console report, keeping the ratio run's figures for the closing line
/// (the mean when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    bool found = false;
    double ratio = 0, ours = 0, bare = 0;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_name.function_name != "BM_LevelStep_Ratio") continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Aggregate && !mean) continue;
            if (found && meanSeen_ && !mean) continue;
            Take(run);
            meanSeen_ = meanSeen_ || mean;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    void Take(const Run& run) {
        const auto value = [&](const char* name) {
            const auto it = run.counters.find(name);
            return it == run.counters.end() ? 0.0 : static_cast<double>(it->second);
        };
        ratio = value("ratio");
        ours = value("ours_us");
        bare = value("bare_us");
        found = true;
    }
    bool meanSeen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.found)
        std::printf("ratio ours/bare = %.2f (ours %.1f us, bare %.1f us per step)\n", reporter.ratio, reporter.ours,
                    reporter.bare);
    benchmark::Shutdown();
    return 0;
}
