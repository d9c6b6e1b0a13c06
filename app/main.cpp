// crudehaul: the game's one executable.
//
// With a display it opens the desktop window and plays from the first scene
// the game registers ("splash"), or our own small demo scene while there are
// none; without one it says so in one line and runs the frame loop headless
// on the simulated clock, as --headless does.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopSession.h"
#include "engine/core/Core.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/SceneCatalog.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string dataDir;
    uint64_t seed = 5489u;
    int frames = 600;
    bool framesGiven = false;
    bool headless = false;
    bool verbose = false;
    bool fullscreen = false;
    bool noVsync = false;
    std::string screenshot;
    std::string scene;
    std::filesystem::path dataFolder;  // resolved from --data-dir and the environment
};

/// What every run's world needs before its first scene: the services' records go to the data folder.
void PrepareWorld(World& world, const Options& opt) { world.Service<AnalyticsServices>().Open(opt.dataFolder); }

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void PrintResult(const char* result, const World& world, double wallMs, std::optional<double> firstFrameMs) {
    std::printf("{\"result\": \"%s\", \"scene\": \"%s\", \"game_seconds\": %.3f, \"frames\": %lld, \"wall_ms\": %.1f",
                result, world.sceneName().c_str(), world.time().time(),
                static_cast<long long>(world.time().frameCount()), wallMs);
    if (firstFrameMs) std::printf(", \"first_frame_ms\": %.1f", *firstFrameMs);
    std::printf("}\n");
}

/// The scene to start in: the one asked for, else the game's first ("splash", then
/// "GamePlayOffroad"); empty when none of them is registered.
std::string StartScene(World& world, const Options& opt, bool& unknown) {
    SceneManager& scenes = world.Service<SceneManager>();
    RegisterScenes(scenes);
    unknown = false;
    if (!opt.scene.empty()) {
        unknown = !scenes.Has(opt.scene);
        return unknown ? std::string{} : opt.scene;
    }
    for (const char* name : {"splash", "GamePlayOffroad"})
        if (scenes.Has(name)) return name;
    return {};
}

int RunHeadless(const Options& opt) {
    const auto wallStart = Clock::now();
    World world(WorldSettings{std::make_unique<SimulatedClock>(), opt.seed});
    PrepareWorld(world, opt);
    bool unknown = false;
    const std::string start = StartScene(world, opt, unknown);
    if (unknown) {
        std::fprintf(stderr, "crudehaul: --scene %s: no scene of that name\n", opt.scene.c_str());
        return 2;
    }
    if (!start.empty()) world.Service<SceneManager>().LoadScene(start);
    world.RunFrames(opt.frames);
    PrintResult("stopped", world, MsSince(wallStart), std::nullopt);
    return 0;
}

int RunDesktop(const Options& opt, Clock::time_point processStart, std::unique_ptr<DesktopSession> session) {
    const auto wallStart = Clock::now();
    World world(WorldSettings{std::make_unique<WallClock>(), opt.seed});
    PrepareWorld(world, opt);
    bool unknown = false;
    const std::string start = StartScene(world, opt, unknown);
    // "demo" is our own stand-in scene, for working on the front end without the game's.
    const bool demo = start.empty() && (opt.scene.empty() || opt.scene == "demo");
    if (unknown && !demo) {
        std::fprintf(stderr, "crudehaul: --scene %s: no scene of that name\n", opt.scene.c_str());
        return 2;
    }
    session->Attach(world);
    if (!start.empty()) world.Service<SceneManager>().LoadScene(start);
    else BuildDemoScene(world);

    std::optional<double> firstFrameMs;
    int frames = 0;
    bool closed = false;
    while (!opt.framesGiven || frames < opt.frames) {
        if (!session->Frame()) {
            closed = true;
            break;
        }
        ++frames;
        const bool last = opt.framesGiven && frames == opt.frames;
        if (last && !opt.screenshot.empty()) {
            std::string error;
            if (!session->Screenshot(opt.screenshot, error)) {
                std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
                return 1;
            }
        }
        session->Present();
        if (!firstFrameMs) firstFrameMs = MsSince(processStart);
    }
    // Closed early (or no frames asked for): draw the world as it stands once more for the picture.
    if (!opt.screenshot.empty() && (closed || frames == 0)) {
        session->Redraw();
        std::string error;
        if (!session->Screenshot(opt.screenshot, error)) {
            std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
            return 1;
        }
    }
    PrintResult(closed ? "closed" : "stopped", world, MsSince(wallStart), firstFrameMs);
    return 0;
}

