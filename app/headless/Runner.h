#pragma once
// Runner: one run of the game from the command line's options, shared by the
// headless loop and the desktop window. It writes the asked-for mode, level
// and vehicle, starts the scene, feeds scripted input and the autopilot
// before each frame, watches the level after each frame (one line per notable
// event, with game time) and decides when the run is over and how it ended.
//
// Results: "complete" (the level-complete screen), "failed" (the level-fail
// screen, or a failure with no screen to continue from), "timeup" (the level
// timer ran out, or free roam's time-up dialog), "quit" (the game asked to
// quit: the exit dialog's Yes), "stopped" (the frame or game-time limit, or
// game time standing still too long).
//
// Event lines: scenes loaded, screens opened (each time a UiScreen becomes
// active in the hierarchy), addresses opened, the level start, coupling zone
// and tanker, checkpoints, filling station reached and station filled,
// passenger picked up and dropped off, destination, free and video revives,
// time up, parking's hurdle touched, scan started and finished and parking spot
// reached, the result (a failure with its reason).
//
// A run started without a mode, level or vehicle begins on the splash; with
// the autopilot it goes through the menu to the newest unlocked level. A
// campaign plays that way level after level, pressing the complete screen's
// Next, and ends after its last level's result or at the first level that is
// not completed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/ScriptedInput.h"
#include "scenes/content/LevelDef.h"
#include "engine/core/Object.h"

class Autopilot;
class GameObject;
class Continue;
class ContinueEnd;
class ParkingHurdle;
class TriggerParking;
class UiScreen;
class World;

struct RunOptions {
    /// "challange", "ParkingMode" or "free"; written to "Mode" and "selectMode".
    std::optional<std::string> mode;
    /// Level number (1-based) of the mode; written to "LEVEL".
    std::optional<int> level;
    /// Vehicle number; written to "SELECTEDPlayer".
    std::optional<int> vehicle;
    bool autopilot = false;
    /// Scripted input file, or empty.
    std::string inputFile;
    /// Stop after this many frames.
    std::optional<int64_t> frames;
    /// Stop after this many seconds of game time.
    std::optional<double> maxSeconds;
    /// Scene to start in; empty: "GamePlayOffroad" when a mode, level or vehicle is asked
    /// for (and no campaign), else the game's first, "splash".
    std::string scene;
    /// Levels to play in a row through the menus (1 or more; implies the autopilot).
    std::optional<int> campaign;
    /// "Today" for the daily-reward calendar, "YYYY-MM-DD"; empty: the machine's date.
    std::string date;
    /// One line per event on stdout.
    bool printEvents = true;
    /// Without --frames or --max-seconds, stop a level run after kDefaultLevelSeconds and
    /// any other after kDefaultFrames (off for the window, which runs until closed).
    bool defaultLimits = true;
    /// A level's result ends the run (off for a player at the window, who goes on from the screens).
    bool stopAtResult = true;
    /// When a result ends the run, first let its screen settle (its count-up done and game
    /// time stopped), for at most this many real seconds; 0 ends the run at once. For a
    /// picture of the result screen.
    double showResultFor = 0;

    /// Objective level `number` with the first truck, driven by the autopilot: the run
    /// tests and benchmarks play.
    static RunOptions AutopilotLevel(int number) {
        RunOptions o;
        o.mode = kModeChallange;
        o.level = number;
        o.vehicle = 0;
        o.autopilot = true;
        return o;
    }
    /// Parking course `number` with the first truck, driven by the autopilot.
    static RunOptions AutopilotParking(int number) {
        RunOptions o = AutopilotLevel(number);
        o.mode = kModeParking;
        return o;
    }
};

/// One level of a run, as it ended.
struct LevelRecord {
    std::string mode;
    /// Null in free roam.
    std::optional<int> level;
    int vehicle = 0;
    std::string result;
    /// Coins collected in the level.
    int coins = 0;
    /// Game seconds from the level's start to its result.
    double gameSeconds = 0;
};

struct RunResult {
    std::string result = "stopped";
    std::string mode;
    /// Null in free roam.
    std::optional<int> level;
    int vehicle = 0;
    double gameSeconds = 0;
    int64_t frames = 0;
    double wallMs = 0;
    /// Coins collected in the level.
    int coins = 0;
    /// Coin balance saved at the end.
    int balance = 0;
    std::string scene;
    /// The event lines, as printed (without the prefix).
    std::vector<std::string> events;
    /// A campaign run: the JSON line lists `levels`.
    bool campaign = false;
    /// Every level that reached a result, in order.
    std::vector<LevelRecord> levels;
};

class Runner {
public:
    /// Game seconds a level run lasts at most when no limit is given (frames or seconds).
    static constexpr double kDefaultLevelSeconds = 1200;
    /// Frames a run that plays no level lasts when no limit is given.
    static constexpr int64_t kDefaultFrames = 600;
    /// Real seconds an autopilot run through the menus may spend between levels (the
    /// splash, menus, loading screens, a result screen) when no limit is given.
    static constexpr double kDefaultMenuSeconds = 180;
    /// Real seconds game time may stand still (a screen waiting for a press) before the run stops.
    static constexpr double kStallSeconds = 600;

