#pragma once
// The level both physics benchmarks build, once in our engine and once on bare
// Bullet: a 500 m square of gentle hills, a truck towing two tankers round a
// wide loop at a steady 40 km/h, 60 checkpoint boxes and 40 coins along that
// loop, 20 props beside it. Everything here is plain numbers so the two
// scenes cannot drift apart.

#include <vector>

#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleDrive.h"
#include "sdk/vehicle/VehicleInput.h"

namespace level_bench {

/// Fixed step of the world loop (s).
inline constexpr float kDt = 0.02f;

// ---- terrain ----
inline constexpr int kTerrainSamples = 257;   // per side: a 1.95 m grid
inline constexpr float kTerrainSize = 500.0f;  // m, square
inline constexpr float kTerrainHeight = 8.0f;  // m, highest possible hill top
/// Min corner of the terrain (m): it spans -250..250 on x and z.
inline constexpr Vector3 kTerrainOrigin{-250.0f, 0.0f, -250.0f};
/// Hill height at world (x, z) (m, 0..kTerrainHeight); slopes stay under about 8 degrees.
float HillHeight(float x, float z);
/// kTerrainSamples² heights in metres, index z * kTerrainSamples + x.
const std::vector<float>& TerrainHeights();
/// The same surface as physics sees it: the two triangles of the grid cell (m).
float GroundHeight(float x, float z);

// ---- bodies (object frame: X right, Y up, Z forward; origin at axle height) ----
struct BoxDef {
    Vector3 center;
    Vector3 size;  // full size (m)
};
/// Truck chassis: the frame rails and the cab.
inline constexpr BoxDef kTruckBoxes[] = {{{0.0f, 0.9f, 0.2f}, {2.5f, 0.8f, 7.6f}},
                                          {{0.0f, 1.9f, 2.3f}, {2.5f, 1.4f, 2.2f}}};
/// Tanker: one box round the barrel.
inline constexpr BoxDef kTankerBox{{0.0f, 1.5f, -0.2f}, {2.5f, 2.0f, 9.6f}};

// ---- scenery ----
inline constexpr Vector3 kCheckpointSize{12.0f, 6.0f, 1.5f};  // m, a gate across the road
inline constexpr float kCoinRadius = 0.6f;                     // m
inline constexpr Vector3 kPropSize{3.0f, 3.0f, 3.0f};          // m

/// A placed object: world position and heading (degrees about Y).
struct Placement {
    Vector3 position;
    float yawDegrees = 0;
};

struct Layout {
    std::vector<Placement> checkpoints;  // 60, across the loop
    std::vector<Vector3> coins;          // 40, on and beside the loop
    std::vector<Placement> props;        // 20, outside the loop
};

inline constexpr int kCheckpointCount = 60;
inline constexpr int kCoinCount = 40;
inline constexpr int kPropCount = 20;
/// The loop the rig drives clockwise (seen from above): centre and radius (m).
inline constexpr Vector3 kLoopCentre{0.0f, 0.0f, 0.0f};
inline constexpr float kLoopRadius = 150.0f;
/// Steps driven before timing starts: the rig is at speed and on its loop.
inline constexpr int kWarmupSteps = 900;

/// Where the truck stands at the start, on the loop heading +z; the tankers stand coupled behind it.
Placement TruckStart();
/// The scenery, spaced evenly round the loop (built once).
const Layout& GetLayout();

/// The driver's hands: full gas, and the little steer that keeps the truck on
/// the loop (pure pursuit of a point 15 m ahead on it), from the truck's pose
/// and signed speed (km/h). Hills would otherwise walk a fixed steer off the
/// scenery within a lap or two.
VehicleInput DriveInput(Vector3 truckPosition, Vector3 truckForward, float speedKmh);
/// The driver aids of both scenes: the speed limiter holds the rig at 40 km/h.
DriverAids DriveAids();
inline constexpr float kSpeedLimit = 40.0f;  // km/h

}  // namespace level_bench