int Run(Options opt, Clock::time_point processStart) {
    if (opt.verbose) Log::SetEchoLevel(LogLevel::Info);
    if (!opt.screenshot.empty()) {
        const std::filesystem::path parent = std::filesystem::absolute(opt.screenshot).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(parent, ec)) {
            std::fprintf(stderr, "crudehaul: --screenshot %s: the folder %s does not exist\n", opt.screenshot.c_str(),
                         parent.string().c_str());
            return 2;
        }
    }
    std::optional<std::filesystem::path> overrideFolder;
    if (!opt.dataDir.empty()) overrideFolder = opt.dataDir;
    const DataFolderResult folder = DataFolder::Prepare(overrideFolder);
    if (!folder.ok()) {
        std::fprintf(stderr, "crudehaul: %s\n", folder.error.c_str());
        return 2;
    }
    PlayerPrefs::Use(std::shared_ptr<PrefStore>(OpenPrefStore(folder.folder)));
    opt.dataFolder = folder.folder;

    std::unique_ptr<DesktopSession> session;
    if (!opt.headless) {
        DesktopSettings settings;
        settings.window.fullscreen = opt.fullscreen;
        settings.window.vsync = !opt.noVsync;
        std::string error;
        bool noDisplay = false;
        session = DesktopSession::Open(settings, error, noDisplay);
        if (!session)
            std::printf("crudehaul: %s; running headless instead\n", error.c_str());
    }
    std::printf("crudehaul: data folder %s\n", folder.folder.string().c_str());
    std::printf("crudehaul: mode \"%s\", level %d, vehicle %d, coins %d\n", PrefsManager::GetGameMode().c_str(),
                PrefsManager::GetCurrentLevel(), PrefsManager::GetSelectedPlayerValue(), PrefsManager::GetCoinsValue());
    if (session) return RunDesktop(opt, processStart, std::move(session));
    if (!opt.screenshot.empty()) {
        // Asked for a picture we cannot take: run as asked, but do not report success.
        const int rc = RunHeadless(opt);
        std::fprintf(stderr, "crudehaul: --screenshot %s: no window, so no picture was written\n",
                     opt.screenshot.c_str());
        return rc == 0 ? 1 : rc;
    }
    return RunHeadless(opt);
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    CLI::App app{"Crude Haul: haul crude oil over offroad hills against the clock."};
    Options opt;
    app.add_option("--data-dir", opt.dataDir, "Folder for saved progress (default: $CRUDEHAUL_DATA_DIR, "
                                              "$XDG_DATA_HOME/crudehaul or ~/.local/share/crudehaul)");
    app.add_option("--seed", opt.seed, "Seed of the game's random source");
    CLI::Option* frames = app.add_option("--frames", opt.frames,
                                         "Frames to run before stopping (headless default 600; the window runs "
                                         "until closed unless given)")
                              ->check(CLI::NonNegativeNumber);
    app.add_flag("--headless", opt.headless, "No window or sound; simulated clock");
    app.add_flag("--verbose", opt.verbose, "Echo every log line, not only warnings and errors");
    app.add_flag("--fullscreen", opt.fullscreen, "Start the window fullscreen (F11 switches)");
    app.add_flag("--no-vsync", opt.noVsync, "Draw as fast as possible instead of at the display's rate");
    app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame to FILE before exiting")
        ->type_name("FILE");
    app.add_option("--scene", opt.scene,
                   "Scene to start in (default: the game's first, \"splash\"; \"demo\": the front end's test scene)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }
    opt.framesGiven = frames->count() > 0;
    return Run(opt, processStart);
}
