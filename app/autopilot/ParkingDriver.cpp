#include "app/autopilot/ParkingDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/parking/TriggerParking.h"
#include "scenes/LevelContent.h"
#include "scenes/content/ContentCache.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

constexpr float kDeg = Mathf::Deg2Rad;

float HeadingOf(Vector3 forward) { return std::atan2(forward.x, forward.z); }

/// The truck settles on its wheels (and the parking adjustment widens its lock) before the first plan (s).
constexpr double kSettleSeconds = 0.6;
/// Between two plans at least (s of game time), and how long it may stand still asking to move.
constexpr double kReplanPause = 0.8, kStuckSeconds = 3;
/// The plan's lock is a little less than the truck's: room to steer back onto it.
constexpr float kLockShare = 0.88f;
/// Look-ahead of the pursuit (m): a base and a share of the speed (per m/s).
constexpr float kLookBase = 2.6f, kLookPerSpeed = 0.5f;
/// Heading off the plan by more than this (radians) calls for a new plan.
constexpr float kOffHeading = 25 * kDeg;
/// Slower than this (km/h) counts as stopped.
constexpr float kStopped = 0.4f;
/// The yard's edge is kept this far off (m).
constexpr float kYardInset = 1.5f;

struct Box {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    bool any = false;
};

/// The ground extent of the box colliders on `obj` itself, in its own frame.
Box BoxesOf(const GameObject& obj) {
    Box b;
    for (const BoxCollider* c : obj.GetComponents<BoxCollider>()) {
        if (c->isTrigger()) continue;
        const Vector3 lo = c->center() - c->size() * 0.5f, hi = c->center() + c->size() * 0.5f;
        b.minX = std::min(b.minX, lo.x), b.maxX = std::max(b.maxX, hi.x);
        b.minZ = std::min(b.minZ, lo.z), b.maxZ = std::max(b.maxZ, hi.z);
        b.any = true;
    }
    return b;
}

/// Mean z of the steered (or the other) wheels.
float AxleZ(const VehicleSettings& s, bool steered, float fallback) {
    float sum = 0;
    int n = 0;
    for (const WheelSettings& w : s.wheels)
        if (w.steered == steered) sum += w.position.z, ++n;
    return n ? sum / static_cast<float>(n) : fallback;
}

const Trailer* CoupledTrailer(const GameObject& truck) {
    const TrailerCoupling* coupling = truck.GetComponent<TrailerCoupling>();
    return coupling && coupling->IsAttached() ? coupling->attachedTrailer() : nullptr;
}

}  // namespace

ParkingDriver::ParkingDriver(World& world) : world_(world) {}
ParkingDriver::~ParkingDriver() = default;

void ParkingDriver::Reset() {
    goal_.clear();
    stage_ = Stage::ToZone;
    measured_ = false;
    planner_.reset();
    plan_.clear();
    at_ = stretchEnd_ = 0;
    stopping_ = false;
    levelSince_ = -1;
    stillSince_ = -1;
    nextPlanAllowed_ = 0;
    replan_ = true;
    hasLast_ = false;
}

bool ParkingDriver::Measure(GameObject& truck) {
    const VehicleController* vc = truck.GetComponent<VehicleController>();
    if (!vc) return false;
    const VehicleSettings& s = vc->settings();
    rearZ_ = AxleZ(s, false, -2);
    const float frontZ = AxleZ(s, true, 2.6f);
    lowLock_ = vc->lowSpeedSteerAngle;
    highLock_ = vc->highSpeedSteerAngle;
    lockAtSpeed_ = vc->highSpeedSteerAngleAtSpeed;
    PlannerVehicle v;
    v.wheelbase = std::max(1.0f, frontZ - rearZ_);
    // The lock at the speeds it drives, whichever is less.
    const float atSpeed = Mathf::Lerp(lowLock_, highLock_, Mathf::Clamp01(kOpenSpeed / std::max(lockAtSpeed_, 1.0f)));
    v.maxSteer = std::max(5.0f, std::min(lowLock_, atSpeed)) * kLockShare * kDeg;
    if (const Box b = BoxesOf(truck); b.any) {
        v.back = b.minZ - rearZ_, v.front = b.maxZ - rearZ_;
        v.width = 2 * std::max(std::fabs(b.minX), std::fabs(b.maxX));
    }
    if (const Trailer* t = CoupledTrailer(truck)) {
        const TrailerCoupling* coupling = truck.GetComponent<TrailerCoupling>();
        v.trailer = true;
        v.hitch = coupling->attachPoint.z - rearZ_;
        const float axle = AxleZ(t->settings(), false, -3.6f);
        v.trailerLength = std::max(1.0f, t->hitchPoint.z - axle);
        if (const Box b = BoxesOf(t->gameObject()); b.any) {
            v.trailerBack = b.minZ - axle, v.trailerFront = b.maxZ - axle;
            v.trailerWidth = 2 * std::max(std::fabs(b.minX), std::fabs(b.maxX));
        }
    }
    vehicle_ = v;
    measured_ = true;
    return true;
}

