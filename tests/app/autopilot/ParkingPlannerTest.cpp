// The parking planner on small made-up courses: it backs in where a nose-in
// is impossible, says no when the bay is walled off, and keeps a coupled
// trailer's swept path off a corner hurdle that the truck alone clears.

#include "app/autopilot/ParkingPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDeg = 3.14159265f / 180;

PlannerObstacle Wall(float x, float z, float headingDeg, float length, float thick = 0.6f) {
    return {{x, z}, headingDeg * kDeg, thick * 0.5f, length * 0.5f, false};
}

PlannerVehicle Truck() {
    PlannerVehicle v;
    v.maxSteer = 21 * kDeg;
    return v;
}

PlannerVehicle Rig() {
    PlannerVehicle v = Truck();
    v.trailer = true;
    return v;
}

/// A bay on the +z axis, entered moving north.
PlannerGoal BayAt(float x, float z, float headingDeg) {
    PlannerGoal g;
    g.centre = {x, z};
    g.heading = headingDeg * kDeg;
    return g;
}

/// Smallest clearance along a plan.
float Tightest(const ParkingPlanner& planner, const std::vector<PlannedPoint>& plan) {
    float least = 1e9f;
    for (const PlannedPoint& p : plan) least = std::min(least, planner.Clearance(p.pose, p.hitchAngle));
    return least;
}

}  // namespace

TEST(ParkingPlanner, BacksInWhereNoseInIsImpossible) {
    // A dead-end lane 4.4 m wide: the truck stands in it facing away from the bay at its end,
    // with no room to turn round.
    PlannerCourse course;
    course.minX = -30, course.maxX = 30, course.minZ = -40, course.maxZ = 40;
    for (float z = -36; z <= 36; z += 4) {
        course.obstacles.push_back(Wall(-2.5f, z, 0, 4.2f));
        course.obstacles.push_back(Wall(2.5f, z, 0, 4.2f));
    }
    course.obstacles.push_back(Wall(0, 38.5f, 90, 6));
    const ParkingPlanner planner(course, Truck());
    PlannerGoal bay = BayAt(0, 30, 0);
    bay.width = 4.4f;
    const PlannerPose start{0, 0, 180 * kDeg};

    const auto plan = planner.Plan(start, 0, bay);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->back().reverse);
    EXPECT_NEAR(std::fabs(std::remainder(plan->back().pose.heading - 180 * kDeg, 360 * kDeg)), 0, 0.1f);
    // The tail reaches the far strip.
    const PlannerPose end = plan->back().pose;
    EXPECT_NEAR(end.z + std::cos(end.heading) * planner.vehicle().back, 30 + bay.stripOffset, 0.3f);
    EXPECT_GE(Tightest(planner, *plan), ParkingPlanner::kMargin);

    bay.backIn = false;
    PlannerStats stats;
    EXPECT_FALSE(planner.Plan(start, 0, bay, &stats));
    EXPECT_TRUE(stats.exhausted);
}

TEST(ParkingPlanner, FindsNoWayIntoAWalledOffBay) {
    PlannerCourse course;
    course.minX = -60, course.maxX = 60, course.minZ = -60, course.maxZ = 60;
    // A pen of barriers round the bay, not a gap a truck could pass.
    for (float x = -10; x <= 10; x += 2) {
        course.obstacles.push_back(Wall(x, 20, 90, 2.2f));
        course.obstacles.push_back(Wall(x, 44, 90, 2.2f));
    }
    for (float z = 21; z <= 43; z += 2) {
        course.obstacles.push_back(Wall(-10, z, 0, 2.2f));
        course.obstacles.push_back(Wall(10, z, 0, 2.2f));
    }
    const ParkingPlanner planner(course, Truck());
    PlannerStats stats;
    EXPECT_FALSE(planner.Plan({0, 0, 0}, 0, BayAt(0, 32, 0), &stats));
    EXPECT_TRUE(stats.exhausted);
    // The start itself inside a hurdle: no plan either.
    EXPECT_FALSE(planner.Plan({0, 19, 90 * kDeg}, 0, BayAt(0, 32, 0)));
}

