// The scenery of an environment: what its first build in a process costs (the
// keep-out of every level, the placement, every mesh) and what every later
// build costs (the objects and their copies, from the caches). Together with the
// vehicle models a level's build must stay well under 30 ms.
//
// The counters give the copies of each kind and the triangles of one copy.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "scenes/content/ContentCache.h"
#include "scenes/scenery/SceneryBuilder.h"
#include "scenes/scenery/SceneryKeepOut.h"
#include "scenes/scenery/SceneryModels.h"
#include "scenes/scenery/SceneryPlacement.h"
#include "scenes/scenery/WorldModels.h"

namespace {

const char* const kEnvironments[] = {"offroad", "parking"};

/// Arg: 0 offroad, 1 parking.
void BM_SceneryFirstBuild(benchmark::State& state) {
    const LoadedEnvironment env = LoadEnvironmentCached(kEnvironments[state.range(0)]);
    const std::vector<LevelDef> levels = LevelsOnEnvironment(env.terrain->def().name);
    SceneryLayout layout;
    for (auto _ : state) {
        const SceneryKeepOut keepOut(*env.terrain, levels);
        layout = PlaceScenery(*env.terrain, keepOut);
        benchmark::DoNotOptimize(MakeSceneryParts());
        benchmark::DoNotOptimize(MakeBridgeParts(*env.terrain));
        benchmark::DoNotOptimize(MakeDistantHillParts(*env.terrain));
    }
    const auto parts = MakeSceneryParts();
    for (int k = 0; k < kSceneryKinds; ++k) {
        const std::string name = RuleOf(SceneryKind(k)).name;
        state.counters[name] = double(layout.Count(SceneryKind(k)));
        size_t tris = 0;
        for (const SceneryPart& p : parts[size_t(k)]) tris += p.mesh->triangles.size() / 3;
        state.counters[name + " tris"] = double(tris);
    }
    state.counters["patches"] = double(layout.patches.size());
    state.SetLabel(kEnvironments[state.range(0)]);
}
BENCHMARK(BM_SceneryFirstBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Every build after the first: the level list read from the cache, the keep-out and its digest,
/// and the objects with their copies.
void BM_SceneryBuild(benchmark::State& state) {
    const LoadedEnvironment env = LoadEnvironmentCached(kEnvironments[state.range(0)]);
    {
        World warm;
        BuildScenery(warm, warm.CreateGameObject("env"), env.terrain);
    }
    for (auto _ : state) {
        World w;
        BuildScenery(w, w.CreateGameObject("env"), env.terrain);
    }
    state.SetLabel(kEnvironments[state.range(0)]);
}
BENCHMARK(BM_SceneryBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// The parts of a first build apart. Arg: 0 keep-out, 1 placement, 2 meshes, 3 bridges, 4 hills.
void BM_SceneryFirstBuildPart(benchmark::State& state) {
    const LoadedEnvironment env = LoadEnvironmentCached("offroad");
    const std::vector<LevelDef> levels = LevelsOnEnvironment("offroad");
    const SceneryKeepOut keepOut(*env.terrain, levels);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(SceneryKeepOut(*env.terrain, levels).Digest()); break;
            case 1: benchmark::DoNotOptimize(PlaceScenery(*env.terrain, keepOut)); break;
            case 2: benchmark::DoNotOptimize(MakeSceneryParts()); break;
            case 3: benchmark::DoNotOptimize(MakeBridgeParts(*env.terrain)); break;
            default: benchmark::DoNotOptimize(MakeDistantHillParts(*env.terrain)); break;
        }
    }
    if (state.range(0) == 3) {
        state.counters["boxes"] = double(env.terrain->bridges().size());
        size_t tris = 0;
        for (const SceneryPart& p : MakeBridgeParts(*env.terrain)) tris += p.mesh->triangles.size() / 3;
        state.counters["tris"] = double(tris);
    }
}
BENCHMARK(BM_SceneryFirstBuildPart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
