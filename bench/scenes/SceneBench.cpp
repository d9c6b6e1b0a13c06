// Loading "GamePlayOffroad": the scene build plus what the level manager does
// first (switch on the environment, with its navigation mesh, and one level,
// spawn the vehicle). Must stay well under 200 ms of wall time headless.
// Building "MenuScene" (its canvases, 65 level buttons and the showroom's
// twelve trucks) must stay under 50 ms.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/MenuScene.h"
#include "scenes/content/ContentCache.h"

namespace {

const char* const kModes[] = {kModeChallange, kModeParking, kModeFree};

/// Args: mode index (0 challange, 1 parking, 2 free), level number, vehicle number.
void BM_LoadGamePlayOffroad(benchmark::State& state) {
    ScopedPrefStore prefs;
    const std::string mode = kModes[state.range(0)];
    const int number = int(state.range(1));
    PrefsManager::SetGameMode(mode);
    PrefsManager::SetLevelMode(std::max(RulesOfStored(mode).levelList, 0));
    PrefsManager::SetCurrentLevel(number);
    PrefsManager::SetSelectedPlayerValue(int(state.range(2)));
    // The first load of the process makes the terrains and, once per machine, the
    // navigation meshes; the figure is for every load after it.
    {
        World warm;
        BuildGamePlayOffroad(warm);
    }
    for (auto _ : state) {
        World w;
        GameplayScene scene = BuildGamePlayOffroad(w);  // the level manager plays the saved level
        benchmark::DoNotOptimize(scene.levelManger);
        w.Step();
    }
    state.SetLabel(mode + " " + std::to_string(number));
}
BENCHMARK(BM_LoadGamePlayOffroad)
    ->Args({0, 1, 0})
    ->Args({0, 25, 11})
    ->Args({1, 1, 3})
    ->Args({1, 40, 7})
    ->Args({2, 1, 5})
    ->Unit(benchmark::kMicrosecond);

/// The first load of a process also makes the offroad heights and bridges.
void BM_OffroadTerrainCold(benchmark::State& state) {
    for (auto _ : state) {
        ClearContentCache();
        benchmark::DoNotOptimize(LoadEnvironmentCached("offroad").terrain);
    }
}
BENCHMARK(BM_OffroadTerrainCold)->Unit(benchmark::kMillisecond);

/// "MenuScene" built and run for its first frame (the main menu's start-up).
void BM_BuildMenuScene(benchmark::State& state) {
    ScopedPrefStore prefs;
    {
        World warm;  // the first build of a process reads the content files
        BuildMenu(warm);
    }
    size_t objects = 0;
    for (auto _ : state) {
        World w;
        const MenuScene menu = BuildMenu(w);
        benchmark::DoNotOptimize(menu.dogSelection);
        w.Step();
        objects = w.ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond);

}  // namespace
