#include "app/headless/Runner.h"

#include <chrono>
#include <cmath>

#include "app/autopilot/Autopilot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/common/GameMode.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/objectives/Continue.h"
#include "game/level_play/objectives/ContinueEnd.h"
#include "game/level_play/objectives/OilParkRefainery.h"
#include "game/level_play/objectives/OilRefainery.h"
#include "game/level_play/outcome/FailContinueTimer.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/parking/ParkingHurdle.h"
#include "game/parking/TriggerParking.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneCatalog.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/VehicleDef.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

constexpr const char* kGameplay = "GamePlayOffroad";
/// Frames a result screen is shown at least before it counts as settled.
constexpr int64_t kSettleFrames = 10;
/// Frames at least between two rescans of the scene's screens (a rescan walks every object).
constexpr int64_t kScreenScanFrames = 30;

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += c;
    }
    return out + "\"";
}

/// The run starts in a level: asked for by mode, level or vehicle (a campaign finds its
/// levels in the menu), or by naming the gameplay scene.
bool StartsInLevel(const RunOptions& o) {
    if (!o.scene.empty()) return o.scene == kGameplay;
    return (o.mode || o.level || o.vehicle) && !o.campaign;
}

/// The mode the run plays: the one asked for, else the saved one.
std::string ModeOf(const RunOptions& o) { return o.mode ? *o.mode : PrefsManager::GetGameMode(); }

}  // namespace

bool Runner::Check(const RunOptions& o, std::string& error) {
    std::vector<std::string> problems;
    const std::string mode = ModeOf(o);
    // A saved mode that names no mode is the game's to play; only --mode must name one.
    const std::optional<GameMode> known = FindGameMode(mode);
    if (o.mode && !known) problems.push_back("--mode " + mode + ": not a mode (challange, ParkingMode or free)");
    if (o.level) {
        const int count = known ? RulesOf(*known).levelCount : 0;
        if (known && !RulesOf(*known).hasLevelList())
            problems.push_back("--level " + std::to_string(*o.level) + ": free roam has no levels");
        else if (count > 0 && (*o.level < 1 || *o.level > count))
            problems.push_back("--level " + std::to_string(*o.level) + ": " + mode + " has levels 1 to " +
                               std::to_string(count));
    }
    if (o.frames && *o.frames < 0) problems.push_back("--frames " + std::to_string(*o.frames) + ": must be 0 or more");
    if (o.maxSeconds && !(*o.maxSeconds >= 0 && std::isfinite(*o.maxSeconds)))
        problems.push_back("--max-seconds: must be a number of seconds, 0 or more");
    if (o.campaign && *o.campaign < 1)
        problems.push_back("--campaign " + std::to_string(*o.campaign) + ": must be 1 or more levels");
    if (o.campaign && o.level)
        problems.push_back("--campaign with --level: a campaign plays the newest unlocked level each time; "
                           "leave out --level");
    if (!o.date.empty() && !CalendarDate::Parse(o.date))
        problems.push_back("--date " + o.date + ": not a real date of the form YYYY-MM-DD");
    if (!problems.empty() || !StartsInLevel(o)) {
        for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
        return problems.empty();
    }

    // The content the level needs: its file, its environment, the vehicle list.
    ContentErrors content;
    std::vector<VehicleDef> vehicles;
    if (LoadVehicles(vehicles, content)) {
        const int vehicle = o.vehicle ? *o.vehicle : PrefsManager::GetSelectedPlayerValue();
        if (o.vehicle && (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size())))
            problems.push_back("--vehicle " + std::to_string(vehicle) + ": vehicles are 0 to " +
                               std::to_string(vehicles.size() - 1));
    }
    if (known) {
        const ModeRules& rules = RulesOf(*known);
        const int number = !rules.hasLevelList() ? 1 : o.level ? *o.level : PrefsManager::GetCurrentLevel();
        const int count = rules.levelCount;
        LevelDef def;
        // A saved level out of range is played as level 1 by the game itself.
        if (!rules.hasLevelList() || (number >= 1 && number <= count)) {
            if (LoadLevel(mode, number, def, content)) {
                EnvironmentDef env;
                LoadEnvironment(def.environment, env, content);
            }
        }
    }
    for (const ContentError& e : content) problems.push_back("content: " + e.message());
    for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
    return problems.empty();
}

