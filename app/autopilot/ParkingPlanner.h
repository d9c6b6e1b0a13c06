#pragma once
// The parking autopilot's planner: a hybrid-A* search over a course seen from
// above, with forward and reverse arcs at the vehicle's real turning lock, that
// keeps the truck's box (and, when coupled, the trailer's box swung along the
// way by a kinematic trailer model) clear of every hurdle and inside the yard.
//
// Ground coordinates are world x and z (m); headings are radians clockwise from
// +z seen from above, as the game's yaw. The vehicle's reference point is the
// middle of its rear axle (the point that moves along its heading).

#include <cstddef>
#include <optional>
#include <vector>

struct PlannerPoint {
    float x = 0, z = 0;
};

struct PlannerPose {
    float x = 0, z = 0;
    /// Radians, clockwise from +z.
    float heading = 0;
};

/// The vehicle as the planner sees it, measured off the spawned truck.
struct PlannerVehicle {
    /// Steered axle to the middle of the rear axles (m).
    float wheelbase = 4.6f;
    /// Steering lock at parking speed (radians).
    float maxSteer = 0.35f;
    /// The truck's box along its heading from the rear axle (m: back is negative) and across.
    float back = -1.6f, front = 6.0f, width = 2.5f;
    /// A trailer is coupled.
    bool trailer = false;
    /// The king pin ahead of the rear axle (m; negative: behind it).
    float hitch = 0.1f;
    /// King pin to the trailer's axle middle (m).
    float trailerLength = 7.8f;
    /// The trailer's box along its heading from its axle (m) and across.
    float trailerBack = -1.4f, trailerFront = 8.0f, trailerWidth = 2.5f;
    /// Largest angle between truck and trailer the plan may use (radians).
    float jackknife = 0.9f;

    float maxCurvature() const;
};

/// What must not be touched: a box, or an upright cylinder of the box's width (round kinds).
struct PlannerObstacle {
    PlannerPoint centre;
    float heading = 0;
    /// Half sizes across and along the heading (m).
    float halfX = 0.5f, halfZ = 0.5f;
    bool round = false;
};

struct PlannerCourse {
    /// The yard: the vehicle stays inside (m).
    float minX = -100, minZ = -100, maxX = 100, maxZ = 100;
    std::vector<PlannerObstacle> obstacles;
};

/// Where a plan ends.
struct PlannerGoal {
    enum class Kind {
        /// The painted bay: aligned with it, its leading end on the far strip.
        Bay,
        /// A zone to stop in: the truck's box centre inside the rectangle less `margin`.
        Zone,
    };
    Kind kind = Kind::Bay;
    PlannerPoint centre;
    /// Bay: the way a vehicle moves entering it. Zone: the rectangle's heading.
    float heading = 0;
    /// Bay: across and from mouth to far end. Zone: across and along (m).
    float width = 4.5f, length = 12;
    /// Bay: the middle of the far strip the leading end must reach, along the bay from its centre (m).
    float stripOffset = 4.75f;
    bool noseIn = true, backIn = true;
    /// Zone: kept inside its edges (m).
    float margin = 1;
};

/// One point of a plan, about every kSpacing m along it.
struct PlannedPoint {
    PlannerPose pose;
    /// Moving backwards to get here.
    bool reverse = false;
    /// Truck heading less trailer heading (radians), when coupled.
    float hitchAngle = 0;
    /// Heading change per metre driven (signed like the steering: positive turns right going forward).
    float steer = 0;
};

struct PlannerStats {
    size_t expanded = 0;
    /// The search gave up (no way found within its budget).
    bool exhausted = false;
};

class ParkingPlanner {
public:
    /// Spacing of the points of a plan (m).
    static constexpr float kSpacing = 0.25f;
    /// Kept between the vehicle's boxes and a hurdle at least (m), unless told otherwise.
    static constexpr float kMargin = 0.18f;

    ParkingPlanner(const PlannerCourse& course, const PlannerVehicle& vehicle, float margin = kMargin);
    ~ParkingPlanner();
    ParkingPlanner(const ParkingPlanner&) = delete;
    ParkingPlanner& operator=(const ParkingPlanner&) = delete;

    /// A way from `start` (with the trailer at `hitchAngle`) to `goal`; none when walled off.
    std::optional<std::vector<PlannedPoint>> Plan(PlannerPose start, float hitchAngle, const PlannerGoal& goal,
                                                  PlannerStats* stats = nullptr) const;

    /// Distance from the vehicle's boxes at this pose to the nearest hurdle or the yard's edge (m;
    /// negative inside one, capped at a few metres).
    float Clearance(PlannerPose pose, float hitchAngle) const;
    /// The vehicle's boxes at this pose are clear of everything by the margin.
    bool Free(PlannerPose pose, float hitchAngle) const { return Clearance(pose, hitchAngle) >= margin_; }
    float margin() const { return margin_; }

    const PlannerVehicle& vehicle() const { return vehicle_; }

    /// Where the final pose of `goal` puts the reference point, nose-in or backed in.
    PlannerPose FinalPose(const PlannerGoal& goal, bool noseIn) const;

private:
    struct Field;
    struct Search;
    const PlannerCourse course_;
    const PlannerVehicle vehicle_;
    const float margin_;
    Field* field_;
};

/// `radians` brought into [-pi, pi).
float WrapAngle(float radians);

/// The trailer's heading after the truck moved from `before` to `after` (short steps), by the
/// king pin dragging the trailer's axle along.
float FollowTrailer(const PlannerVehicle& vehicle, PlannerPose before, PlannerPose after, float hitchAngle);
