/*
 * Turns an environment's roads, lakes and bridges, and the routes and pieces of its levels, into
 * capsules, then tests discs on the ground against them. The constructor sizes the grid before it
 * adds a shape, because Add files each shape into the grid at once. AddLevel also stretches the
 * yard box for levels with a parking bay, and the constructor widens that box once at the end.
 * Blocked reads just the cells under the disc, while Digest walks the shapes in the order they
 * were added.
 */
#include "scenes/scenery/SceneryKeepOut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/math/Mathf.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"

namespace {

// A ground Vector2 holds z in its y, here and in the yard box.
Vector2 XZ(Vector3 v) { return {v.x, v.z}; }

/// Forward on the ground of a heading (degrees, clockwise from +z seen from above).
Vector2 Heading(float yaw) {
    // Sine goes to x and cosine to z: yaw 0 gives (0, 1) and yaw 90 gives (1, 0).
    const float r = yaw * Mathf::Deg2Rad;
    return {std::sin(r), std::cos(r)};
}

// The circle round the rectangle covers it at any yaw, so callers need no heading: 6 by 8 m gives
// 5 m.
float HalfDiagonal(Vector3 size) { return 0.5f * std::hypot(size.x, size.z); }

float SegmentDistance2(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of no length, as circles are stored, takes t = 0 and measures to its point instead
    // of dividing by zero.
    const float t = len2 > 0 ? Mathf::Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.0f;
    const float dx = ap.x - ab.x * t, dz = ap.y - ab.y * t;
    return dx * dx + dz * dz;
}

// A truck and its tanker at a marker: about 6 m of truck ahead of it and 18 m of tanker behind.
constexpr float kRigAhead = 6, kRigBehind = 18, kRigRadius = 5;
/// Room round the parking courses inside the yard's fence (m).
constexpr float kYardMargin = 12;

}  // namespace

SceneryKeepOut::SceneryKeepOut(const EnvironmentTerrain& terrain, const std::vector<LevelDef>& levels) {
    const EnvironmentDef& d = terrain.def();
    origin_ = {d.origin.x, d.origin.z};
    // Rounded up so a partial last cell counts: 100 m over 32 m cells gives 4 columns. At least
    // one cell must exist for the clamps in Index and Blocked to have a valid range.
    cols_ = std::max(1, int(std::ceil(d.size.x / cell_)));
    rows_ = std::max(1, int(std::ceil(d.size.z / cell_)));
    cells_.resize(size_t(cols_) * rows_);

    for (const RoadDef& road : d.roads)
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            Add({road.points[i], road.points[i + 1], road.width * 0.5f, road.shoulder, Kind::Road});
    // The bank is steep and wet: a few metres beyond the shore as well.
    for (const LakeDef& lake : d.lakes) Add({lake.centre, lake.centre, lake.radius + 4, 0, Kind::Water});
    for (const BridgeBox& b : terrain.bridges()) {
        // Half the deck's length, turned with the bridge and then flattened, so a sloping deck
        // covers its ground length.
        const Vector3 along = b.rotation * Vector3{0, 0, b.size.z * 0.5f};
        const Vector2 c = XZ(b.centre), h = XZ(along);
        Add({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, b.size.x * 0.5f + 1.5f, 0, Kind::Bridge});
    }
    for (const LevelDef& level : levels) AddLevel(level);
    // Widened after the last level, so the margin is added once and not per level. An empty box
    // must be skipped: its corners (1, 1) and (0, 0) would become (-11, -11) and (12, 12), a yard
    // that does not exist.
    if (!yard_.empty()) {
        yard_.min = {yard_.min.x - kYardMargin, yard_.min.y - kYardMargin};
        yard_.max = {yard_.max.x + kYardMargin, yard_.max.y + kYardMargin};
    }
}

