#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/ParkingDriver.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiQuery.h"
#include "game/common/SceneNames.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/level_play/route/DrawMapPath.h"
#include "scenes/LevelContent.h"
#include "scenes/content/ContentCache.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

/// Heading of a direction seen from above (degrees, clockwise from +z).
float Heading(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool Live(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }
float Length(const std::vector<Vector3>& points) {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Flat(points[i - 1], points[i]);
    return total;
}

/// Seconds between route checks, and how far off its route the truck may get before a new one (m).
constexpr double kReplanSeconds = 2.0;
constexpr float kOffRoute = 12.0f;
/// A route corner counts as passed this close (m).
constexpr float kCornerReach = 10.0f;
/// Closer than this (m) to an aim well off to the side, a forward turn cannot reach it.
constexpr float kTightTurn = 35.0f;
/// Longest back-up of a turn on the spot (s of game time).
constexpr double kTurnReverseSeconds = 4.0;
/// Route corners closer than this (m) that lie behind the truck are skipped.
constexpr float kBehindReach = 25.0f;
/// A detour round an obstacle: this far to the side and ahead of where the truck got stuck (m).
constexpr float kDetourSide = 14.0f;
constexpr float kDetourAhead = 4.0f;
/// A road serves as the route when both the truck and the goal are this close to it (m).
constexpr float kRoadReach = 40.0f;
/// The road is taken over the route line unless it is this much longer: it keeps to the
/// graded ground a loaded tanker climbs safely.
constexpr float kRoadDetour = 1.35f;
/// The route line leads to the goal when it ends this close to it (m).
constexpr float kLineEndReach = 8.0f;
/// How far ahead along the route the curve is judged (m).
constexpr float kCornerLook = 30.0f;
/// A jump this far between two ticks (m) is a respawn, not driving.
constexpr float kTeleport = 15.0f;
/// Zones: the truck's centre this far inside the box counts as in (m).
constexpr float kZoneMargin = 1.5f;

/// Longest wait (s of game time) for a station that has started to take the truck.
constexpr double kStationTakesTruck = 1.5;

/// Exact names of the buttons it presses, on the screens that carry them.
constexpr const char* kObjectiveOk = "OkButton";
constexpr const char* kFreeContinue = "ContinueButton";
constexpr const char* kResume = "ResumeButton";
constexpr const char* kNext = "NextButton";

constexpr const char* kGameplay = "GamePlayOffroad";
constexpr const char* kMenu = "MenuScene";

}  // namespace

Autopilot::Autopilot(World& world) : world_(world), menus_(world, pressed_) {
    // A zone's ring fills as the truck rolls through; the station takes the truck a moment later.
    auto station = [this] { stationWait_ = world_.time().time() + kStationTakesTruck; };
    parkSub_ = TriggerObject::OnParkRefinery.Subscribe(station);
    oilSub_ = TriggerObject::OnOilRefinery.Subscribe(station);
    sceneSub_ = world_.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
    menus_.Reset();
}

Autopilot::~Autopilot() {
    TriggerObject::OnParkRefinery.Unsubscribe(parkSub_);
    TriggerObject::OnOilRefinery.Unsubscribe(oilSub_);
    world_.sceneLoaded.Unsubscribe(sceneSub_);
}

void Autopilot::OnSceneLoaded(const std::string& /*scene*/) {
    Release();
    goalName_.clear();
    path_.clear();
    source_ = RouteSource::None;
    plannedWithLine_ = false;
    goalZone_ = {};
    next_ = 0;
    detour_ = false;
    plannedAt_ = -1e9;
    stillSince_ = reverseUntil_ = stationWait_ = -1;
    turning_ = false;
    parkButtonDown_ = false;
    hasLastPos_ = false;
    zones_.clear();
    coins_.clear();
    knownLevel_ = {};
    levelZones_.clear();
    levelCoins_.clear();
    nextLook_ = 0;
    menus_.Reset();
    if (parking_) parking_->Reset();
}

const LevelContent* Autopilot::Level() const {
    // The level manager's settings sit on the root of the content in play.
    const LevelManger* manager = LevelManger::instance.get();
    const LevelProperties* props = manager ? manager->CurrentLevelProperties.get() : nullptr;
    return props ? props->GetComponent<LevelContent>() : nullptr;
}

