#pragma once
// The autopilot's parking driver: it plans a way through the course in play
// (see ParkingPlanner.h) from what the level's file says about the bay, the
// hurdles and the scan, measured against the spawned truck (its wheels, its
// steering lock after the parking adjustment, its boxes and its trailer's),
// and drives it slowly with the pedals and the joystick, as a careful player:
// pure pursuit along the plan, forwards and backwards, a stop at each change
// of direction, slower near the hurdles and the bay, and a new plan when the
// truck drifts off it.
//
// With a security scan it first stops in the scan zone and stands there until
// the gauge catches the truck, keeps its hands off while the guard walks, and
// plans on from the hold position through the opened gate once released.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/ParkingPlanner.h"

class GameObject;
class LevelContent;
struct LevelDef;
class World;

/// What the driver wants this frame: the same pedals, joystick and handbrake a player has.
struct ParkingCommand {
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
};

class ParkingDriver {
public:
    /// Cruising speed on open ground, and among the hurdles (km/h).
    static constexpr float kOpenSpeed = 10, kCarefulSpeed = 7;
    /// Off the plan by this much (m) the truck stops and plans again.
    static constexpr float kOffPlan = 0.7f;

    explicit ParkingDriver(World& world);
    ~ParkingDriver();
    ParkingDriver(const ParkingDriver&) = delete;
    ParkingDriver& operator=(const ParkingDriver&) = delete;

    /// Forgets the course, its plans and the stage it had reached.
    void Reset();
    /// This frame's input for `truck` in `level`.
    ParkingCommand Drive(GameObject& truck, const LevelContent& level);

    /// What it heads for: "scan zone", "security scan", "parking spot".
    const std::string& goal() const { return goal_; }
    /// Plans made, and the ones that found no way.
    int plans() const { return plans_; }
    int failedPlans() const { return failedPlans_; }
    /// Wall time of the longest plan (ms).
    double longestPlanMs() const { return longestPlanMs_; }
    /// The plan being driven.
    const std::vector<PlannedPoint>& plan() const { return plan_; }
    /// The truck as measured for planning (once it has driven), and its rear axle along its body (m).
    const PlannerVehicle& vehicle() const { return vehicle_; }
    bool measured() const { return measured_; }
    float rearZ() const { return rearZ_; }

    /// The course of a parking level for the planner: its hurdles, the yard, and the gate while shut.
    static PlannerCourse CourseOf(const LevelDef& def, bool gateShut);
    /// Where a plan ends: the scan zone (`zone`, when the level has a scan) or the bay.
    static PlannerGoal GoalOf(const LevelDef& def, bool zone);

private:
    enum class Stage { ToZone, InScan, ToBay };

    bool Measure(GameObject& truck);
    void Plan(PlannerPose from, float hitch, const LevelContent& level);
    PlannerPose Pose(GameObject& truck) const;
    float Hitch(GameObject& truck) const;
    ParkingCommand Stop() const;
    /// Pure pursuit along the plan from `pose` at `speed` (km/h, signed).
    ParkingCommand Follow(PlannerPose pose, float speed);

    World& world_;
    std::string goal_;
    Stage stage_ = Stage::ToZone;
    bool measured_ = false;
    PlannerVehicle vehicle_;
    /// The truck's rear axle along its body (m, local z) and its steering locks (degrees).
    float rearZ_ = 0, lowLock_ = 20, highLock_ = 20, lockAtSpeed_ = 70;
    std::unique_ptr<ParkingPlanner> planner_;
    /// The course the planner was built for: with the gate shut or open.
    bool plannerGateShut_ = false;
    std::vector<PlannedPoint> plan_;
    /// Distance along the plan to each of its points (m).
    std::vector<float> along_;
    /// Where along the plan the truck is, and the end of the stretch driven one way.
    size_t at_ = 0, stretchEnd_ = 0;
    bool stopping_ = false;
    double levelSince_ = -1;
    double stillSince_ = -1;
    double nextPlanAllowed_ = 0;
    bool replan_ = true;
    int plans_ = 0, failedPlans_ = 0;
    double longestPlanMs_ = 0;
    float lastX_ = 0, lastZ_ = 0;
    bool hasLast_ = false;
};
