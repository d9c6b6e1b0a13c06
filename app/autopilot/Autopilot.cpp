#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/level_play/Checkpoint.h"
#include "game/level_play/CheckpointController.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/UIManagerObject.h"
#include "scenes/LevelContent.h"
#include "scenes/content/ContentCache.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

/// Heading of a direction seen from above (degrees, clockwise from +z).
float Heading(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool Live(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }

/// Seconds between route plans, and how far off its route the truck may get before a new one (m).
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
/// How far ahead along the route the curve is judged (m).
constexpr float kCornerLook = 30.0f;

}  // namespace

const LevelContent* Autopilot::Level() const {
    // The level manager's settings sit on the root of the content in play.
    const LevelManger* manager = LevelManger::instance.get();
    const LevelProperties* props = manager ? manager->CurrentLevelProperties.get() : nullptr;
    return props ? props->GetComponent<LevelContent>() : nullptr;
}

void Autopilot::Look() {
    // Scanning the scene by tag is costly: a glance twice a second is plenty for zones and coins.
    const double now = world_.time().time();
    if (now < nextLook_) return;
    nextLook_ = now + 0.5;
    stations_.clear();
    coins_.clear();
    for (const char* tag : {"FuelPark", "Park"})
        for (GameObject* zone : world_.FindGameObjectsWithTag(tag)) stations_.emplace_back(zone);
    for (GameObject* coin : world_.FindGameObjectsWithTag("coin")) coins_.emplace_back(coin);
}