Runner::Runner(World& world, RunOptions options) : world_(world), options_(std::move(options)) {
    wallStart_ = WallMs();
    playsLevel_ = StartsInLevel(options_);
    if (options_.campaign) {
        options_.autopilot = true;
        levelsToPlay_ = std::max(1, *options_.campaign);
    }
    if (options_.autopilot) {
        autopilot_ = std::make_unique<Autopilot>(world_);
        autopilot_->SetCampaign(options_.campaign.has_value());
    }
    sceneSubscription_ = world_.sceneLoaded.Subscribe([this](const std::string& name) {
        Event("scene \"" + name + "\" loaded");
        levelStarted_ = false;
        resultSeen_ = false;
        if (!done_) result_ = "stopped";
        ScanScreens();
    });
    urlSub_ = world_.Service<UrlOpener>().onOpen.Subscribe([this](const std::string& url) {
        Event("url opened: " + url);
    });
    attachSub_ = TriggerObject::OnCarAttach.Subscribe([this] { Event("coupling zone reached"); });
    auto station = [this] { Event("filling station reached"); };
    oilSub_ = TriggerObject::OnOilRefinery.Subscribe(station);
    parkSub_ = TriggerObject::OnParkRefinery.Subscribe(station);
}

Runner::~Runner() {
    world_.sceneLoaded.Unsubscribe(sceneSubscription_);
    if (UrlOpener* urls = world_.FindService<UrlOpener>()) urls->onOpen.Unsubscribe(urlSub_);
    if (fixedToday_) DailyRewardCalendar::SetToday(std::nullopt);
    TriggerObject::OnCarAttach.Unsubscribe(attachSub_);
    TriggerObject::OnOilRefinery.Unsubscribe(oilSub_);
    TriggerObject::OnParkRefinery.Unsubscribe(parkSub_);
}

bool Runner::Start(std::string& error) {
    if (!options_.inputFile.empty() && !script_.Load(options_.inputFile, error)) {
        error = "--input " + error;
        return false;
    }
    SceneManager& scenes = world_.Service<SceneManager>();
    RegisterScenes(scenes);
    if (!options_.scene.empty()) {
        if (!scenes.Has(options_.scene)) {
            error = "--scene " + options_.scene + ": no scene of that name";
            return false;
        }
        startScene_ = options_.scene;
    } else if (playsLevel_) {
        startScene_ = kGameplay;
    } else {
        // No level asked for: the game as a player starts it, from the splash (the autopilot
        // finds its way through the menu from there).
        startScene_ = "splash";
    }
    if (!options_.date.empty()) {
        const std::optional<CalendarDate> today = CalendarDate::Parse(options_.date);
        if (!today) {
            error = "--date " + options_.date + ": not a real date of the form YYYY-MM-DD";
            return false;
        }
        DailyRewardCalendar::SetToday(today);
        fixedToday_ = true;
    }
    BuildPersistentServices(world_);

    // What the menu would write before Play: mode and list together, then level and vehicle.
    if (options_.mode) {
        PrefsManager::SetGameMode(*options_.mode);
        const ModeRules& rules = RulesOfStored(*options_.mode);
        if (rules.hasLevelList()) PrefsManager::SetLevelMode(rules.levelList);
    }
    if (options_.level) PrefsManager::SetCurrentLevel(*options_.level);
    if (options_.vehicle) {
        const int vehicle = *options_.vehicle;
        PrefsManager::SetSelectedPlayerValue(vehicle);
        // A vehicle the profile has not opened is lent for this run, as the showroom's trial
        // lends one: it is played once and the profile gains nothing.
        if (vehicle > 0 && PrefsManager::GetPlayerState(vehicle) != 1) {
            PrefsManager::SetTryAnimalNo(vehicle);
            PrefsManager::SetTryAnimal(1);
        }
    }
    mode_ = PrefsManager::GetGameMode();
    level_ = PrefsManager::GetCurrentLevel();
    vehicle_ = PrefsManager::GetSelectedPlayerValue();
    if (options_.printEvents)
        std::printf("crudehaul: mode \"%s\", level %d, vehicle %d, coins %d\n", mode_.c_str(), level_, vehicle_,
                    PrefsManager::GetCoinsValue());

    if (options_.frames) frameLimit_ = *options_.frames;
    if (options_.maxSeconds) secondsLimit_ = *options_.maxSeconds;
    if (!options_.frames && !options_.maxSeconds && options_.defaultLimits) {
        // Driven through the menus: each level has its own time, and so has each way between two.
        if (options_.autopilot && (options_.campaign || !playsLevel_)) phaseLimits_ = true;
        else if (playsLevel_ || options_.autopilot || !options_.inputFile.empty()) secondsLimit_ = kDefaultLevelSeconds;
        else frameLimit_ = kDefaultFrames;
    }
    runStartReal_ = world_.time().unscaledTime();
    betweenSinceReal_ = runStartReal_;
    lastGameTime_ = world_.time().time();
    stillSinceReal_ = runStartReal_;
    if (!startScene_.empty()) scenes.LoadScene(startScene_);
    if (options_.frames && *options_.frames == 0) done_ = true;
    return true;
}

