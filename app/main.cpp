// crudehaul: the game's one executable.
//
// With a display it opens the desktop window and plays from the first scene
// the game registers ("splash"), or our own small demo scene while there are
// none. --headless runs the same game without window or sound on the
// simulated clock. Without a display it says so in one line and, unless told
// what to play, plays headless with the autopilot: from the splash through
// the menu to the next level, as the player would. Either way the run's last
// line is one JSON line (see app/headless/Runner.h).

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopSession.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/render/QualitySettings.h"
#include "game/common/GameMode.h"
#include "game/saved_progress/PrefsManager.h"
#include "game/sound/ClipLibrary.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    RunOptions run;
    std::string dataDir;
    uint64_t seed = 5489u;
    bool headless = false;
    bool verbose = false;
    bool fullscreen = false;
    bool noVsync = false;
    std::string screenshot;
    std::optional<int> quality;        // --quality: this run's graphics level, not saved
    std::vector<std::string> ads;      // "path=value" overrides of the advert stand-ins
    std::filesystem::path dataFolder;  // resolved from --data-dir and the environment
};

/// What every run's world needs before its first scene: the services' records and the
/// game's sound files go to the data folder (failures are logged; the game plays on).
void PrepareWorld(World& world, const Options& opt) {
    world.Service<AnalyticsServices>().Open(opt.dataFolder);
    world.Service<AdsServices>().Open(opt.dataFolder, opt.ads);
    world.Service<ClipLibrary>().Open(opt.dataFolder);
    // The player's graphics quality holds from the first frame, also in a run started straight in a level.
    world.Service<QualitySettings>().SetQualityLevel(PrefsManager::GetGameQuality());
    // The command line's level holds for this run over the menu's, which stays the player's.
    if (opt.quality) world.Service<QualitySettings>().HoldQualityLevel(*opt.quality);
}

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int RunHeadless(const Options& opt) {
    World world(WorldSettings{std::make_unique<SimulatedClock>(), opt.seed});
    PrepareWorld(world, opt);
    Runner runner(world, opt.run);
    std::string error;
    if (!runner.Start(error)) {
        std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
        return 2;
    }
    runner.RunHeadless();
    std::printf("%s\n", Runner::Json(runner.Result()).c_str());
    return 0;
}

int RunDesktop(Options opt, Clock::time_point processStart, std::unique_ptr<DesktopSession> session) {
    World world(WorldSettings{std::make_unique<WallClock>(), opt.seed});
    PrepareWorld(world, opt);
    // "demo" is our own stand-in scene, for working on the front end without the game's.
    const bool demo = opt.run.scene == "demo";
    if (demo) opt.run.scene.clear();
    // At the window the player goes on from the screens; only a driven run ends at its result.
    opt.run.defaultLimits = false;
    opt.run.stopAtResult = opt.run.autopilot || !opt.run.inputFile.empty();
    // A picture of a result is of its screen once the figures have counted up.
    if (!opt.screenshot.empty()) opt.run.showResultFor = 30;
    const std::optional<int64_t> frameLimit = opt.run.frames;
    Runner runner(world, opt.run);
    session->Attach(world);
    std::string error;
    if (demo) {
        BuildDemoScene(world);
    } else if (!runner.Start(error)) {
        std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
        return 2;
    }
    if (!demo && runner.startScene().empty()) BuildDemoScene(world);

    std::optional<double> firstFrameMs;
    int64_t frames = 0;
    bool closed = false;
    auto over = [&] { return demo ? (frameLimit && frames >= *frameLimit) : runner.done(); };
    while (!over()) {
        runner.BeforeFrame();
        if (!session->Frame()) {
            closed = true;
            break;
        }
        ++frames;
        runner.AfterFrame();
        if (over() && !opt.screenshot.empty()) {
            if (!session->Screenshot(opt.screenshot, error)) {
                std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
                return 1;
            }
        }
        session->Present();
        if (!firstFrameMs) firstFrameMs = MsSince(processStart);
    }
    if (closed) runner.Stop("closed");
    // Closed early (or no frames asked for): draw the world as it stands once more for the picture.
    if (!opt.screenshot.empty() && (closed || frames == 0)) {
        session->Redraw();
        if (!session->Screenshot(opt.screenshot, error)) {
            std::fprintf(stderr, "crudehaul: %s\n", error.c_str());
            return 1;
        }
    }
    RunResult result = runner.Result();
    if (demo) result.result = closed ? (session->quitRequested() ? "quit" : "closed") : "stopped";
    std::string extras;
    if (firstFrameMs) {
        char buf[48];
        std::snprintf(buf, sizeof buf, ", \"first_frame_ms\": %.1f", *firstFrameMs);
        extras = buf;
    }
    std::printf("%s\n", Runner::Json(result, extras).c_str());
    return 0;
}

