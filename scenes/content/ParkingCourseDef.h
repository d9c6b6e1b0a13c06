#pragma once
// What a parking course adds to a level file: the bay, the hurdles and the
// optional security scan. The scene builder, the course check and the
// autopilot's planner all read these, so a hurdle's footprint is the same for
// what is drawn, what collides and what is planned around.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

/// A marker: a position and a heading (degrees, clockwise from +z seen from above).
struct LevelPlacement {
    Vector3 position;
    /// False when the file gave (x, z) only: the builder puts it on the ground.
    bool hasY = false;
    float yaw = 0;
};

/// A box trigger volume centred at its placement (on the ground: its bottom sits there).
struct LevelVolume {
    LevelPlacement at;
    /// m.
    Vector3 size{4, 4, 4};
};

/// The kinds of hurdle a course is built from.
enum class HurdleKind { Cone, Barrier, Bollard, Container, Vehicle };

/// A hurdle's box in its own frame (m): x across, y up, z along its heading. The collider is this
/// box (a cylinder of this width for round kinds), standing on the ground.
struct HurdleFootprint {
    HurdleKind kind;
    const char* name;
    Vector3 size;
    /// Drawn and collided as an upright cylinder (cones, bollards) rather than a box.
    bool round;
};

inline constexpr HurdleFootprint kHurdleKinds[] = {
    {HurdleKind::Cone, "cone", {0.5f, 0.75f, 0.5f}, true},
    {HurdleKind::Barrier, "barrier", {2.0f, 0.9f, 0.6f}, false},
    {HurdleKind::Bollard, "bollard", {0.3f, 1.0f, 0.3f}, true},
    {HurdleKind::Container, "container", {2.44f, 2.6f, 6.06f}, false},
    {HurdleKind::Vehicle, "vehicle", {1.9f, 1.5f, 4.6f}, false},
};

inline const HurdleFootprint& FootprintOf(HurdleKind kind) {
    for (const HurdleFootprint& f : kHurdleKinds)
        if (f.kind == kind) return f;
    return kHurdleKinds[0];
}

/// The kind named `name` ("cone", "barrier", ...), or none.
inline std::optional<HurdleKind> FindHurdleKind(std::string_view name) {
    for (const HurdleFootprint& f : kHurdleKinds)
        if (name == f.name) return f.kind;
    return std::nullopt;
}

struct LevelHurdleDef {
    HurdleKind kind = HurdleKind::Cone;
    LevelPlacement at;
};

/// The painted bay the truck is parked in. `at.yaw` is the way a vehicle moves when it enters
/// (from the bay's mouth to its far end); `at.position` is the bay's centre on the ground.
struct LevelParkingSpotDef {
    LevelPlacement at;
    /// Across the bay (m).
    float width = 4.5f;
    /// From the mouth to the far end (m).
    float length = 12;
    /// The course is built for backing in: the vehicle enters moving along `at.yaw` with its tail first,
    /// so it ends up facing the bay's mouth. A hint for planners and the statement; the trigger is the same.
    bool reverse = false;
};

/// The security scan: a zone before a gate. Standing in the zone fills the gauge; the truck is
/// then held at `playerPosition` while the guard walks `path`, and the gate opens at its end.
struct LevelScanDef {
    LevelVolume zone;
    LevelPlacement playerPosition;
    /// The guard's round (ground positions, walked in order; he starts at the first).
    std::vector<LevelPlacement> path;
    /// Seconds the guard stands at each waypoint (one per waypoint; 0 = walks straight on).
    std::vector<float> pauses;
    /// The middle of the gate's opening on the ground, and the way a vehicle passes through it; the
    /// closed gate spans `gateWidth` across that way (its posts stand at +-gateWidth/2 along its right).
    LevelPlacement gate;
    /// The opening across the lane (m).
    float gateWidth = 6;
    /// The shut gate's leaf along the way through it (m): what blocks the lane, what the course check
    /// and the autopilot plan round.
    static constexpr float kGateThickness = 0.4f;
};

/// The spot's trigger volume: a strip across the far end of the bay, so the truck's leading end
/// (its nose, or its tail when it backs in) must reach the far line before the level is won.
struct BayTrigger {
    /// Along the bay's way in, from the bay's centre (m).
    float offset;
    /// Across, up, along (m).
    Vector3 size;
};

inline BayTrigger BayTriggerOf(const LevelParkingSpotDef& spot) {
    constexpr float kDepth = 1.5f, kInset = 0.5f, kHeight = 3, kSideClearance = 0.5f;
    return {spot.length * 0.5f - kInset - kDepth * 0.5f, {spot.width - 2 * kSideClearance, kHeight, kDepth}};
}