void SceneryKeepOut::AddLevel(const LevelDef& l) {
    auto circle = [&](Vector2 c, float r) { Add({c, c, r, 0, Kind::Piece}); };
    // The round ends add the radius to the length: at yaw 0 the capsule reaches 11 m ahead of the
    // marker and 23 m behind.
    auto rig = [&](const LevelPlacement& p) {
        const Vector2 c = XZ(p.position), f = Heading(p.yaw);
        Add({{c.x + f.x * kRigAhead, c.y + f.y * kRigAhead}, {c.x - f.x * kRigBehind, c.y - f.y * kRigBehind},
             kRigRadius, 0, Kind::Piece});
    };
    auto volume = [&](const LevelVolume& v, float margin) { circle(XZ(v.at.position), HalfDiagonal(v.size) + margin); };

    // The route as a player drives it: the coupling first, then the nearer of the next checkpoint and
    // the nearest objective zone left, then the destination or the parking bay.
    std::vector<Vector2> route{XZ(l.playerposition.position)};
    rig(l.playerposition);
    if (l.attach) {
        volume(l.attach->zone, 4);
        rig(l.attach->truckPosition);
        route.push_back(XZ(l.attach->zone.at.position));
        route.push_back(XZ(l.attach->truckPosition.position));
    }
    std::vector<Vector2> zones;
    for (const LevelStationDef& s : l.stations) {
        // The refinery's tanks, pipes and arm stand round the zone.
        volume(s.zone, 22);
        rig(s.position);
        zones.push_back(XZ(s.zone.at.position));
    }
    if (l.passenger) {
        volume(l.passenger->pickup, 8);
        volume(l.passenger->dropoff, 8);
        circle(XZ(l.passenger->passenger.position), 3);
        zones.push_back(XZ(l.passenger->pickup.at.position));
        zones.push_back(XZ(l.passenger->dropoff.at.position));
    }
    size_t next = 0;
    auto dist = [](Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // Checkpoints keep their order while zones are slotted in by distance from the last route
    // point. With a checkpoint at 100 m and zones at 60 and 150 m on one line, the route runs 60,
    // 100, 150. Each pass uses up one point, so the loop ends.
    while (next < l.checkpoints.size() || !zones.empty()) {
        // A copy, since the push_back below may move the route's storage.
        const Vector2 at = route.back();
        auto nearest = std::min_element(zones.begin(), zones.end(),
                                        [&](Vector2 a, Vector2 b) { return dist(a, at) < dist(b, at); });
        // With no zones left nearest is end() and must not be read; a tie goes to the zone.
        if (nearest != zones.end() &&
            (next >= l.checkpoints.size() || dist(*nearest, at) <= dist(XZ(l.checkpoints[next].position), at))) {
            route.push_back(*nearest);
            zones.erase(nearest);
        } else {
            route.push_back(XZ(l.checkpoints[next++].position));
        }
    }
    // A checkpoint is a gate 16 m across the road.
    for (const LevelPlacement& c : l.checkpoints) circle(XZ(c.position), 12);
    if (l.finish) {
        // The depot's buildings round the destination zone.
        volume(*l.finish, 20);
        route.push_back(XZ(l.finish->at.position));
    }
    if (l.scan) {
        volume(l.scan->zone, 4);
        rig(l.scan->playerPosition);
        for (size_t i = 0; i < l.scan->path.size(); ++i) {
            const Vector2 p = XZ(l.scan->path[i].position);
            // The last point is paired with itself, so a path of one point still gets a circle.
            const Vector2 q = i + 1 < l.scan->path.size() ? XZ(l.scan->path[i + 1].position) : p;
            Add({p, q, 2, 0, Kind::Piece});
        }
        circle(XZ(l.scan->gate.position), l.scan->gateWidth * 0.5f + 4);
        route.push_back(XZ(l.scan->zone.at.position));
        route.push_back(XZ(l.scan->gate.position));
    }
    if (l.parkingSpot) {
        const LevelParkingSpotDef& s = *l.parkingSpot;
        const Vector2 c = XZ(s.at.position), f = Heading(s.at.yaw);
        // A bay 20 m long and 4 m wide gives h = 14 and a radius of 6, so the round ends reach 20
        // m from its centre.
        const float h = s.length * 0.5f + 4;
        Add({{c.x - f.x * h, c.y - f.y * h}, {c.x + f.x * h, c.y + f.y * h}, s.width * 0.5f + 4, 0, Kind::Piece});
        route.push_back(c);
    }
    if (l.parkingSpot) {
        // Everything a course has lies in the yard.
        auto grow = [&](Vector3 p) {
            // The first point sets both corners, replacing the empty box's placeholder values. A
            // box of one point already counts as not empty. The box carries over from level to
            // level, so it ends up round all the courses.
            if (yard_.empty()) {
                yard_.min = yard_.max = XZ(p);
                return;
            }
            yard_.min = {std::min(yard_.min.x, p.x), std::min(yard_.min.y, p.z)};
            yard_.max = {std::max(yard_.max.x, p.x), std::max(yard_.max.y, p.z)};
        };
        grow(l.playerposition.position);
        grow(l.parkingSpot->at.position);
        for (const LevelHurdleDef& hurdle : l.hurdles) grow(hurdle.at.position);
        if (l.scan) {
            grow(l.scan->zone.at.position);
            grow(l.scan->gate.position);
            for (const LevelPlacement& p : l.scan->path) grow(p.position);
        }
    }
    for (const LevelHurdleDef& hurdle : l.hurdles) {
        const Vector3 size = FootprintOf(hurdle.kind).size;
        circle(XZ(hurdle.at.position), HalfDiagonal(size) + 2);
    }
    for (const LevelPlacement& c : l.coins) circle(XZ(c.position), 3);
    for (const LevelPlacement& r : l.rings) circle(XZ(r.position), 7);
    for (const LevelVolume& v : l.water) volume(v, 0);
    for (size_t i = 0; i + 1 < route.size(); ++i) Add({route[i], route[i + 1], kRouteClearance, 0, Kind::Route});
}

void SceneryKeepOut::Add(const Shape& s) {
    // Stored first, because Index reads the shape back by its number. Cells hold numbers, not
    // pointers, which stay good when the vector grows.
    shapes_.push_back(s);
    Index(shapes_.size() - 1);
}

void SceneryKeepOut::Index(size_t i) {
    const Shape& s = shapes_[i];
    // The shoulder is included, so a query that respects it finds the road in cells the running
    // surface does not reach.
    const float reach = s.radius + s.shoulder;
    auto col = [&](float x) { return std::clamp(int(std::floor((x - origin_.x) / cell_)), 0, cols_ - 1); };
    auto row = [&](float z) { return std::clamp(int(std::floor((z - origin_.y) / cell_)), 0, rows_ - 1); };
    const int c0 = col(std::min(s.a.x, s.b.x) - reach), c1 = col(std::max(s.a.x, s.b.x) + reach);
    const int r0 = row(std::min(s.a.y, s.b.y) - reach), r1 = row(std::max(s.a.y, s.b.y) + reach);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            // Only the cells the capsule (with its shoulder) reaches: a long diagonal road touches few of its box.
            const Vector2 centre{origin_.x + (c + 0.5f) * cell_, origin_.y + (r + 0.5f) * cell_};
            // Half a cell's diagonal, rounded up, so no cell the shape touches is missed: a reach
            // of 6 m gives about 28.6 m. An extra cell listed costs only a wasted test.
            const float near = reach + cell_ * 0.7072f;
            if (SegmentDistance2(centre, s.a, s.b) > near * near) continue;
            cells_[size_t(r) * cols_ + c].push_back(uint32_t(i));
        }
}