void Runner::Event(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2f s  ", world_.time().time());
    events_.push_back(stamp + text);
    if (options_.printEvents) {
        std::printf("crudehaul: %s\n", events_.back().c_str());
        std::fflush(stdout);
    }
}

void Runner::BeforeFrame() {
    if (done_ || settling_) return;
    const double now = world_.time().unscaledTime() - runStartReal_;
    for (const std::string& missed : script_.Feed(world_, now)) Event("input " + missed);
    if (autopilot_) autopilot_->Tick();
}

void Runner::AfterFrame() {
    if (done_) return;
    const Time& t = world_.time();
    if (settling_) {
        // A result screen has settled once its count-up is over and it stopped game time.
        const bool still = t.timeScale() == 0 && t.frameCount() - settleFrames_ >= kSettleFrames;
        if (still || t.unscaledTime() >= settleUntil_) Finish(result_);
        return;
    }
    WatchScreens();
    WatchLevel();
    if (done_ || settling_) return;
    if (world_.quitRequested()) {
        Event("quit requested");
        return Finish("quit");
    }
    if (phaseLimits_ && PhaseLimitReached()) return Finish("stopped");
    if (frameLimit_ > 0 && t.frameCount() >= frameLimit_) return Finish("stopped");
    if (secondsLimit_ > 0 && t.time() >= secondsLimit_) return Finish("stopped");
    if (options_.maxSeconds && t.time() >= *options_.maxSeconds) return Finish("stopped");
    // A screen that stops game time and waits for a press nobody makes would run forever.
    if (t.time() > lastGameTime_) {
        lastGameTime_ = t.time();
        stillSinceReal_ = t.unscaledTime();
    } else if (t.unscaledTime() - stillSinceReal_ >= kStallSeconds) {
        Event("game time has stood still for " + std::to_string(static_cast<int>(kStallSeconds)) + " s; stopping");
        return Finish("stopped");
    }
}

void Runner::ScanScreens() {
    // Persistent screens stay known as they were: only a change of state is news.
    std::vector<Screen> found;
    for (UiScreen* s : world_.FindObjectsOfType<UiScreen>(true)) {
        bool shown = false;
        for (const Screen& old : screens_)
            if (old.screen.get() == s) shown = old.shown;
        found.push_back({Ref<UiScreen>(s), shown});
    }
    screens_ = std::move(found);
    screenScanObjects_ = world_.ObjectCount();
    screenScanFrame_ = world_.time().frameCount();
}

void Runner::WatchScreens() {
    // Screens are built with their scene; objects made later are rare enough to rescan for.
    if (world_.ObjectCount() != screenScanObjects_ && world_.time().frameCount() - screenScanFrame_ >= kScreenScanFrames)
        ScanScreens();
    for (Screen& s : screens_) {
        const UiScreen* screen = s.screen.get();
        const bool shown = screen && screen->gameObject().activeInHierarchy();
        if (shown && !s.shown) Event("screen \"" + screen->screenName + "\" opened");
        s.shown = shown;
    }
}

bool Runner::PhaseLimitReached() {
    const Time& t = world_.time();
    if (world_.sceneName() == kGameplay && levelStarted_ && !resultSeen_)
        return t.time() - levelStartTime_ >= kDefaultLevelSeconds;
    if (t.unscaledTime() - betweenSinceReal_ < kDefaultMenuSeconds) return false;
    Event("no level started for " + std::to_string(static_cast<int>(kDefaultMenuSeconds)) + " s; stopping");
    return true;
}

