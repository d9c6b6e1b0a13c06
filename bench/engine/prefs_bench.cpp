// Write and read latency of the on-disk preference store. Writes are the
// figure that matters: each one is a committed WAL transaction on the main
// thread, and the budget is well under 100 µs.

#include "engine/prefs/SqlitePrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

/// A store in a fresh temporary folder, removed again at the end of the run.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crudehaul-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        store = std::make_unique<SqlitePrefStore>(folder / SqlitePrefStore::FileName);
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    std::filesystem::path folder;
    std::unique_ptr<SqlitePrefStore> store;
};

void BM_PrefStoreSetInt(benchmark::State& state) {
    TempStore temp;
    if (!temp.store->IsPersistent()) {
        state.SkipWithError("store did not open on disk");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) temp.store->SetInt("COINSEARNED", ++value);
}
BENCHMARK(BM_PrefStoreSetInt)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PrefStoreSetIntManyKeys(benchmark::State& state) {
    TempStore temp;
    std::int32_t n = 0;
    for (auto _ : state) {
        temp.store->SetInt("player" + std::to_string(n % 64), n);
        ++n;
    }
}
BENCHMARK(BM_PrefStoreSetIntManyKeys)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PrefStoreSetString(benchmark::State& state) {
    TempStore temp;
    bool flip = false;
    for (auto _ : state) {
        temp.store->SetString("Mode", flip ? "challange" : "ParkingMode");
        flip = !flip;
    }
}
BENCHMARK(BM_PrefStoreSetString)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PrefStoreGetInt(benchmark::State& state) {
    TempStore temp;
    for (int n = 0; n < 64; ++n) temp.store->SetInt("player" + std::to_string(n), n);
    temp.store->SetInt("COINSEARNED", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("COINSEARNED", 0));
}
BENCHMARK(BM_PrefStoreGetInt)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