bool SceneryKeepOut::Blocked(Vector2 p, float radius, bool withShoulder) const {
    auto col = [&](float x) { return std::clamp(int(std::floor((x - origin_.x) / cell_)), 0, cols_ - 1); };
    auto row = [&](float z) { return std::clamp(int(std::floor((z - origin_.y) / cell_)), 0, rows_ - 1); };
    // Shapes are filed by their own reach, so only the disc's radius widens the search.
    const int c0 = col(p.x - radius), c1 = col(p.x + radius), r0 = row(p.y - radius), r1 = row(p.y + radius);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (uint32_t i : cells_[size_t(r) * cols_ + c]) {
                const Shape& s = shapes_[i];
                const float reach = s.radius + (withShoulder ? s.shoulder : 0) + radius;
                // Just touching does not block. With a 4 m half width and a 2 m shoulder, a 0.3 m
                // prop is blocked within 4.3 m of the centre line, or 6.3 m with the shoulder.
                if (SegmentDistance2(p, s.a, s.b) < reach * reach) return true;
            }
    return false;
}

uint64_t SceneryKeepOut::Digest() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const Shape& s : shapes_) {
        // Fields are copied out and the kind mixed separately, so padding bytes in Shape never
        // enter the digest. Order counts: the same shapes added in another order generally give
        // another value.
        const float f[6] = {s.a.x, s.a.y, s.b.x, s.b.y, s.radius, s.shoulder};
        mix(f, sizeof f);
        mix(&s.kind, sizeof s.kind);
    }
    return h;
}