void Runner::WatchLevel() {
    LevelManger* manager = LevelManger::instance.get();
    if (world_.sceneName() != kGameplay || !manager) return;
    GameObject* truck = manager->selectPlayer.get();
    if (!levelStarted_) {
        levelStarted_ = true;
        mode_ = manager->gameMode();
        level_ = PrefsManager::GetCurrentLevel();
        vehicle_ = PrefsManager::GetSelectedPlayerValue();
        Event(!RulesOfStored(mode_).hasLevelList() ? "level started: free roam, vehicle " + std::to_string(vehicle_)
                                                     : "level started: " + mode_ + " level " + std::to_string(level_) + ", vehicle " +
                                       std::to_string(vehicle_));
        checkpoints_ = 0;
        coupled_ = destination_ = videoReviveSeen_ = timeUpSeen_ = false;
        revivesSeen_ = 0;
        levelStartTime_ = world_.time().time();
        FindObjectives();
    }
    if (truck) {
        const TrailerCoupling* coupling = truck->GetComponent<TrailerCoupling>();
        const bool coupled = coupling && coupling->IsAttached();
        if (coupled && !coupled_) Event("tanker coupled");
        coupled_ = coupled;
        if (const TriggerObject* triggers = truck->GetComponent<TriggerObject>(); triggers && triggers->isStop && !destination_) {
            destination_ = true;
            Event("destination reached");
        }
    }
    WatchObjectives();
    if (const CheckpointController* chain = CheckpointController::instance.get())
        while (checkpoints_ < chain->CheckpointId) {
            ++checkpoints_;
            Event("checkpoint " + std::to_string(checkpoints_) + " of " + std::to_string(chain->CheckpointsList.size()));
        }

    // The level timer ran out (it fails the level itself, with its own headline).
    // A flag still up from the last level (its timer not started yet) is no news: only one raised here.
    if (!Timer::isTimeOver) timeOverStale_ = false;
    if (levelTimer_ && Timer::isTimeOver && !timeOverStale_ && !timeUpSeen_) {
        timeUpSeen_ = true;
        Event("time up: the level timer ran out");
    }

    UIManagerObject* ui = UIManagerObject::instance.get();
    if (!ui) return;
    if (ui->levelComplete) {
        if (!resultSeen_) Event("level complete");
        return Decide("complete");
    }
    if (ui->levelFailed) {
        const Text* headline = ui->levelFailText.get();
        const bool timeUp = timeUpSeen_ || (headline && headline->text == Timer::kTimeUpHeadline);
        // The reason: what the failure said, else the fail screen's headline when something (a touched
        // hurdle) wrote its own over the one the level started with.
        std::string reason = ui->failStatment;
        if (reason.empty() && headline && headline->text != failHeadline_) reason = headline->text;
        if (!resultSeen_) Event(timeUp ? "level failed: time up" : "level failed" + (reason.empty() ? "" : ": " + reason));
        return Decide(timeUp ? "timeup" : "failed");
    }
    if (Shown(ui->timeUpDialog)) {
        if (!resultSeen_) Event("time up");
        return Decide("timeup");
    }
    if (ui->freeRevivesOffered > revivesSeen_) {
        revivesSeen_ = ui->freeRevivesOffered;
        Event("failed (" + ui->failStatment + "); free revive offered, " + std::to_string(UIManagerObject::totalChance) +
              " left");
        // Without the continue screen the player can only sit there: the level is lost.
        if (!ui->freeRevivePanel) {
            Event("level failed: no revive screen to continue from");
            return Decide("failed");
        }
    }
    // The free continue ran out: what is left on its panel is restart or home.
    if (Shown(ui->freeRevivePanel))
        if (const FailContinueTimer* offer = ui->freeRevivePanel->GetComponentInChildren<FailContinueTimer>();
            offer && offer->isEnd) {
            if (!resultSeen_) Event("level failed: the free continue ran out");
            return Decide("failed");
        }
    if (ui->isSingleRevive && !videoReviveSeen_) {
        videoReviveSeen_ = true;
        Event("failed (" + ui->failStatment + "); video revive offered");
        if (!ui->ReviewPanel) {
            Event("level failed: no revive screen to continue from");
            return Decide("failed");
        }
    }
}