PlannerPose ParkingDriver::Pose(GameObject& truck) const {
    const Transform& t = truck.transform();
    const Vector3 rear = t.TransformPoint({0, 0, rearZ_});
    return {rear.x, rear.z, HeadingOf(t.forward())};
}

float ParkingDriver::Hitch(GameObject& truck) const {
    const Trailer* t = CoupledTrailer(truck);
    if (!t) return 0;
    return WrapAngle(HeadingOf(truck.transform().forward()) - HeadingOf(t->transform().forward()));
}

PlannerCourse ParkingDriver::CourseOf(const LevelDef& def, bool gateShut) {
    PlannerCourse c;
    if (const LoadedEnvironment env = LoadEnvironmentCached(def.environment); env.terrain) {
        const EnvironmentDef& e = env.terrain->def();
        c.minX = e.origin.x + kYardInset, c.minZ = e.origin.z + kYardInset;
        c.maxX = e.origin.x + e.size.x - kYardInset, c.maxZ = e.origin.z + e.size.z - kYardInset;
    }
    for (const LevelHurdleDef& h : def.hurdles) {
        const HurdleFootprint& f = FootprintOf(h.kind);
        c.obstacles.push_back({{h.at.position.x, h.at.position.z}, h.at.yaw * kDeg, f.size.x * 0.5f, f.size.z * 0.5f, f.round});
    }
    if (gateShut && def.scan) {
        const LevelPlacement& g = def.scan->gate;
        c.obstacles.push_back(
            {{g.position.x, g.position.z}, g.yaw * kDeg, def.scan->gateWidth * 0.5f, LevelScanDef::kGateThickness * 0.5f, false});
    }
    return c;
}

PlannerGoal ParkingDriver::GoalOf(const LevelDef& def, bool zone) {
    PlannerGoal goal;
    if (zone && def.scan) {
        const LevelVolume& z = def.scan->zone;
        goal.kind = PlannerGoal::Kind::Zone;
        goal.centre = {z.at.position.x, z.at.position.z};
        goal.heading = z.at.yaw * kDeg;
        goal.width = z.size.x, goal.length = z.size.z;
        goal.margin = 1.2f;
    } else if (def.parkingSpot) {
        const LevelParkingSpotDef& spot = *def.parkingSpot;
        goal.centre = {spot.at.position.x, spot.at.position.z};
        goal.heading = spot.at.yaw * kDeg;
        goal.width = spot.width, goal.length = spot.length;
        goal.stripOffset = BayTriggerOf(spot).offset;
    }
    return goal;
}

