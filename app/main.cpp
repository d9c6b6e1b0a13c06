// crudehaul: the game's one executable.
//
// The scenes and the desktop front end arrive in later builds; for now the
// executable sets up the saved-progress store in the data folder and runs
// the engine's frame loop headless, so that the play command works on any
// machine and shows where the game keeps its data.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

struct Options {
    std::string dataDir;
    uint64_t seed = 5489u;
    int frames = 600;
    bool headless = false;
    bool verbose = false;
};

int Run(const Options& opt) {
    if (opt.verbose) Log::SetEchoLevel(LogLevel::Info);
    std::optional<std::filesystem::path> overrideFolder;
    if (!opt.dataDir.empty()) overrideFolder = opt.dataDir;
    const DataFolderResult folder = DataFolder::Prepare(overrideFolder);
    if (!folder.ok()) {
        std::fprintf(stderr, "crudehaul: %s\n", folder.error.c_str());
        return 2;
    }
    PlayerPrefs::Use(std::shared_ptr<PrefStore>(OpenPrefStore(folder.folder)));

    if (!opt.headless)
        std::printf("crudehaul: the desktop window comes with a later build; running headless instead\n");
    std::printf("crudehaul: data folder %s\n", folder.folder.string().c_str());
    std::printf("crudehaul: mode \"%s\", level %d, vehicle %d, coins %d\n", PrefsManager::GetGameMode().c_str(),
                PrefsManager::GetCurrentLevel(), PrefsManager::GetSelectedPlayerValue(), PrefsManager::GetCoinsValue());

    const auto wallStart = std::chrono::steady_clock::now();
    World world(WorldSettings{std::make_unique<SimulatedClock>(), opt.seed});
    world.RunFrames(opt.frames);
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    std::printf("{\"result\": \"stopped\", \"scene\": \"%s\", \"game_seconds\": %.3f, \"frames\": %lld, \"wall_ms\": %.1f}\n",
                world.sceneName().c_str(), world.time().time(), static_cast<long long>(world.time().frameCount()),
                wallMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Crude Haul: haul crude oil over offroad hills against the clock."};
    Options opt;
    app.add_option("--data-dir", opt.dataDir, "Folder for saved progress (default: $CRUDEHAUL_DATA_DIR, "
                                              "$XDG_DATA_HOME/crudehaul or ~/.local/share/crudehaul)");
    app.add_option("--seed", opt.seed, "Seed of the game's random source");
    app.add_option("--frames", opt.frames, "Frames to run before stopping")->check(CLI::NonNegativeNumber);
    app.add_flag("--headless", opt.headless, "No window or sound; simulated clock");
    app.add_flag("--verbose", opt.verbose, "Echo every log line, not only warnings and errors");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }
    return Run(opt);
}