void Runner::FindObjectives() {
    stations_.clear();
    hurdles_.clear();
    scan_ = {};
    parkingBay_ = scanStarted_ = scanFinished_ = spotReached_ = false;
    const UIManagerObject* ui = UIManagerObject::instance.get();
    failHeadline_ = ui && ui->levelFailText ? ui->levelFailText->text : "";
    pickup_ = {};
    dropoff_ = {};
    pickupSeenOn_ = pickedUp_ = dropoffArmed_ = droppedOff_ = false;
    // Timer's flag outlives its scene; it only speaks for a level whose timer runs.
    const Timer* timer = world_.FindObjectOfType<Timer>();
    levelTimer_ = timer && timer->enabled() && RulesOfStored(mode_).hasLevelTimer;
    timeOverStale_ = Timer::isTimeOver;
    const LevelManger* manager = LevelManger::instance.get();
    const LevelProperties* props = manager ? manager->CurrentLevelProperties.get() : nullptr;
    if (!props) return;
    // Once, at the start: the content in play, inactive parts too (a final point shows later).
    GameObject& content = props->gameObject();
    for (OilRefainery* s : content.GetComponentsInChildren<OilRefainery>(true))
        stations_.push_back({Ref<GameObject>(&s->gameObject())});
    for (OilParkRefainery* s : content.GetComponentsInChildren<OilParkRefainery>(true))
        stations_.push_back({Ref<GameObject>(&s->gameObject())});
    if (Continue* c = content.GetComponentInChildren<Continue>(true)) pickup_ = Ref<Continue>(c);
    if (ContinueEnd* c = content.GetComponentInChildren<ContinueEnd>(true)) dropoff_ = Ref<ContinueEnd>(c);
    // A parking course: its hurdles, the scan and the bay.
    if (const LevelContent* level = content.GetComponent<LevelContent>()) {
        for (const Ref<GameObject>& h : level->hurdles)
            if (ParkingHurdle* hurdle = h ? h->GetComponent<ParkingHurdle>() : nullptr)
                hurdles_.push_back({Ref<ParkingHurdle>(hurdle)});
        if (TriggerParking* scan = level->scanZone ? level->scanZone->GetComponent<TriggerParking>() : nullptr)
            scan_ = Ref<TriggerParking>(scan);
        parkingBay_ = level->parkingTrigger.get() != nullptr;
    }
}

void Runner::WatchObjectives() {
    // A station switches its own object off when its ring is full.
    for (Station& s : stations_) {
        const bool on = s.object && s.object->activeInHierarchy();
        if (on) s.seenOn = true;
        else if (s.seenOn) {
            s.seenOn = false;
            s.object = {};
            Event("station filled");
        }
    }
    // The pick-up zone switches itself off once the passenger is aboard.
    if (!pickedUp_ && pickup_) {
        const bool on = pickup_->gameObject().activeInHierarchy();
        if (on) pickupSeenOn_ = true;
        else if (pickupSeenOn_) {
            pickedUp_ = true;
            Event("passenger picked up");
        }
    }
    // Parking: a hurdle's first touch, the scan catching and releasing the truck, the bay's trigger.
    for (Hurdle& h : hurdles_)
        if (!h.touched && h.hurdle && h.hurdle->_failedCalled) {
            h.touched = true;
            Event("hurdle touched: " + h.hurdle->gameObject().name);
        }
    if (const TriggerParking* scan = scan_.get()) {
        if (scan->isPark && !scanStarted_) {
            scanStarted_ = true;
            Event("scan started");
        }
        // The end of the guard's round opens the gate.
        const Animator* gate = scan->gate ? scan->gate->GetComponent<Animator>() : nullptr;
        if (scanStarted_ && !scanFinished_ && gate && gate->GetBool("Open")) {
            scanFinished_ = true;
            Event("scan finished");
        }
    }
    if (parkingBay_ && !spotReached_)
        if (const UIManagerObject* ui = UIManagerObject::instance.get(); ui && ui->outcome().completionScheduled()) {
            spotReached_ = true;
            Event("parking spot reached");
        }
    // The drop-off, once started, ends with its ring full and filling over.
    if (!droppedOff_ && dropoff_ && dropoff_->gameObject().activeInHierarchy()) {
        const ContinueEnd& zone = *dropoff_;
        if (zone.isOnce) dropoffArmed_ = true;
        else if (dropoffArmed_ && zone.continueImage && zone.continueImage->fillAmount() >= 1) {
            droppedOff_ = true;
            Event("passenger dropped off");
        }
    }
}