void ParkingDriver::Plan(PlannerPose from, float hitch, const LevelContent& level) {
    const LevelDef& def = level.def;
    const bool gateShut = def.scan && stage_ == Stage::ToZone;
    const auto started = std::chrono::steady_clock::now();
    const auto course = [&](float margin) {
        return std::make_unique<ParkingPlanner>(CourseOf(def, gateShut), vehicle_, margin);
    };
    const PlannerGoal goal = GoalOf(def, stage_ == Stage::ToZone);
    if (!planner_ || plannerGateShut_ != gateShut) {
        planner_ = course(ParkingPlanner::kMargin);
        plannerGateShut_ = gateShut;
    }
    std::optional<std::vector<PlannedPoint>> plan = planner_->Plan(from, hitch, goal);
    if (!plan) {
        // Tighter, at the full lock: a way a careful player would still dare.
        const PlannerVehicle careful = vehicle_;
        vehicle_.maxSteer = careful.maxSteer / kLockShare;
        const std::unique_ptr<ParkingPlanner> tight = course(0.08f);
        plan = tight->Plan(from, hitch, goal);
        vehicle_ = careful;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    longestPlanMs_ = std::max(longestPlanMs_, ms);
    ++plans_;
    nextPlanAllowed_ = world_.time().time() + kReplanPause;
    plan_.clear();
    at_ = stretchEnd_ = 0;
    stopping_ = false;
    if (!plan || plan->size() < 2) {
        ++failedPlans_;
        return;
    }
    plan_ = std::move(*plan);
    replan_ = false;
    along_.assign(plan_.size(), 0);
    for (size_t i = 1; i < plan_.size(); ++i)
        along_[i] = along_[i - 1] + std::hypot(plan_[i].pose.x - plan_[i - 1].pose.x, plan_[i].pose.z - plan_[i - 1].pose.z);
    // The first stretch: as far as the plan keeps its direction.
    const bool reverse = plan_[1].reverse;
    while (stretchEnd_ + 1 < plan_.size() && plan_[stretchEnd_ + 1].reverse == reverse) ++stretchEnd_;
}

ParkingCommand ParkingDriver::Stop() const {
    // The handbrake: it keeps the gear (the pedals would change it near a standstill) and the place.
    ParkingCommand c;
    c.handbrake = true;
    return c;
}

ParkingCommand ParkingDriver::Drive(GameObject& truck, const LevelContent& level) {
    const double now = world_.time().time();
    const VehicleController* vc = truck.GetComponent<VehicleController>();
    const Rigidbody* body = truck.GetComponent<Rigidbody>();
    const float speed = vc ? vc->speed() : 0;
    if (levelSince_ < 0) levelSince_ = now;
    if (now - levelSince_ < kSettleSeconds || !vc) return Stop();
    if (!measured_ && !Measure(truck)) return Stop();

    // The scan's stages, read off its zone as a player reads the gauge and the gate.
    Stage stage = Stage::ToBay;
    if (level.def.scan)
        if (const TriggerParking* scan = level.scanZone ? level.scanZone->GetComponent<TriggerParking>() : nullptr)
            stage = !scan->isPark ? Stage::ToZone : body && body->isKinematic() ? Stage::InScan : Stage::ToBay;
    if (stage != stage_) {
        stage_ = stage;
        replan_ = true;
        // The trailer may have come or gone with the hold: measure again.
        Measure(truck);
    }
    if (stage_ == Stage::InScan) {
        goal_ = "security scan";
        return {};
    }
    goal_ = stage_ == Stage::ToZone ? "scan zone" : "parking spot";

    const PlannerPose pose = Pose(truck);
    const float hitch = Hitch(truck);
    // Put somewhere else (the hold position): the plan is moot.
    if (hasLast_ && std::hypot(pose.x - lastX_, pose.z - lastZ_) > 3) replan_ = true;
    lastX_ = pose.x, lastZ_ = pose.z, hasLast_ = true;

    if (replan_ || plan_.empty()) {
        if (std::fabs(speed) > kStopped || now < nextPlanAllowed_) return Stop();
        Plan(pose, hitch, level);
        if (plan_.empty()) return Stop();
    }
    return Follow(pose, speed);
}

ParkingCommand ParkingDriver::Follow(PlannerPose pose, float speed) {
    const double now = world_.time().time();
    const bool reverse = plan_[std::min(at_ + 1, plan_.size() - 1)].reverse;
    const bool last = stretchEnd_ + 1 >= plan_.size();
    const bool bay = stage_ == Stage::ToBay;

    // Where along the stretch it is: the nearest point a little way ahead.
    size_t best = at_;
    float bestD = 1e9f;
    for (size_t i = at_; i <= stretchEnd_ && i < at_ + 80; ++i) {
        const float d = std::hypot(plan_[i].pose.x - pose.x, plan_[i].pose.z - pose.z);
        if (d < bestD) bestD = d, best = i;
    }
    at_ = best;
    const PlannedPoint& near = plan_[at_];
    if (bestD > kOffPlan || std::fabs(WrapAngle(near.pose.heading - pose.heading)) > kOffHeading) {
        replan_ = true;
        return Stop();
    }

    // How far to the stretch's end, along the way it is driven there.
    const PlannedPoint& end = plan_[stretchEnd_];
    const float sign = reverse ? -1.0f : 1.0f;
    const float ex = std::sin(end.pose.heading) * sign, ez = std::cos(end.pose.heading) * sign;
    // Along the plan to the stretch's end; near the end, straight along its last heading.
    const float toEnd = (end.pose.x - pose.x) * ex + (end.pose.z - pose.z) * ez;
    const float remaining = stretchEnd_ - at_ > 8 ? along_[stretchEnd_] - along_[at_] : toEnd;

    if (remaining < 0.15f && !(last && bay)) {
        // A change of direction: stand still first, then on with the next stretch.
        if (std::fabs(speed) > kStopped) return Stop();
        if (last) return Stop();  // in the zone: stand until the gauge catches the truck
        at_ = stretchEnd_;
        const bool next = plan_[at_ + 1].reverse;
        while (stretchEnd_ + 1 < plan_.size() && plan_[stretchEnd_ + 1].reverse == next) ++stretchEnd_;
        return Stop();
    }
    if (last && bay && remaining < -2.5f) {
        // Past the far line without a win: something is off, look again.
        replan_ = true;
        return Stop();
    }
    // Rolling the wrong way for this stretch: stop first.
    if ((reverse && speed > 1.0f) || (!reverse && speed < -1.0f)) return Stop();

    // The pursuit point, the look-ahead on along the plan (beyond its end along the last heading).
    const float lookAhead = kLookBase + kLookPerSpeed * std::fabs(speed) / 3.6f;
    float travelled = 0;
    size_t k = at_;
    while (k < stretchEnd_ && travelled < lookAhead) {
        travelled += std::hypot(plan_[k + 1].pose.x - plan_[k].pose.x, plan_[k + 1].pose.z - plan_[k].pose.z);
        ++k;
    }
    float gx = plan_[k].pose.x, gz = plan_[k].pose.z;
    if (travelled < lookAhead) gx += ex * (lookAhead - travelled), gz += ez * (lookAhead - travelled);
    const float rx = gx - pose.x, rz = gz - pose.z;
    const float s = std::sin(pose.heading), c = std::cos(pose.heading);
    float across = rx * c - rz * s, along = rx * s + rz * c;
    if (reverse) across = -across, along = -along;
    const float l2 = std::max(0.25f, across * across + along * along);
    const float curvature = 2 * across / l2;
    const float steerPerMetre = reverse ? -curvature : curvature;
    const float wheelDeg = std::atan(steerPerMetre * vehicle_.wheelbase) / kDeg;
    const float lock = Mathf::Lerp(lowLock_, highLock_, Mathf::Clamp01(std::fabs(speed) / std::max(lockAtSpeed_, 1.0f)));
    const float steer = Mathf::Clamp(wheelDeg / std::max(lock, 1.0f), -1.0f, 1.0f);

    // Speed: careful among the hurdles, slower still into a stop and into the bay.
    float tightest = 3;
    for (size_t i = at_; i <= stretchEnd_ && i < at_ + 28; i += 2)
        tightest = std::min(tightest, planner_->Clearance(plan_[i].pose, plan_[i].hitchAngle));
    float target = tightest > 1.2f ? kOpenSpeed : kCarefulSpeed;
    if (reverse) target = std::min(target, 6.0f);
    if (vehicle_.trailer && reverse) target = std::min(target, 4.0f);
    if (!(last && bay)) target = std::min(target, 2.0f + 2.2f * std::max(0.0f, remaining));
    else target = std::min(target, 3.5f + 0.8f * std::max(0.0f, remaining));
    // Hard steering wanted but the wheels not there yet: ease off.
    if (std::fabs(steer) > 0.8f) target = std::min(target, 5.0f);

    const float along_speed = reverse ? -speed : speed;
    const float drive = Mathf::Clamp((target - along_speed) * 0.25f, 0.0f, 0.8f);
    const float brake = along_speed > target + 1.5f ? Mathf::Clamp((along_speed - target) * 0.25f, 0.2f, 1.0f) : 0.0f;
    // Asking to move and not moving: a plan that does not fit the ground.
    if (drive > 0.3f && std::fabs(speed) < kStopped) {
        if (stillSince_ < 0) stillSince_ = now;
        if (now - stillSince_ > kStuckSeconds) {
            stillSince_ = -1;
            replan_ = true;
        }
    } else {
        stillSince_ = -1;
    }
    ParkingCommand cmd;
    cmd.steer = steer;
    // Reverse gear drives on the brake pedal and brakes on the gas.
    if (reverse) cmd.brake = drive, cmd.throttle = brake;
    else cmd.throttle = drive, cmd.brake = brake;
    return cmd;
}