void Autopilot::KnowLevel(const LevelContent* level) {
    knownLevel_ = Ref<const LevelContent>(level);
    levelZones_.clear();
    levelCoins_.clear();
    if (!level) return;
    // A station's zone sits under its sequence object, asleep until the station wakes.
    const auto zonesTagged = [this](const GameObject& station, const char* tag) {
        std::vector<const Transform*> open{&station.transform()};
        while (!open.empty()) {
            const Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().CompareTag(tag)) levelZones_.emplace_back(&t->gameObject());
            for (int i = t->childCount() - 1; i >= 0; --i) open.push_back(t->GetChild(i));
        }
    };
    for (const char* tag : {Tags::FuelPark, Tags::Park})
        for (const Ref<GameObject>& station : level->stations)
            if (station) zonesTagged(*station, tag);
    for (const Ref<GameObject>& zone : {level->passengerPickup, level->passengerDropoff})
        if (zone) levelZones_.push_back(zone);
    if (const GameObject* coins = level->coins.get())
        for (int i = 0; i < coins->transform().childCount(); ++i)
            if (GameObject& coin = coins->transform().GetChild(i)->gameObject(); coin.CompareTag(Tags::Coin))
                levelCoins_.emplace_back(&coin);
}

void Autopilot::Look() {
    // A glance twice a second is plenty for zones and coins; what it sees stays put between.
    const double now = world_.time().time();
    if (now < nextLook_) return;
    nextLook_ = now + 0.5;
    if (const LevelContent* level = Level(); level != knownLevel_.get()) KnowLevel(level);
    zones_.clear();
    coins_.clear();
    for (const Ref<GameObject>& zone : levelZones_)
        if (Live(zone)) zones_.push_back(zone);
    for (const Ref<GameObject>& coin : levelCoins_)
        if (Live(coin)) coins_.push_back(coin);
}

bool Autopilot::PickGoal(GameObject& truck, Goal& goal) {
    const Vector3 at = truck.transform().position();
    const LevelContent* level = Level();
    const TrailerCoupling* coupling = truck.GetComponent<TrailerCoupling>();

    if (level && Live(level->attach) && !(coupling && coupling->IsAttached())) {
        goal = {"coupling zone", level->attach->transform().position(), true, 2.5f, level->attach.get()};
        return true;
    }
    Look();
    // The nearest objective zone still there: a station, the passenger's pick-up or drop-off.
    GameObject* zone = nullptr;
    for (const Ref<GameObject>& z : zones_)
        if (Live(z) && (!zone || Flat(z->transform().position(), at) < Flat(zone->transform().position(), at)))
            zone = z.get();
    const Checkpoint* current = nullptr;
    if (const CheckpointController* chain = CheckpointController::instance.get()) {
        if (const Checkpoint* c = chain->CurrentCheckpoint.get(); c && c->gameObject().activeInHierarchy()) current = c;
        // The chain shows its first checkpoint a moment after the start: that one is next.
        if (!current && !chain->CurrentCheckpoint && chain->CheckpointId == 0 && !chain->CheckpointsList.empty())
            current = chain->CheckpointsList.front().get();
    }
    // Stations and passengers sit along the chain: whichever of the two is nearer comes first,
    // and a zone once headed for stays the goal while it is there (the road may wind past a
    // checkpoint on the way).
    for (const Ref<GameObject>& z : zones_)
        if (Live(z) && goalZone_ == z) zone = z.get();
    if (zone && (zone == goalZone_.get() || !current ||
                 Flat(current->transform().position(), at) >= Flat(zone->transform().position(), at))) {
        goalZone_ = Ref<GameObject>(zone);
        const bool station = zone->tag == Tags::Park || zone->tag == Tags::FuelPark;
        goal = {station ? "filling station" : zone->name == "PassengerPickup" ? "passenger pick-up" : "passenger drop-off",
                zone->transform().position(), true, 2.5f, zone};
        return true;
    }
    if (current) {
        const CheckpointController& chain = *CheckpointController::instance;
        goal = {"checkpoint " + std::to_string(chain.CheckpointId + 1), current->transform().position(), false, 4};
        return true;
    }
    if (level && Live(level->finish)) {
        goal = {"destination", level->finish->transform().position(), true, 3};
        return true;
    }
    if (level && Live(level->parkingSpot)) {
        goal = {"parking spot", level->parkingSpot->transform().position(), true, 1.5f};
        return true;
    }
    // Free roam: the nearest coin left.
    const GameObject* coin = nullptr;
    for (const Ref<GameObject>& c : coins_)
        if (Live(c) && (!coin || Flat(c->transform().position(), at) < Flat(coin->transform().position(), at)))
            coin = c.get();
    if (coin) {
        goal = {"coin", coin->transform().position(), false, 1};
        return true;
    }
    return false;
}

