#include "scenes/content/ParkingCourseCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/math/Mathf.h"
#include "scenes/content/LevelDef.h"

namespace {

/// Room the search keeps round the course's pieces, so a way round a wall's end is found (m).
constexpr float kGridMargin = 12;


std::string Metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
    return text;
}

struct Frame {
    float cx, cz, rightX, rightZ, fwdX, fwdZ;
};

Frame FrameOf(const LevelPlacement& at) {
    const float rad = at.yaw * Mathf::Deg2Rad;
    // Clockwise from +z seen from above: forward is (sin, cos), right is (cos, -sin).
    return {at.position.x, at.position.z, std::cos(rad), -std::sin(rad), std::sin(rad), std::cos(rad)};
}

/// A placed ground rectangle: its frame and half sizes.
struct Rect {
    Frame f;
    float hx, hz;
};

Rect RectOf(const LevelPlacement& at, float sizeX, float sizeZ) { return {FrameOf(at), sizeX * 0.5f, sizeZ * 0.5f}; }

/// Distance from (x, z) to the rectangle (0 inside).
float DistanceTo(const Rect& r, float x, float z) {
    const float dx = x - r.f.cx, dz = z - r.f.cz;
    const float u = std::abs(dx * r.f.rightX + dz * r.f.rightZ) - r.hx;
    const float v = std::abs(dx * r.f.fwdX + dz * r.f.fwdZ) - r.hz;
    const float ou = std::max(u, 0.0f), ov = std::max(v, 0.0f);
    return std::sqrt(ou * ou + ov * ov);
}

/// Half extents of the rectangle's bounding box on x and z.
void Extent(const Rect& r, float& ex, float& ez) {
    ex = std::abs(r.f.rightX) * r.hx + std::abs(r.f.fwdX) * r.hz;
    ez = std::abs(r.f.rightZ) * r.hx + std::abs(r.f.fwdZ) * r.hz;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Separating axes: the two frames' axes.
    const float axes[4][2] = {
        {a.f.rightX, a.f.rightZ}, {a.f.fwdX, a.f.fwdZ}, {b.f.rightX, b.f.rightZ}, {b.f.fwdX, b.f.fwdZ}};
    const float dx = b.f.cx - a.f.cx, dz = b.f.cz - a.f.cz;
    for (const auto& ax : axes) {
        const float ra = a.hx * std::abs(a.f.rightX * ax[0] + a.f.rightZ * ax[1]) +
                         a.hz * std::abs(a.f.fwdX * ax[0] + a.f.fwdZ * ax[1]);
        const float rb = b.hx * std::abs(b.f.rightX * ax[0] + b.f.rightZ * ax[1]) +
                         b.hz * std::abs(b.f.fwdX * ax[0] + b.f.fwdZ * ax[1]);
        // A hair of tolerance, so pieces set edge to edge do not count.
        if (std::abs(dx * ax[0] + dz * ax[1]) >= ra + rb - 1e-3f) return false;
    }
    return true;
}

Rect HurdleRect(const LevelHurdleDef& h) {
    const HurdleFootprint& f = FootprintOf(h.kind);
    return RectOf(h.at, f.size.x, f.size.z);
}

/// The closed gate's leaf across its opening.
Rect GateRect(const LevelScanDef& scan) { return RectOf(scan.gate, scan.gateWidth, LevelScanDef::kGateThickness); }

bool InVolume(const LevelVolume& v, const Vector3& p) {
    return DistanceTo(RectOf(v.at, v.size.x, v.size.z), p.x, p.z) <= 0;
}