TEST(ParkingPlanner, TrailerSweptPathAvoidsTheCornerTheTruckCuts) {
    // A right turn round the corner of a long block: north up the lane, then east to the bay.
    PlannerCourse course;
    course.minX = -20, course.maxX = 70, course.minZ = -30, course.maxZ = 60;
    course.obstacles.push_back({{24, -2}, 0, 16, 28, false});
    const PlannerPoint corner{8, 26};
    const ParkingPlanner truckOnly(course, Truck());
    const ParkingPlanner rig(course, Rig());

    // A quarter turn at 12 m round the corner, the truck's inner side 0.6 m off it all the way:
    // the truck clears it, the tanker dragged behind cuts into the block.
    const float radius = 12, gap = 0.6f;
    const float reach = (radius - Truck().width * 0.5f - gap) / std::sqrt(2.0f);
    const float cx = corner.x + reach, cz = corner.z - reach;
    std::vector<PlannerPose> turn;
    for (float z = -10; z < cz; z += 0.1f) turn.push_back({cx - radius, z, 0});
    for (float a = 0; a <= 90 * kDeg; a += 0.1f / radius)
        turn.push_back({cx - radius * std::cos(a), cz + radius * std::sin(a), a});
    float hitch = 0, truckLeast = 1e9f, rigLeast = 1e9f;
    for (size_t i = 1; i < turn.size(); ++i) {
        hitch = FollowTrailer(rig.vehicle(), turn[i - 1], turn[i], hitch);
        truckLeast = std::min(truckLeast, truckOnly.Clearance(turn[i], 0));
        rigLeast = std::min(rigLeast, rig.Clearance(turn[i], hitch));
    }
    EXPECT_GE(truckLeast, ParkingPlanner::kMargin);
    EXPECT_LT(rigLeast, 0) << "the tanker should cut the corner on the truck's line";

    // The rig's own plan swings wide enough for the tanker, and never folds it.
    PlannerGoal bay = BayAt(45, cz + radius, 90);
    bay.length = 24;
    bay.stripOffset = 10.75f;
    bay.backIn = false;
    const auto plan = rig.Plan({cx - radius, -10, 0}, 0, bay);
    ASSERT_TRUE(plan);
    EXPECT_GE(Tightest(rig, *plan), ParkingPlanner::kMargin);
    for (const PlannedPoint& p : *plan) EXPECT_LE(std::fabs(p.hitchAngle), rig.vehicle().jackknife);
}

TEST(ParkingPlanner, TrailerFollowsItsKingPin) {
    // Straight ahead the trailer lines up behind the truck; a full circle leaves it inside the turn.
    const PlannerVehicle v = Rig();
    float hitch = 0.5f;
    PlannerPose p{0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        const PlannerPose next{p.x, p.z + 0.1f, 0};
        hitch = FollowTrailer(v, p, next, hitch);
        p = next;
    }
    EXPECT_NEAR(hitch, 0, 0.01f);
    // Turning right at radius R, the trailer settles at the angle whose axle runs on the inner circle.
    const float radius = 15, step = 0.05f;
    hitch = 0;
    p = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        const float h = p.heading + step / radius;
        const PlannerPose next{p.x + radius * (std::cos(p.heading) - std::cos(h)),
                               p.z + radius * (std::sin(h) - std::sin(p.heading)), h};
        hitch = FollowTrailer(v, p, next, hitch);
        p = next;
    }
    const float kingPin = std::hypot(radius, v.hitch);
    const float expected = std::asin(v.trailerLength / kingPin) - std::atan2(v.hitch, radius);
    EXPECT_NEAR(hitch, expected, 0.02f);
}