bool Autopilot::Arrived(const Goal& goal, Vector3 p, float margin) const {
    if (goal.zone)
        if (const BoxCollider* box = goal.zone->GetComponent<BoxCollider>()) {
            const Vector3 local = goal.zone->transform().InverseTransformPoint(p) - box->center();
            const Vector3 half = box->size() * 0.5f;
            // Never demand more than the middle of a small box.
            const float mx = std::min(margin, half.x * 0.5f), mz = std::min(margin, half.z * 0.5f);
            return std::fabs(local.x) < half.x - mx && std::fabs(local.z) < half.z - mz;
        }
    return Flat(p, goal.position) < goal.radius;
}

LineRenderer* Autopilot::RouteLine() {
    // The line the route draws into, else the level manager's own (the one it hands the route).
    if (const DrawMapPath* route = DrawMapPath::instance.get(); route && route->line) return route->line.get();
    const LevelManger* manager = LevelManger::instance.get();
    return manager ? manager->lineRenderer.get() : nullptr;
}

bool Autopilot::LineRoute(Vector3 from, Vector3 to, std::vector<Vector3>& out) {
    // The mini-map's line, drawn from where the truck is to where the level points it.
    const LineRenderer* line = RouteLine();
    if (!line || line->positionCount() < 2) return false;
    const Vector3 last = line->WorldPosition(line->positionCount() - 1);
    if (Flat(last, to) > kLineEndReach || Flat(line->WorldPosition(0), from) > kOffRoute) return false;
    for (int i = 0; i < line->positionCount(); ++i) out.push_back(line->WorldPosition(i));
    return true;
}

bool Autopilot::RoadRoute(Vector3 from, Vector3 to, std::vector<Vector3>& out) {
    const LevelContent* level = Level();
    if (!level) return false;
    if (level->def.environment != roadsOf_) {
        roadsOf_ = level->def.environment;
        roads_.clear();
        if (const LoadedEnvironment env = LoadEnvironmentCached(roadsOf_); env.terrain)
            for (const RoadDef& road : env.terrain->def().roads) roads_.push_back(road.points);
    }
    auto nearest = [](const std::vector<Vector2>& points, Vector3 p, float& distance) {
        size_t best = 0;
        distance = 1e30f;
        for (size_t i = 0; i < points.size(); ++i)
            if (const float d = std::hypot(points[i].x - p.x, points[i].y - p.z); d < distance) distance = d, best = i;
        return best;
    };
    const std::vector<Vector2>* pick = nullptr;
    size_t a = 0, b = 0;
    float score = 1e30f;
    for (const std::vector<Vector2>& road : roads_) {
        float df = 0, dt = 0;
        const size_t i = nearest(road, from, df), j = nearest(road, to, dt);
        if (df < kRoadReach && dt < kRoadReach && df + dt < score) score = df + dt, pick = &road, a = i, b = j;
    }
    if (!pick) return false;
    // Along the road from the point nearest the truck to the one nearest the goal, either way.
    for (size_t i = a;; i = b > a ? i + 1 : i - 1) {
        out.push_back({(*pick)[i].x, from.y, (*pick)[i].y});
        if (i == b) break;
    }
    out.push_back(to);
    return true;
}