    /// Checks the options against the content (level ranges, vehicles, the level's files)
    /// without changing anything; false with every problem in `error`, one per line.
    static bool Check(const RunOptions& options, std::string& error);

    Runner(World& world, RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Writes the preferences, loads the scripted input and asks for the first scene;
    /// false with `error` (a bad input file). Call once, before the first frame.
    bool Start(std::string& error);
    /// Before each frame: scripted input and the autopilot.
    void BeforeFrame();
    /// After each frame: events, the result, the limits.
    void AfterFrame();
    /// The run is over (the result is known or a limit was reached).
    bool done() const { return done_; }
    /// The window was closed: the run ends with `result` as it stands.
    void Stop(const std::string& result);

    /// Runs frames with World::Step until done.
    void RunHeadless();

    /// The outcome so far.
    RunResult Result() const;
    /// The result as one JSON line (no newline): the result fields, "scene", "levels" (campaign
    /// runs), then `extras` (", \"k\": v" pairs).
    static std::string Json(const RunResult& result, const std::string& extras = "");

    const std::string& startScene() const { return startScene_; }
    /// Levels that reached a result so far, in order.
    const std::vector<LevelRecord>& levels() const { return levels_; }
    Autopilot* autopilot() const { return autopilot_.get(); }

private:
    void Event(const std::string& text);
    /// The scene's UiScreens, kept between frames; rescanned on scene loads and when the
    /// object count changed (at most every few frames).
    void ScanScreens();
    void WatchScreens();
    /// The default limits of a run through the menus: each level, and each stretch between levels.
    bool PhaseLimitReached();
    void WatchLevel();
    void Finish(const std::string& result);
    /// The level ended so: the result, and the end of the run when results stop it.
    void Decide(const std::string& result);
    /// At the level's start: the stations and passenger zones of the content in play.
    void FindObjectives();
    void WatchObjectives();

    World& world_;
    RunOptions options_;
    ScriptedInput script_;
    std::unique_ptr<Autopilot> autopilot_;
    std::string startScene_;
    bool playsLevel_ = false;
    int64_t frameLimit_ = 0;
    double secondsLimit_ = 0;
    bool done_ = false;
    bool resultSeen_ = false;
    /// Per-level and between-levels limits instead of one for the run.
    bool phaseLimits_ = false;
    /// Levels whose result ends the run (the campaign's length; 1 otherwise).
    int levelsToPlay_ = 1;
    std::vector<LevelRecord> levels_;
    double levelStartTime_ = 0;
    /// Real time the stretch between levels began.
    double betweenSinceReal_ = 0;
    /// The calendar's date was fixed by this run (and is freed with it).
    bool fixedToday_ = false;
    struct Screen {
        Ref<UiScreen> screen;
        bool shown = false;
    };
    std::vector<Screen> screens_;
    size_t screenScanObjects_ = 0;
    int64_t screenScanFrame_ = 0;
    int urlSub_ = 0;
    std::string result_ = "stopped";
    std::vector<std::string> events_;
    int sceneSubscription_ = 0;
    int attachSub_ = 0, oilSub_ = 0, parkSub_ = 0;
    double wallStart_ = 0;
    double runStartReal_ = 0;
    // What was seen of the level, to report each change once.
    bool levelStarted_ = false;
    int checkpoints_ = 0;
    bool coupled_ = false;
    bool destination_ = false;
    int revivesSeen_ = 0;
    bool videoReviveSeen_ = false;
    /// Stations of the level in play, and whether each has been seen switched on.
    struct Station {
        Ref<GameObject> object;
        bool seenOn = false;
    };
    std::vector<Station> stations_;
    Ref<Continue> pickup_;
    Ref<ContinueEnd> dropoff_;
    bool pickupSeenOn_ = false, pickedUp_ = false;
    bool dropoffArmed_ = false, droppedOff_ = false;
    /// A parking course's hurdles (each reported at its first touch), its scan and its bay.
    struct Hurdle {
        Ref<ParkingHurdle> hurdle;
        bool touched = false;
    };
    std::vector<Hurdle> hurdles_;
    Ref<TriggerParking> scan_;
    bool parkingBay_ = false, scanStarted_ = false, scanFinished_ = false, spotReached_ = false;
    /// The fail screen's headline as the level began: a different one at the end is the reason.
    std::string failHeadline_;
    /// The level has a Timer whose time-up counts (objective and parking levels).
    bool levelTimer_ = false;
    /// Timer's flag was up when the level started: left from the level before, until it drops.
    bool timeOverStale_ = false;
    bool timeUpSeen_ = false;
    /// A result ends the run once its screen has settled (until this real time).
    bool settling_ = false;
    double settleUntil_ = 0;
    int64_t settleFrames_ = 0;
    std::string mode_;
    int level_ = 1;
    int vehicle_ = 0;
    double lastGameTime_ = 0;
    double stillSinceReal_ = 0;
};
