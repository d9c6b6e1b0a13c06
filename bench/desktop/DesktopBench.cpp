// The desktop front end's speed: frames per second of a drawn level at
// 1280×720, and the time from a cold start to the first frame on screen.
// Run under a display, e.g.
//   xvfb-run -a -s '-screen 0 1280x720x24' build/default/bench/desktop_bench
// (with Mesa's software renderer when there is no GPU). Vsync and sound are
// off, so the figures are the drawing's own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopSession.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneCatalog.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A window with vsync and sound off; null (and the benchmark skipped) when none opens.
std::unique_ptr<DesktopSession> OpenSession(benchmark::State& state) {
    DesktopSettings s;
    s.window.vsync = false;
    s.sound = false;
    std::string error;
    bool noDisplay = false;
    auto session = DesktopSession::Open(s, error, noDisplay);
    if (!session) state.SkipWithError(error.c_str());
    return session;
}

/// Builds the scene: 0 our demo level, 1 the game's gameplay scene (when registered).
bool BuildScene(World& world, int which) {
    if (which == 0) {
        BuildDemoScene(world);
        return true;
    }
    SceneManager& scenes = world.Service<SceneManager>();
    RegisterScenes(scenes);
    if (!scenes.Has("GamePlayOffroad")) return false;
    scenes.LoadScene("GamePlayOffroad");
    return true;
}

void FramesPerSecond(benchmark::State& state) {
    ScopedPrefStore prefs;
    auto session = OpenSession(state);
    if (!session) return;
    World world(WorldSettings{std::make_unique<SimulatedClock>(), 1});
    session->Attach(world);
    if (!BuildScene(world, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no gameplay scene registered");
        return;
    }
    for (int i = 0; i < 30; ++i) {  // scene switch, first uploads, shader compiles
        session->Frame();
        session->Present();
    }
    glFinish();
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        session->Frame();
        session->Present();
        glFinish();  // the frame is only done once the rasteriser is
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["median_fps"] = median > 0 ? 1000.0 / median : 0;
    state.counters["p95_frame_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() * 95 / 100];
    state.counters["draw_calls"] = session->renderer().stats().drawCalls;
    state.SetLabel(state.range(0) == 0 ? "demo level" : "GamePlayOffroad");
}
BENCHMARK(FramesPerSecond)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

void TimeToFirstFrame(benchmark::State& state) {
    ScopedPrefStore prefs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto session = OpenSession(state);
        if (!session) return;
        World world(WorldSettings{std::make_unique<SimulatedClock>(), 1});
        session->Attach(world);
        BuildScene(world, 0);
        session->Frame();
        session->Present();
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.SetLabel("window + GL + screens + demo level + first frame");
}
BENCHMARK(TimeToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