void Runner::Decide(const std::string& result) {
    if (!resultSeen_) {
        LevelRecord record;
        record.mode = mode_;
        if (RulesOfStored(mode_).hasLevelList()) record.level = level_;
        record.vehicle = vehicle_;
        record.result = result;
        if (const LevelManger* manager = LevelManger::instance.get()) record.coins = manager->coinsCounter;
        record.gameSeconds = world_.time().time() - levelStartTime_;
        levels_.push_back(record);
        betweenSinceReal_ = world_.time().unscaledTime();
    }
    resultSeen_ = true;
    result_ = result;
    if (!options_.stopAtResult) return;
    // A campaign goes on from a completed level (the autopilot presses Next) until its last.
    if (result == "complete" && static_cast<int>(levels_.size()) < levelsToPlay_) return;
    if (options_.showResultFor <= 0) return Finish(result);
    if (settling_) return;
    // Hands off the truck while the screen settles.
    settling_ = true;
    settleUntil_ = world_.time().unscaledTime() + options_.showResultFor;
    settleFrames_ = world_.time().frameCount();
    if (autopilot_) autopilot_->Release();
}

void Runner::Finish(const std::string& result) {
    done_ = true;
    settling_ = false;
    result_ = result;
    if (autopilot_) autopilot_->Release();
}

void Runner::Stop(const std::string& result) {
    if (!done_) Finish(resultSeen_ ? result_ : result);
}

void Runner::RunHeadless() {
    while (!done_) {
        BeforeFrame();
        world_.Step();
        AfterFrame();
    }
}

RunResult Runner::Result() const {
    RunResult r;
    r.result = result_;
    r.mode = mode_;
    if (RulesOfStored(mode_).hasLevelList()) r.level = level_;
    r.vehicle = vehicle_;
    r.gameSeconds = world_.time().time();
    r.frames = world_.time().frameCount();
    r.wallMs = WallMs() - wallStart_;
    if (const LevelManger* manager = LevelManger::instance.get(); manager && world_.sceneName() == kGameplay)
        r.coins = manager->coinsCounter;
    r.balance = PrefsManager::GetCoinsValue();
    r.scene = world_.sceneName();
    r.events = events_;
    r.campaign = options_.campaign.has_value();
    r.levels = levels_;
    // Between two levels the line still tells of the last one played.
    if (!levels_.empty() && !(world_.sceneName() == kGameplay && levelStarted_)) {
        const LevelRecord& last = levels_.back();
        r.mode = last.mode;
        r.level = last.level;
        r.vehicle = last.vehicle;
        r.coins = last.coins;
    }
    return r;
}

std::string Runner::Json(const RunResult& r, const std::string& extras) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  ", \"vehicle\": %d, \"game_seconds\": %.3f, \"frames\": %lld, \"wall_ms\": %.1f, \"coins\": %d, "
                  "\"balance\": %d",
                  r.vehicle, r.gameSeconds, static_cast<long long>(r.frames), r.wallMs, r.coins, r.balance);
    std::string levels;
    if (r.campaign) {
        levels = ", \"levels\": [";
        for (size_t i = 0; i < r.levels.size(); ++i) {
            const LevelRecord& l = r.levels[i];
            char figures[96];
            std::snprintf(figures, sizeof figures, ", \"coins\": %d, \"game_seconds\": %.3f}", l.coins, l.gameSeconds);
            levels += std::string(i ? ", " : "") + "{\"mode\": " + Quoted(l.mode) +
                      ", \"level\": " + (l.level ? std::to_string(*l.level) : std::string("null")) +
                      ", \"vehicle\": " + std::to_string(l.vehicle) + ", \"result\": " + Quoted(l.result) + figures;
        }
        levels += "]";
    }
    return "{\"result\": " + Quoted(r.result) + ", \"mode\": " + Quoted(r.mode) +
           ", \"level\": " + (r.level ? std::to_string(*r.level) : std::string("null")) + numbers +
           ", \"scene\": " + Quoted(r.scene) + levels + extras + "}";
}