/// Nothing in the options says what to play.
bool NothingAsked(const RunOptions& r) {
    return !r.mode && !r.level && !r.vehicle && !r.autopilot && !r.campaign && r.inputFile.empty() &&
           r.scene.empty();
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
    bool demoLevel = false;
    if (!opt.headless) {
        DesktopSettings settings;
        settings.window.fullscreen = opt.fullscreen;
        settings.window.vsync = !opt.noVsync;
        std::string error;
        bool noDisplay = false;
        session = DesktopSession::Open(settings, error, noDisplay);
        if (!session) {
            // Show the game working anyway: the autopilot plays on from the splash, through the
            // menu, the next level. It plays as the player would, so what the menu and the level
            // write (mode, level, vehicle, progress, coins) is kept, as after the player's own game.
            demoLevel = NothingAsked(opt.run);
            std::printf("crudehaul: %s; running headless instead%s\n", error.c_str(),
                        demoLevel ? ", the autopilot playing the next level from the menu" : "");
        }
    }
    if (demoLevel) opt.run.autopilot = true;
    std::string problems;
    if (!Runner::Check(opt.run, problems)) {
        std::fprintf(stderr, "%s\n", ("crudehaul: " + problems).c_str());
        return 2;
    }
    std::printf("crudehaul: data folder %s\n", folder.folder.string().c_str());
    if (session) return RunDesktop(opt, processStart, std::move(session));
    int rc = RunHeadless(opt);
    if (!opt.screenshot.empty()) {
        // Asked for a picture we cannot take: run as asked, but do not report success.
        std::fprintf(stderr, "crudehaul: --screenshot %s: no window, so no picture was written\n",
                     opt.screenshot.c_str());
        if (rc == 0) rc = 1;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    CLI::App app{"Crude Haul: haul crude oil over offroad hills against the clock."};
    Options opt;
    RunOptions& run = opt.run;
    std::string mode;
    int level = 0, vehicle = 0, campaign = 0;
    int64_t frames = 0;
    double maxSeconds = 0;
    int quality = 2;
    app.add_option("--data-dir", opt.dataDir, "Folder for saved progress (default: $CRUDEHAUL_DATA_DIR, "
                                              "$XDG_DATA_HOME/crudehaul or ~/.local/share/crudehaul)");
    app.add_option("--seed", opt.seed, "Seed of the game's random source");
    CLI::Option* modeOpt = app.add_option("--mode", mode, "Game mode to play: challange, ParkingMode or free "
                                                          "(saved, and the game starts in \"GamePlayOffroad\"; with --campaign "
                                                          "only saved)")
                               ->check(CLI::IsMember({ModeName(GameMode::Challange), ModeName(GameMode::Parking),
                                                      ModeName(GameMode::Free)}));
    CLI::Option* levelOpt = app.add_option("--level", level, "Level number to play (saved; 1-25 objective, 1-40 parking)");
    CLI::Option* vehicleOpt = app.add_option("--vehicle", vehicle, "Vehicle number to drive (saved; 0 is the first; one the profile has not opened is lent for this run)");
    app.add_flag("--autopilot", run.autopilot,
                 "Let the autopilot play: through the menu to the next level (without --mode, --level, "
                 "--vehicle), drive the level and press the screens' buttons");
    CLI::Option* campaignOpt = app.add_option(
        "--campaign", campaign,
        "Play N levels in a row with the autopilot from the current profile: from the splash through the "
        "menu to the newest unlocked level, Next on each complete screen; a level failed or timed out is not "
        "replayed, it ends the campaign with its result (not with --level)")
                                    ->type_name("N");
    app.add_option("--date", run.date, "Today's date for the daily reward, YYYY-MM-DD (default: the machine's)")
        ->type_name("YYYY-MM-DD");
    app.add_option("--input", run.inputFile, "Scripted input: timed key, button, axis and press events (see README)")
        ->type_name("FILE");
    CLI::Option* framesOpt = app.add_option("--frames", frames,
                                            "Frames to run before stopping (headless default: 600, or 1200 s of "
                                            "game time when playing a level, each level when the autopilot plays "
                                            "through the menu; the window runs until closed)")
                                 ->check(CLI::NonNegativeNumber);
    CLI::Option* secondsOpt = app.add_option("--max-seconds", maxSeconds, "Seconds of game time to run before stopping")
                                  ->check(CLI::NonNegativeNumber);
    app.add_flag("--headless", opt.headless, "No window or sound; simulated clock of 1/60 s per frame");
    app.add_flag("--verbose", opt.verbose, "Echo every log line, not only warnings and errors");
    app.add_flag("--fullscreen", opt.fullscreen, "Start the window fullscreen (F11 switches)");
    app.add_flag("--no-vsync", opt.noVsync, "Draw as fast as possible instead of at the display's rate");
    app.add_option("--ads", opt.ads, "Advert stand-in setting, PATH=VALUE as in ads.json (repeatable), "
                                     "e.g. units.rewarded.fillRate=0")
        ->type_name("PATH=VALUE");
    app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame to FILE before exiting")
        ->type_name("FILE");
    CLI::Option* qualityOpt =
        app.add_option("--quality", quality,
                       "Graphics quality for this run, 0 (very low) to 5 (ultra); the menu's low, medium and high "
                       "are 0, 2 and 5 (not saved: the menu's setting stays as it is)")
            ->check(CLI::Range(0, 5))
            ->type_name("N");
    app.add_option("--scene", run.scene,
                   "Scene to start in (default: the game's first, \"splash\"; \"demo\": the front end's test scene)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }
    if (modeOpt->count()) run.mode = mode;
    if (levelOpt->count()) run.level = level;
    if (vehicleOpt->count()) run.vehicle = vehicle;
    if (campaignOpt->count()) {
        run.campaign = campaign;
        run.autopilot = true;  // a campaign is the autopilot's, at the window too
    }
    if (framesOpt->count()) run.frames = frames;
    if (qualityOpt->count()) opt.quality = quality;
    if (secondsOpt->count()) run.maxSeconds = maxSeconds;
    return Run(opt, processStart);
}
