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
    // What the renderer gets per rig: triangles of a truck (body and wheels) on average, and of the tanker.
    auto triangles = [](const VehicleModel& m) {
        size_t n = 0;
        for (const ModelMesh& p : m.body) n += p.mesh->triangles.size() / 3;
        for (const auto& wheel : m.wheels)
            for (const ModelMesh& p : wheel) n += p.mesh->triangles.size() / 3;
        return static_cast<double>(n);
    };
    double trucks = 0;
    for (const VehicleDef& d : defs) trucks += triangles(*BuildTruckModel(d));
    state.counters["truck_tris"] = trucks / static_cast<double>(defs.size());
    state.counters["tanker_tris"] = triangles(*BuildTankerModel());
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