void Autopilot::Plan(Vector3 from, const Goal& goal) {
    path_.clear();
    next_ = 0;
    detour_ = false;
    plannedAt_ = world_.time().time();
    ++plans_;
    std::vector<Vector3> line, road;
    const bool hasLine = LineRoute(from, goal.position, line);
    const bool hasRoad = RoadRoute(from, goal.position, road);
    plannedWithLine_ = hasLine;
    // The route line knows the whole walkable land; the road is the graded way and wins
    // where it is not much of a detour.
    if (hasLine && !(hasRoad && Length(road) < Length(line) * kRoadDetour)) {
        path_ = std::move(line);
        source_ = RouteSource::Line;
        ++linePlans_;
    } else if (hasRoad) {
        path_ = std::move(road);
        source_ = RouteSource::Road;
    } else {
        NavMeshPath route;
        const NavigationWorld* nav = world_.FindService<NavigationWorld>();
        if (nav && nav->CalculatePath(from, goal.position, NavMesh::AllAreas, route) &&
            route.status != NavMeshPathStatus::PathInvalid && route.corners.size() >= 2) {
            path_ = route.corners;
            source_ = RouteSource::NavMesh;
        } else {
            source_ = RouteSource::Straight;
        }
    }
    // The mesh leads to the nearest reachable point; the goal itself is where the player aims.
    if (path_.empty() || Flat(path_.back(), goal.position) > 1) path_.push_back(goal.position);
}

Vector3 Autopilot::Aim(Vector3 from, Vector3 forward) {
    // Corners reached, and near ones already behind (after a detour), are done with.
    auto behind = [&](Vector3 p) {
        return Flat(p, from) < kBehindReach && (p.x - from.x) * forward.x + (p.z - from.z) * forward.z < 0;
    };
    while (next_ + 1 < path_.size() && (Flat(path_[next_], from) < kCornerReach || behind(path_[next_]))) ++next_;
    return path_[next_];
}

float Autopilot::CornerAngleAhead() const {
    if (next_ == 0 || next_ + 1 >= path_.size()) return 0;
    // How far the route turns between the leg being driven and the one a stretch further on.
    const Vector3 in = path_[next_] - path_[next_ - 1];
    size_t k = next_ + 1;
    while (k + 1 < path_.size() && Flat(path_[k], path_[next_]) < kCornerLook) ++k;
    const Vector3 out = path_[k] - path_[next_];
    return std::fabs(Mathf::DeltaAngle(Heading(in), Heading(out)));
}

void Autopilot::Feed(float throttle, float brake, float steer, bool handbrake, bool filling, bool fillingPark) {
    Input& input = world_.Service<Input>();
    // The on-screen joystick: up is gas, down is brake (and reverse from a standstill).
    input.SetAxis("Vertical", Mathf::Clamp(throttle - brake, -1.0f, 1.0f));
    input.SetAxis("Horizontal", Mathf::Clamp(steer, -1.0f, 1.0f));
    input.SetButton(MobileInputManager::kHandbrakeButton, handbrake);
    input.SetButton("Filling", filling);
    input.SetButton("FillingPark", fillingPark);
    parkButtonDown_ = fillingPark;
    holding_ = true;
}

void Autopilot::Release() {
    if (!holding_) return;
    Feed(0, 0, 0, false, false, false);
    holding_ = false;
}

bool Autopilot::PressIn(GameObject* panel, const char* button) {
    // Only the named button of a screen that is up: a panel's other buttons leave the level.
    if (!panel || !panel->activeInHierarchy() || !UiQuery::Press(panel, button)) return false;
    pressed_.emplace_back(button);
    return true;
}

void Autopilot::PressScreens() {
    // A player glances at the screen now and then, not sixty times a second.
    const double now = world_.time().unscaledTime();
    if (now < nextScreenCheck_) return;
    nextScreenCheck_ = now + 0.5;
    UIManagerObject* ui = UIManagerObject::instance.get();
    // The objective panel: read, then closed with its button.
    if (ui) {
        PressIn(ui->ObjectivePanel.get(), kObjectiveOk);
        PressIn(ui->freeRevivePanel.get(), kFreeContinue);
        PressIn(ui->pauseMenu.get(), kResume);
        // A campaign goes on to the next level as a player would.
        if (campaign_ && ui->levelComplete) PressIn(ui->levelCompleteMenu.get(), kNext);
    }
}

