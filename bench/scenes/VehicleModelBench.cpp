// Building the vehicle models: the twelve shipped trucks and the tanker, fresh
// (what the first scene build of a process pays) and from the process's model
// cache (every later build).

#include <benchmark/benchmark.h>

#include "scenes/content/ContentCache.h"
#include "scenes/models/TankerModel.h"
#include "scenes/models/TruckModel.h"

namespace {

void BM_VehicleModelsFresh(benchmark::State& state) {
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    for (auto _ : state) {
        for (const VehicleDef& d : defs) benchmark::DoNotOptimize(BuildTruckModel(d));
        benchmark::DoNotOptimize(BuildTankerModel());
    }
    state.counters["models"] = static_cast<double>(defs.size() + 1);
}
BENCHMARK(BM_VehicleModelsFresh)->Unit(benchmark::kMillisecond);

void BM_VehicleModelsCached(benchmark::State& state) {
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    for (const VehicleDef& d : defs) TruckModel(d);
    for (auto _ : state) {
        for (const VehicleDef& d : defs) benchmark::DoNotOptimize(TruckModel(d));
        benchmark::DoNotOptimize(TankerModel());
    }
}
BENCHMARK(BM_VehicleModelsCached)->Unit(benchmark::kMicrosecond);

}  // namespace
