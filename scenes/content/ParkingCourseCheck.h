#pragma once
// The checks a parking course must pass beyond its fields' types and ranges:
// nothing stands in the bay, the bay and the start are on the yard, the scan is
// consistent, and a vehicle of the widest shipped width (more with the tanker
// coupled) has a way from the start to the bay, through the scan zone and the
// gate when the course has a scan.

#include <string>
#include <vector>

#include "scenes/content/ParkingCourseDef.h"

struct LevelDef;

/// The widest shipped vehicle (vehicles.json "visual.width" is 2.5 m) and a little for its mirrors (m).
inline constexpr float kCourseVehicleWidth = 2.6f;
/// Kept clear on each side of the vehicle's width by the reachability search (m).
inline constexpr float kCourseSideMargin = 0.3f;
/// The width a coupled tanker rig sweeps: the trailer's axles, 7.8 m behind its king pin, cut inside
/// the truck's track by about 1.6 m in a turn of 20 m radius, the tightest the tanker courses ask for.
inline constexpr float kCourseTankerWidth = kCourseVehicleWidth + 1.6f;
/// The vehicle's box around its start marker, and the trailer's behind it (m, along the heading): the
/// hitch is 1.9 m behind the marker, the tank ends 9.2 m behind its king pin.
inline constexpr float kCourseTruckFront = 4.3f, kCourseTruckBack = -4.2f, kCourseTrailerBack = -11.5f;
/// Cell side of the occupancy grid the search runs on (m).
inline constexpr float kCourseCell = 0.5f;

/// The yard a course must lie on (x, z ground rectangle; m).
struct CourseYard {
    float minX = -1e9f, minZ = -1e9f, maxX = 1e9f, maxZ = 1e9f;
};

struct CourseProblem {
    /// JSON path of what is wrong ("$.hurdles[3]").
    std::string path;
    std::string problem;
};

/// The clear width the search keeps for the level's vehicle (m): its width plus both margins.
float CourseClearWidth(bool tankerCoupled);

/// Every problem of the parking course in `level` (none when it is sound). `level` holds a parking spot.
std::vector<CourseProblem> CheckParkingCourse(const LevelDef& level, const CourseYard& yard);