/// The ground around the course in cells: blocked where the vehicle's centre would bring it
/// within half its clear width of a hurdle (or the closed gate) or off the yard.
class Grid {
public:
    Grid(float minX, float minZ, float maxX, float maxZ)
        : minX_(minX), minZ_(minZ), w_(std::max(1, static_cast<int>(std::ceil((maxX - minX) / kCourseCell)))),
          h_(std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / kCourseCell)))),
          blocked_(static_cast<size_t>(w_) * h_, 0) {}

    /// Blocks every cell whose centre lies within `radius` of `r`.
    void Block(const Rect& r, float radius) {
        labelled_ = false;
        float ex, ez;
        Extent(r, ex, ez);
        int x0, z0, x1, z1;
        CellOf(r.f.cx - ex - radius, r.f.cz - ez - radius, x0, z0);
        CellOf(r.f.cx + ex + radius, r.f.cz + ez + radius, x1, z1);
        for (int z = std::max(z0, 0); z <= std::min(z1, h_ - 1); ++z)
            for (int x = std::max(x0, 0); x <= std::min(x1, w_ - 1); ++x)
                if (DistanceTo(r, CentreX(x), CentreZ(z)) < radius) blocked_[Cell(x, z)] = 1;
    }

    /// True when `to` can be reached from `from` through free cells (both must be free).
    bool Connected(const Vector3& from, const Vector3& to) {
        int fx, fz, tx, tz;
        if (!CellOf(from.x, from.z, fx, fz) || !CellOf(to.x, to.z, tx, tz)) return false;
        if (blocked_[Cell(fx, fz)] || blocked_[Cell(tx, tz)]) return false;
        if (!labelled_) Label();
        return Root(RunAt(fx, fz)) == Root(RunAt(tx, tz));
    }

    /// Blocks the cells within `radius` of the grid's edges.
    void BlockBorder(float radius) {
        labelled_ = false;
        const int band = static_cast<int>(std::ceil(radius / kCourseCell - 0.5f));
        for (int z = 0; z < h_; ++z)
            for (int x = 0; x < w_; ++x)
                if (x < band || z < band || x >= w_ - band || z >= h_ - band) blocked_[Cell(x, z)] = 1;
    }

    bool Free(const Vector3& p) const {
        int x, z;
        return CellOf(p.x, p.z, x, z) && !blocked_[Cell(x, z)];
    }

private:
    struct Run {
        int x0, x1;  // free cells x0 .. x1 - 1 of one row
    };

    /// Joins the free cells into pieces of open ground (4 neighbours) in one pass, so each question
    /// after it is two lookups: runs of free cells along each row, joined to the runs they touch in
    /// the row before.
    void Label() {
        runs_.clear();
        parent_.clear();
        rowStart_.assign(static_cast<size_t>(h_) + 1, 0);
        for (int z = 0; z < h_; ++z) {
            rowStart_[static_cast<size_t>(z)] = static_cast<int>(runs_.size());
            for (int x = 0; x < w_;) {
                if (blocked_[Cell(x, z)]) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < w_ && !blocked_[Cell(x, z)]) ++x;
                parent_.push_back(static_cast<int>(runs_.size()));
                runs_.push_back({x0, x});
            }
            if (z == 0) continue;
            int below = rowStart_[static_cast<size_t>(z) - 1];
            const int belowEnd = rowStart_[static_cast<size_t>(z)];
            for (int r = belowEnd; r < static_cast<int>(runs_.size()); ++r) {
                while (below < belowEnd && runs_[static_cast<size_t>(below)].x1 <= runs_[static_cast<size_t>(r)].x0)
                    ++below;
                for (int b = below; b < belowEnd && runs_[static_cast<size_t>(b)].x0 < runs_[static_cast<size_t>(r)].x1;
                     ++b)
                    parent_[static_cast<size_t>(Root(r))] = Root(b);
            }
        }
        rowStart_[static_cast<size_t>(h_)] = static_cast<int>(runs_.size());
        labelled_ = true;
    }
    /// The run holding the free cell (x, z).
    int RunAt(int x, int z) const {
        const auto first = runs_.begin() + rowStart_[static_cast<size_t>(z)];
        const auto last = runs_.begin() + rowStart_[static_cast<size_t>(z) + 1];
        const auto it = std::upper_bound(first, last, x, [](int v, const Run& r) { return v < r.x0; });
        return static_cast<int>(it - runs_.begin()) - 1;
    }
    int Root(int r) {
        while (parent_[static_cast<size_t>(r)] != r) {
            parent_[static_cast<size_t>(r)] = parent_[static_cast<size_t>(parent_[static_cast<size_t>(r)])];
            r = parent_[static_cast<size_t>(r)];
        }
        return r;
    }

    bool CellOf(float x, float z, int& cx, int& cz) const {
        cx = static_cast<int>(std::floor((x - minX_) / kCourseCell));
        cz = static_cast<int>(std::floor((z - minZ_) / kCourseCell));
        return cx >= 0 && cz >= 0 && cx < w_ && cz < h_;
    }
    int Cell(int x, int z) const { return z * w_ + x; }
    float CentreX(int x) const { return minX_ + (static_cast<float>(x) + 0.5f) * kCourseCell; }
    float CentreZ(int z) const { return minZ_ + (static_cast<float>(z) + 0.5f) * kCourseCell; }

    float minX_, minZ_;
    int w_, h_;
    std::vector<uint8_t> blocked_;
    bool labelled_ = false;
    std::vector<Run> runs_;
    std::vector<int> parent_, rowStart_;
};