bool Autopilot::WatchAdvert() {
    AdsServices* ads = world_.FindService<AdsServices>();
    if (!ads || !ads->overlay().showing()) return false;
    AdOverlay& ad = ads->overlay();
    // A full-screen advert covers everything: hands off until it is gone. Headless it goes
    // by itself; at the window it is closed once its button works (a rewarded video once it
    // has paid), as a player would.
    Release();
    const AdUnitKind kind = ad.info().kind;
    const bool pays = kind == AdUnitKind::Rewarded || kind == AdUnitKind::DirectRewarded ||
                      kind == AdUnitKind::DirectRewardedInterstitial;
    if (!ad.autoClose() && ad.closeEnabled() && (!pays || ad.watched())) ad.Close();
    menus_.Wait();
    return true;
}

void Autopilot::Tick() {
    if (WatchAdvert()) return;
    const std::string& scene = world_.sceneName();
    if (scene == kMenu) return menus_.Tick();
    // The splash leads on by itself; other scenes have no level to drive.
    if (scene == kGameplay) Drive();
}

void Autopilot::Drive() {
    PressScreens();
    LevelManger* manager = LevelManger::instance.get();
    GameObject* truck = manager ? manager->selectPlayer.get() : nullptr;
    const VehicleController* vc = truck ? truck->GetComponent<VehicleController>() : nullptr;
    const Rigidbody* body = truck ? truck->GetComponent<Rigidbody>() : nullptr;
    if (const LevelContent* level = Level(); level && level->def.parkingSpot && truck) return DriveParking(*truck, *level);
    const bool parked = body && body->isKinematic();  // a station or the game holds it in place
    if (parked && truck->activeInHierarchy()) {
        // Held in place: by a station (the fill button down, and the press-to-start one pressed
        // again and again, as it counts when it goes down) or by the game at the end, where
        // the buttons do nothing.
        stationWait_ = -1;
        Feed(0, 0, 0, false, true, !parkButtonDown_);
        return;
    }
    // Cut-scenes take the truck away or switch its controls off: hands off until they give it back.
    if (!truck || !truck->activeInHierarchy() || !vc || !vc->enabled()) {
        goalName_.clear();
        hasLastPos_ = false;
        Release();
        return;
    }
    const double now = world_.time().time();
    const Vector3 pos = truck->transform().position();
    // Put back at a checkpoint (respawn, continue): whatever it was doing is moot.
    const bool jumped = hasLastPos_ && Flat(pos, lastPos_) > kTeleport;
    lastPos_ = pos;
    hasLastPos_ = true;
    if (jumped) reverseUntil_ = -1, stillSince_ = -1, turning_ = false;

    // A station has started and is about to take the truck: stand by for it.
    if (now < stationWait_) {
        Feed(0, std::fabs(vc->speed()) > 3 ? 1.0f : 0.0f, 0, true, false, false);
        return;
    }

    Goal goal;
    if (!PickGoal(*truck, goal)) {
        goalName_.clear();
        Feed(0, 0, 0, true, false, false);
        return;
    }
    const bool newGoal = goal.name != goalName_ || Flat(goal.position, goalPos_) > 1;
    if (newGoal || jumped) {
        goalName_ = goal.name;
        goalPos_ = goal.position;
        Plan(pos, goal);
    } else if (now - plannedAt_ > kReplanSeconds && now >= reverseUntil_ && !(detour_ && next_ == 0)) {
        // Off the route (pushed, slid, backed out), or the route line has caught up with a
        // new target: plan again from here.
        const Vector3 a = path_[next_ > 0 ? next_ - 1 : 0], b = path_[next_];
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len = ab.magnitude();
        const float off = len > 0.1f ? std::fabs((pos.x - a.x) * ab.z - (pos.z - a.z) * ab.x) / len : Flat(pos, a);
        std::vector<Vector3> line;
        const bool lineNow = !plannedWithLine_ && LineRoute(pos, goal.position, line);
        if (off > kOffRoute || lineNow) Plan(pos, goal);
        else plannedAt_ = now;
    }

    const float speed = vc->speed();
    const float distance = Flat(pos, goal.position);
    if (goal.stop && Arrived(goal, pos, kZoneMargin)) {
        // There: stand still on the handbrake (the brake pedal held at a standstill would reverse);
        // at a station, ready to fill as soon as it takes the truck.
        stillSince_ = -1;
        Feed(0, std::fabs(speed) > 3 ? 1.0f : 0.0f, 0, true, false, false);
        return;
    }

    const Vector3 aim = Aim(pos, truck->transform().forward());
    const Vector3 to{aim.x - pos.x, 0, aim.z - pos.z};
    const Vector3 forward = truck->transform().forward();
    const float err = Mathf::DeltaAngle(Heading(forward), Heading(to));

    // Backing out: gear reverse by holding the brake, wheels turned the other way.
    if (now < reverseUntil_) {
        if (turning_ && std::fabs(err) < 30) {
            reverseUntil_ = -1;  // facing it again
        } else {
            Feed(0, 1, reverseSteer_, false, false, false);
            return;
        }
    }
    turning_ = false;
    // The aim is close behind or beside: a truck with a tanker cannot turn that tight going
    // forward, so back up with the wheels the other way first, as a driver would.
    if (std::fabs(err) > 80 && Flat(pos, aim) < kTightTurn && std::fabs(speed) < 12) {
        turning_ = true;
        reverseUntil_ = now + kTurnReverseSeconds;
        reverseSteer_ = err > 0 ? -1.0f : 1.0f;
        Feed(0, 1, reverseSteer_, false, false, false);
        return;
    }

    float target = kCruiseSpeed;
    if (vc->speedLimit > 0) target = std::min(target, vc->speedLimit);
    const float turn = std::fabs(err);
    if (turn > 45) target = std::min(target, 9.0f);
    else if (turn > 20) target = std::min(target, 16.0f);
    if (const float corner = CornerAngleAhead(); corner > 60) target = std::min(target, 12.0f);
    else if (corner > 30) target = std::min(target, 18.0f);
    if (forward.y < -0.2f) target = std::min(target, 14.0f);        // steep descent
    else if (forward.y < -0.1f) target = std::min(target, 22.0f);   // descent
    if (goal.stop) target = std::min(target, std::max(6.0f, distance * 0.8f));

    float throttle = Mathf::Clamp((target - speed) / 6.0f, 0.0f, 1.0f);
    float brake = speed > target + 4 ? Mathf::Clamp((speed - target) / 10.0f, 0.3f, 1.0f) : 0.0f;
    // Rolling backwards while asking to go forward: gas brings the gear back, no brake.
    if (speed < -1.5f) brake = 0, throttle = std::max(throttle, 0.6f);
    const float steer = Mathf::Clamp(err / 25.0f, -1.0f, 1.0f);

    if (throttle > 0.3f && std::fabs(speed) < 2.0f) {
        if (stillSince_ < 0) stillSince_ = now;
        if (now - stillSince_ > kStuckSeconds) {
            stillSince_ = -1;
            reverseUntil_ = now + kReverseSeconds;
            ++reversals_;
            // Something blocks the way: back out turning toward one side, then aim past the
            // obstacle on that side (the other side each time). Backing with the wheels to the
            // left swings the nose to the right.
            const float side = reversals_ % 2 ? (steer >= 0 ? 1.0f : -1.0f) : (steer >= 0 ? -1.0f : 1.0f);
            reverseSteer_ = -side;
            const Vector3 right = truck->transform().right();
            const Vector3 flatForward = Vector3{forward.x, 0, forward.z}.normalized();
            Plan(pos, goal);
            path_.insert(path_.begin(), pos + Vector3{right.x, 0, right.z}.normalized() * (side * kDetourSide) +
                                            flatForward * kDetourAhead);
            detour_ = true;  // kept until reached, whatever the route checks say
        }
    } else {
        stillSince_ = -1;
    }
    Feed(throttle, brake, steer, false, false, false);
}

void Autopilot::DriveParking(GameObject& truck, const LevelContent& level) {
    const VehicleController* vc = truck.GetComponent<VehicleController>();
    // Frozen on the spot or on a hurdle: nothing left to drive.
    if (!truck.activeInHierarchy() || !vc || !vc->enabled()) {
        goalName_.clear();
        Release();
        return;
    }
    if (!parking_) parking_ = std::make_unique<ParkingDriver>(world_);
    const ParkingCommand c = parking_->Drive(truck, level);
    goalName_ = parking_->goal();
    Feed(c.throttle, c.brake, c.steer, c.handbrake, false, false);
}