bool Autopilot::PickGoal(GameObject& truck, Goal& goal) {
    const Vector3 at = truck.transform().position();
    const LevelContent* level = Level();
    const TrailerCoupling* coupling = truck.GetComponent<TrailerCoupling>();

    if (level && Live(level->attach) && !(coupling && coupling->IsAttached())) {
        goal = {"coupling zone", level->attach->transform().position(), true, 2.5f, false};
        return true;
    }
    Look();
    // Filling stations: the nearest zone still there.
    const GameObject* station = nullptr;
    for (const Ref<GameObject>& zone : stations_)
        if (Live(zone) && (!station || Flat(zone->transform().position(), at) < Flat(station->transform().position(), at)))
            station = zone.get();
    if (station) {
        goal = {"filling station", station->transform().position(), true, 2.5f, true};
        return true;
    }
    if (const CheckpointController* chain = CheckpointController::instance.get())
        if (const Checkpoint* current = chain->CurrentCheckpoint.get(); current && current->gameObject().activeInHierarchy()) {
            goal = {"checkpoint " + std::to_string(chain->CheckpointId + 1), current->transform().position(), false, 4};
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

bool Autopilot::RoadRoute(Vector3 from, Vector3 to) {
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
        path_.push_back({(*pick)[i].x, from.y, (*pick)[i].y});
        if (i == b) break;
    }
    return true;
}

void Autopilot::Plan(Vector3 from, const Goal& goal) {
    path_.clear();
    next_ = 0;
    plannedAt_ = world_.time().time();
    // The road is the careful way; the navigation mesh knows the rest of the land.
    if (RoadRoute(from, goal.position)) {
        path_.push_back(goal.position);
        return;
    }
    NavMeshPath route;
    const NavigationWorld* nav = world_.FindService<NavigationWorld>();
    if (nav && nav->CalculatePath(from, goal.position, NavMesh::AllAreas, route) &&
        route.status != NavMeshPathStatus::PathInvalid && route.corners.size() >= 2)
        path_ = route.corners;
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

void Autopilot::Feed(float throttle, float brake, float steer, bool handbrake, bool fill) {
    Input& input = world_.Service<Input>();
    // The on-screen joystick: up is gas, down is brake (and reverse from a standstill).
    input.SetAxis("Vertical", Mathf::Clamp(throttle - brake, -1.0f, 1.0f));
    input.SetAxis("Horizontal", Mathf::Clamp(steer, -1.0f, 1.0f));
    input.SetButton(MobileInputManager::kHandbrakeButton, handbrake);
    input.SetButton("Filling", fill);
    input.SetButton("FillingPark", fill);
    holding_ = true;
}

void Autopilot::Release() {
    if (!holding_) return;
    Feed(0, 0, 0, false, false);
    holding_ = false;
}

bool Autopilot::PressIn(GameObject* panel, const std::vector<std::string>& prefer) {
    if (!panel || !panel->activeInHierarchy()) return false;
    const std::vector<Button*> buttons = panel->GetComponentsInChildren<Button>();
    Button* pick = nullptr;
    for (const std::string& name : prefer) {
        for (Button* b : buttons)
            if (b->IsInteractable() && b->gameObject().name.find(name) != std::string::npos) {
                pick = b;
                break;
            }
        if (pick) break;
    }
    if (!pick)
        for (Button* b : buttons)
            if (b->IsInteractable()) {
                pick = b;
                break;
            }
    if (!pick) return false;
    pressed_.push_back(pick->gameObject().name);
    return pick->Press();
}

void Autopilot::PressScreens() {
    // A player glances at the screen now and then, not sixty times a second.
    const double now = world_.time().unscaledTime();
    if (now < nextScreenCheck_) return;
    nextScreenCheck_ = now + 0.5;
    // The objective panel: read, then closed with its button.
    PressIn(world_.Find("ObjectivePanel"), {"Ok", "OK", "Play", "Start", "Close", "Continue"});
    if (UIManagerObject* ui = UIManagerObject::instance.get()) {
        PressIn(ui->freeRevivePanel.get(), {"Continue", "Revive", "Free", "Ok"});
        PressIn(ui->pauseMenu.get(), {"Resume", "Continue", "Play"});
    }
}

void Autopilot::Tick() {
    PressScreens();
    LevelManger* manager = LevelManger::instance.get();
    GameObject* truck = manager ? manager->selectPlayer.get() : nullptr;
    const VehicleController* vc = truck ? truck->GetComponent<VehicleController>() : nullptr;
    // Cut-scenes take the truck away or switch its controls off: hands off until they give it back.
    if (!truck || !truck->activeInHierarchy() || !vc || !vc->enabled()) {
        goalName_.clear();
        Release();
        return;
    }
    const double now = world_.time().time();
    const Rigidbody* body = truck->GetComponent<Rigidbody>();
    const bool parked = body && body->isKinematic();  // a station or the game holds it in place

    Goal goal;
    if (!PickGoal(*truck, goal)) {
        goalName_.clear();
        Feed(0, 0, 0, true, false);
        return;
    }
    const Vector3 pos = truck->transform().position();
    const bool newGoal = goal.name != goalName_ || Flat(goal.position, goalPos_) > 1;
    if (newGoal) {
        goalName_ = goal.name;
        goalPos_ = goal.position;
        Plan(pos, goal);
    } else if (now - plannedAt_ > kReplanSeconds) {
        // Off the route (pushed, slid, backed out): plan again from here.
        const Vector3 a = path_[next_ > 0 ? next_ - 1 : 0], b = path_[next_];
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len = ab.magnitude();
        const float off = len > 0.1f ? std::fabs((pos.x - a.x) * ab.z - (pos.z - a.z) * ab.x) / len : Flat(pos, a);
        if (off > kOffRoute) Plan(pos, goal);
        else plannedAt_ = now;
    }

    const float speed = vc->speed();
    const float distance = Flat(pos, goal.position);
    if (goal.stop && distance < goal.radius) {
        // There: stand still on the handbrake (the brake pedal held at a standstill would reverse).
        stillSince_ = -1;
        filling_ = goal.fill;
        Feed(0, std::fabs(speed) > 3 ? 1.0f : 0.0f, 0, true, goal.fill);
        return;
    }
    if (parked) {
        // Held by the station's sequence: keep the fill button down until it lets go.
        Feed(0, 0, 0, false, filling_);
        return;
    }
    filling_ = false;

    const Vector3 aim = Aim(pos, truck->transform().forward());
    const Vector3 to{aim.x - pos.x, 0, aim.z - pos.z};
    const Vector3 forward = truck->transform().forward();
    const float err = Mathf::DeltaAngle(Heading(forward), Heading(to));

    // Backing out: gear reverse by holding the brake, wheels turned the other way.
    if (now < reverseUntil_) {
        if (turning_ && std::fabs(err) < 30) {
            reverseUntil_ = -1;  // facing it again
        } else {
            Feed(0, 1, reverseSteer_, false, false);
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
        Feed(0, 1, reverseSteer_, false, false);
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
        }
    } else {
        stillSince_ = -1;
    }
    Feed(throttle, brake, steer, false, false);
}