/// The ground the vehicle (and its trailer) covers standing at its start marker.
Rect StartRect(const LevelDef& level) {
    const float back = level.properties.isTrailor ? kCourseTrailerBack : kCourseTruckBack;
    LevelPlacement centre = level.playerposition;
    const Frame f = FrameOf(centre);
    const float mid = (kCourseTruckFront + back) * 0.5f;
    centre.position.x += f.fwdX * mid;
    centre.position.z += f.fwdZ * mid;
    return RectOf(centre, kCourseVehicleWidth, kCourseTruckFront - back);
}

bool OnYard(const Rect& r, const CourseYard& yard) {
    float ex, ez;
    Extent(r, ex, ez);
    return r.f.cx - ex >= yard.minX && r.f.cx + ex <= yard.maxX && r.f.cz - ez >= yard.minZ &&
           r.f.cz + ez <= yard.maxZ;
}

}  // namespace

float CourseClearWidth(bool tankerCoupled) {
    return (tankerCoupled ? kCourseTankerWidth : kCourseVehicleWidth) + 2 * kCourseSideMargin;
}

std::vector<CourseProblem> CheckParkingCourse(const LevelDef& level, const CourseYard& yard) {
    std::vector<CourseProblem> problems;
    if (!level.parkingSpot) return problems;
    const LevelParkingSpotDef& spot = *level.parkingSpot;
    const Rect bay = RectOf(spot.at, spot.width, spot.length);
    const Rect start = StartRect(level);
    const char* vehicle = level.properties.isTrailor ? "the truck and its trailer" : "the truck";

    if (!OnYard(bay, yard)) problems.push_back({"$.parkingSpot", "the bay lies off the yard"});
    if (!OnYard(start, yard))
        problems.push_back({"$.playerposition", std::string(vehicle) + " would start off the yard"});

    for (size_t i = 0; i < level.hurdles.size(); ++i) {
        const Rect r = HurdleRect(level.hurdles[i]);
        const std::string path = ElementPath("$.hurdles", i);
        if (Overlap(r, bay)) problems.push_back({path, "overlaps the parking bay"});
        if (Overlap(r, start)) problems.push_back({path, "stands where " + std::string(vehicle) + " starts"});
        if (!OnYard(r, yard)) problems.push_back({path, "lies off the yard"});
        if (level.scan) {
            const LevelScanDef& s = *level.scan;
            if (Overlap(r, RectOf(s.zone.at, s.zone.size.x, s.zone.size.z)))
                problems.push_back({path, "overlaps the scan zone"});
            if (Overlap(r, GateRect(s))) problems.push_back({path, "stands in the gate's opening"});
        }
    }

    if (level.scan) {
        const LevelScanDef& s = *level.scan;
        if (!InVolume(s.zone, s.playerPosition.position))
            problems.push_back({"$.scan.playerPosition", "outside the scan zone: the truck would be held elsewhere"});
        if (s.pauses.size() != s.path.size())
            problems.push_back({"$.scan.guard.pauses", std::to_string(s.pauses.size()) + " pauses for " +
                                                           std::to_string(s.path.size()) + " waypoints"});
        // A pause of 0 walks on; a very long one would keep the truck held past any level's clock.
        constexpr int kLongestPause = 30;
        for (size_t i = 0; i < s.pauses.size(); ++i) {
            const std::string path = ElementPath("$.scan.guard.pauses", i);
            if (s.pauses[i] < 0) problems.push_back({path, "below 0"});
            if (s.pauses[i] > kLongestPause)
                problems.push_back(
                    {path, "above " + std::to_string(kLongestPause) + " s: the truck would be held too long"});
        }
        if (s.path.empty()) problems.push_back({"$.scan.guard.path", "the guard needs at least one waypoint"});
        // He walks round the held truck: no waypoint inside it or inside a hurdle.
        LevelPlacement held = s.playerPosition;
        const Frame hf = FrameOf(held);
        const float mid = (kCourseTruckFront + kCourseTruckBack) * 0.5f;
        held.position.x += hf.fwdX * mid;
        held.position.z += hf.fwdZ * mid;
        const Rect truck = RectOf(held, kCourseVehicleWidth, kCourseTruckFront - kCourseTruckBack);
        for (size_t i = 0; i < s.path.size(); ++i) {
            const Vector3& p = s.path[i].position;
            const std::string path = ElementPath("$.scan.guard.path", i);
            if (DistanceTo(truck, p.x, p.z) <= 0) problems.push_back({path, "inside the held truck"});
            for (size_t h = 0; h < level.hurdles.size(); ++h)
                if (DistanceTo(HurdleRect(level.hurdles[h]), p.x, p.z) <= 0)
                    problems.push_back({path, "inside " + ElementPath("$.hurdles", h)});
        }
        if (Overlap(GateRect(s), bay)) problems.push_back({"$.scan.gate", "overlaps the parking bay"});
    }
    // The search below only means something on a sound layout.
    if (!problems.empty()) return problems;

    // The grid covers the course's pieces with room round them, clipped to the yard.
    float minX = std::min(bay.f.cx, start.f.cx), maxX = std::max(bay.f.cx, start.f.cx);
    float minZ = std::min(bay.f.cz, start.f.cz), maxZ = std::max(bay.f.cz, start.f.cz);
    auto include = [&](const Vector3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    };
    for (const LevelHurdleDef& h : level.hurdles) include(h.at.position);
    if (level.scan) {
        include(level.scan->zone.at.position);
        include(level.scan->gate.position);
    }
    // Without a yard to clip to, a course strewn over kilometres would make a grid too large to hold.
    constexpr float kLargestCourse = 1000;
    if (std::min(maxX + kGridMargin, yard.maxX) - std::max(minX - kGridMargin, yard.minX) > kLargestCourse ||
        std::min(maxZ + kGridMargin, yard.maxZ) - std::max(minZ - kGridMargin, yard.minZ) > kLargestCourse) {
        problems.push_back({"$", "the course spans more than " + Metres(kLargestCourse) + ": too large to check"});
        return problems;
    }
    Grid grid(std::max(minX - kGridMargin, yard.minX), std::max(minZ - kGridMargin, yard.minZ),
              std::min(maxX + kGridMargin, yard.maxX), std::min(maxZ + kGridMargin, yard.maxZ));

    const float clear = CourseClearWidth(level.properties.isTrailor);
    const float radius = clear * 0.5f;
    for (const LevelHurdleDef& h : level.hurdles) grid.Block(HurdleRect(h), radius);
    // The grid's edges are the yard's where it is clipped to the yard, open ground well clear of the
    // course elsewhere: either way the vehicle keeps half its clear width off them.
    grid.BlockBorder(radius);

    const Vector3 from = level.playerposition.position;
    const Vector3 to = spot.at.position;
    const std::string width = Metres(clear) + " of width";
    if (!grid.Free(from)) {
        problems.push_back({"$.playerposition", "too close to the hurdles: no room for " + width});
        return problems;
    }
    if (!grid.Free(to)) {
        problems.push_back({"$.parkingSpot", "too tight between the hurdles for " + width});
        return problems;
    }
    if (!level.scan) {
        if (!grid.Connected(from, to))
            problems.push_back({"$.parkingSpot", "cannot be reached from the start with " + width});
        return problems;
    }

    // With a scan: the zone first while the gate is shut, and the bay only through the opened gate.
    const LevelScanDef& s = *level.scan;
    Grid shut = grid;
    shut.Block(GateRect(s), radius);
    const Vector3 zone = s.zone.at.position;
    if (!shut.Free(zone) || !shut.Connected(from, zone))
        problems.push_back({"$.scan.zone", "cannot be reached from the start with " + width});
    else if (shut.Connected(from, to))
        problems.push_back({"$.scan.gate", "the bay can be reached round the shut gate: the scan would be skipped"});
    if (!grid.Free(s.playerPosition.position) || !grid.Connected(s.playerPosition.position, to))
        problems.push_back({"$.parkingSpot", "cannot be reached from the scan through the open gate with " + width});
    return problems;
}
