// Cost of the frame loop: 10,000 components with Update, against a plain loop
// of 10,000 virtual Update calls on the very same components (what calling
// them by hand would cost, so the ratio is the loop's own overhead), and
// against 10,000 virtual calls on tiny objects packed together (the floor
// set by memory, for context). Also the cost of resuming 10,000 waiting
// routines, and of finding the 100 components of one type among 10,000
// objects by a scan of the world and from the world's registry, and what
// the registries cost when components are added (a scene built while the
// desktop front end's twelve are kept).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace {

constexpr int kCount = 10000;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker final : PlainBase {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Idle : Component {};

// Builds a world of 10,000 objects with one ticking component each.
std::unique_ptr<World> TickerWorld() {
    auto world = std::make_unique<World>();
    for (int i = 0; i < kCount; ++i) world->CreateGameObject("ticker")->AddComponent<Ticker>();
    world->Step();  // first frame runs Start
    return world;
}

void BM_FrameWith10kUpdaters(benchmark::State& state) {
    auto world = TickerWorld();
    for (auto _ : state) world->Step();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWith10kUpdaters);

void BM_Plain10kVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state)
        for (auto& o : objects) o->Update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Plain10kVirtualCalls);

// Both loops measured side by side over the same components, so the ratio is
// taken under the same conditions and the same memory.
void BM_FrameToPlainLoopRatio(benchmark::State& state) {
    auto world = TickerWorld();
    std::vector<Component*> objects = [&] {
        std::vector<Component*> all;
        for (Ticker* t : world->FindObjectsOfType<Ticker>()) all.push_back(t);
        return all;
    }();
    using Clock = std::chrono::steady_clock;
    Clock::duration frame{}, plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (Component* o : objects) o->Update();
        const auto t1 = Clock::now();
        world->Step();
        const auto t2 = Clock::now();
        plain += t1 - t0;
        frame += t2 - t1;
    }
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frame).count() / state.iterations();
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / state.iterations();
    state.counters["ratio"] = static_cast<double>(frame.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_FrameToPlainLoopRatio);

// Idle components cost nothing per frame: the loop skips them entirely.
void BM_FrameWith10kIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < kCount; ++i) world.CreateGameObject("idle")->AddComponent<Idle>();
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameWith10kIdleComponents);

Routine Forever() {
    for (;;) co_await NextFrame{};
}

void BM_Resume10kWaitingRoutines(benchmark::State& state) {
    World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Idle>();
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(Forever());
    world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Resume10kWaitingRoutines);

// Routines that wait on game time are checked, not resumed, each frame.
void BM_Check10kTimedRoutines(benchmark::State& state) {
    World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Idle>();
    auto longWait = []() -> Routine { co_await WaitForSeconds{1e9f}; };
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(longWait());
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_Check10kTimedRoutines);

// The renderer's way of finding its components, against the scan it replaced: 10,000 objects
// with one idle component each, 100 of them with the type asked for.
struct Marked : Component {};

std::unique_ptr<World> SparseWorld() {
    auto world = std::make_unique<World>();
    for (int i = 0; i < kCount; ++i) {
        GameObject* o = world->CreateGameObject("object");
        o->AddComponent<Idle>();
        if (i % 100 == 0) o->AddComponent<Marked>();
    }
    world->Step();
    return world;
}

void BM_Find100Of10kByScan(benchmark::State& state) {
    auto world = SparseWorld();
    for (auto _ : state) benchmark::DoNotOptimize(world->FindObjectsOfType<Marked>().size());
}
BENCHMARK(BM_Find100Of10kByScan);

void BM_Find100Of10kByRegistry(benchmark::State& state) {
    auto world = SparseWorld();
    for (auto _ : state) {
        size_t n = 0;
        world->Each<Marked>([&n](Marked*) { ++n; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Find100Of10kByRegistry);

// Twelve kinds, as many as the front end reads; none of them is what gets added.
template <int N> struct Kind : Component {};
template <int... N> void StartRegistries(World& w, std::integer_sequence<int, N...>) {
    (w.Each<Kind<N>>([](Kind<N>*) {}), ...);
}

// 10,000 objects with one component each, built into a world keeping range(0) registries.
void BM_Add10kComponents(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        if (state.range(0) > 0) StartRegistries(*world, std::make_integer_sequence<int, 12>{});
        state.ResumeTiming();
        for (int i = 0; i < kCount; ++i) world->CreateGameObject("object")->AddComponent<Idle>();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Add10kComponents)->Arg(0)->Arg(12);

}  // namespace
