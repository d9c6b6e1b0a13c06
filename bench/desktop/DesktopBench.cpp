// The desktop front end's speed: frames per second at 1280×720 of our demo
// level, of a level behind the truck at the low, medium and high graphics
// quality, and of the menu's vehicle showroom; and the time from a cold
// start to the first frame on screen.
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
#include "engine/core/GameObject.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiQuery.h"
#include "game/saved_progress/PrefsManager.h"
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

enum Scene { kDemo, kLevel, kShowroom, kParking };
/// The parking course measured: the tanker's scan compound, the most hurdles in view.
constexpr int kParkingCourse = 23;

const char* SceneLabel(int which) {
    return which == kDemo      ? "demo level"
           : which == kLevel   ? "GamePlayOffroad"
           : which == kParking ? "GamePlayOffroad, parking course 23"
                               : "MenuScene vehicle showroom";
}

/// Presses the button `name` under the object `root` (by name), as a click would.
bool Press(World& world, const char* root, const char* name) { return UiQuery::Press(world.Find(root), name); }

/// Runs frames until `done` (at most `frames`).
template <class F>
bool FramesUntil(DesktopSession& session, int frames, F done) {
    for (int i = 0; i < frames && !done(); ++i) {
        if (!session.Frame()) return false;
        session.Present();
    }
    return done();
}

/// Builds the scene by name through the scene manager (our demo level needs none), and for
/// the showroom goes the player's way to it: Play, the objective levels, level 1. `error`
/// says what was missing.
bool BuildScene(World& world, DesktopSession& session, int which, std::string& error) {
    if (which == kDemo) {
        BuildDemoScene(world);
        return true;
    }
    SceneManager& scenes = world.Service<SceneManager>();
    RegisterScenes(scenes);
    const bool level = which == kLevel || which == kParking;
    if (which == kParking) {
        PrefsManager::SetGameMode(GameMode::Parking);
        PrefsManager::SetCurrentLevel(kParkingCourse);
    }
    const char* name = level ? "GamePlayOffroad" : "MenuScene";
    if (!scenes.Has(name)) {
        error = std::string("no scene \"") + name + "\" registered";
        return false;
    }
    scenes.LoadScene(name);
    if (level) return true;
    const auto shown = [&world](const char* object) {
        const GameObject* go = world.Find(object);
        return go && go->activeInHierarchy();
    };
    if (!FramesUntil(session, 600, [&] { return shown("menuCanvas"); })) {
        error = "the main menu did not show";
        return false;
    }
    Press(world, "menuCanvas", "AcceptPolicyButton");  // a new player is asked first
    Press(world, "menuCanvas", "DailyRewardClose");
    const bool pressed = Press(world, "menuCanvas", "PlayButton") &&
                         FramesUntil(session, 60, [&] { return shown("ModeSelection"); }) &&
                         Press(world, "menuCanvas", "ChallangeModeButton") &&
                         FramesUntil(session, 600, [&] { return shown("levelSelectionCanvas"); }) &&
                         Press(world, "levelSelectionCanvas", "Level1");
    if (!pressed || !FramesUntil(session, 600, [&] { return shown("dogSelectionCanvas") && shown("Env"); })) {
        error = "the vehicle showroom did not open";
        return false;
    }
    return true;
}

void FramesPerSecond(benchmark::State& state) {
    ScopedPrefStore prefs;
    auto session = OpenSession(state);
    if (!session) return;
    World world(WorldSettings{std::make_unique<SimulatedClock>(), 1});
    session->Attach(world);
    const int which = static_cast<int>(state.range(0));
    std::string error;
    if (!BuildScene(world, *session, which, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {  // scene switch, first uploads, shader compiles
        session->Frame();
        session->Present();
    }
    const int quality = static_cast<int>(state.range(1));
    world.Service<QualitySettings>().SetQualityLevel(quality);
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
    state.counters["triangles"] = static_cast<double>(session->renderer().stats().triangles);
    state.counters["terrain_tris"] = static_cast<double>(session->renderer().stats().terrainTriangles);
    state.counters["scenery_tris"] = static_cast<double>(session->renderer().stats().instanceTriangles);
    state.SetLabel(std::string(SceneLabel(which)) + ", quality " + std::to_string(quality) + " (" +
                   std::string(QualitySettings::kNames[static_cast<size_t>(quality)]) + ")");
}
// {scene, quality level}: the menu's low, medium and high are 0, 2 and 5.
BENCHMARK(FramesPerSecond)
    ->Args({kDemo, 2})
    ->Args({kLevel, 0})
    ->Args({kLevel, 2})
    ->Args({kLevel, 5})
    ->Args({kParking, 2})
    ->Args({kShowroom, 2})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

void TimeToFirstFrame(benchmark::State& state) {
    ScopedPrefStore prefs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto session = OpenSession(state);
        if (!session) return;
        World world(WorldSettings{std::make_unique<SimulatedClock>(), 1});
        session->Attach(world);
        std::string error;
        BuildScene(world, *session, kDemo, error);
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
