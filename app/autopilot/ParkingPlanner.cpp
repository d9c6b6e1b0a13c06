#include "app/autopilot/ParkingPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <unordered_map>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;


/// Clearance grid: exact distance to the nearest hurdle at each cell centre, capped.
constexpr float kCell = 0.1f;
constexpr float kCap = 2.6f;
/// A query between cell centres is at most this much nearer to a hurdle than its cell's value.
constexpr float kCellSlack = kCell * 0.7072f;

/// Search lattice: cells, heading bins, hitch-angle bins.
constexpr float kLattice = 0.5f;
constexpr int kHeadings = 72;
constexpr float kHitchBin = 0.2f;
/// One motion of the search (m) and the spacing of its collision checks along it (m).
constexpr float kStep = 1.6f;
constexpr float kCheckStep = 0.3f;
/// Beyond the course's hurdles, start and goal, the search looks this far (m).
constexpr float kRegionMargin = 25;
constexpr size_t kBudget = 60000;
/// Heuristic weight (a little greedy: plans come fast and are still short).
constexpr float kGreed = 3.0f;

/// Costs, in metres of forward driving.
constexpr float kReverseFactor = 1.6f, kTrailerReverseFactor = 4.0f;
constexpr float kCusp = 5.0f, kTrailerCusp = 14.0f;
constexpr float kSteerCost = 0.08f, kSteerChangeCost = 0.3f;
/// Less clearance than this (m) costs extra, to keep to the middle of a gap.
constexpr float kComfort = 1.0f;
constexpr float kTightCost = 1.2f;
/// The same for the heuristic's grid, per metre short of the vehicle's half width and the comfort.
constexpr float kGridTight = 1.0f;

/// Goal: the pose that may drive straight in (heading and across the bay's axis).
constexpr float kGoalHeading = 5 * kPi / 180;
constexpr float kGoalAcross = 0.35f;
constexpr float kGoalRunIn = 16;
/// The straight run into the bay is tried from this close (m).
constexpr float kShotReach = 20, kShotTurn = 100 * kPi / 180;

struct Circle {
    float along, radius;
};

/// Circles whose union covers a box of `length` from `back`, `width` across.
void CoverBox(float back, float front, float width, std::vector<Circle>& out) {
    const float length = front - back;
    const int n = std::max(1, static_cast<int>(std::ceil(length / 0.6f)));
    const float seg = length / static_cast<float>(n);
    const float r = std::hypot(width * 0.5f, seg * 0.5f);
    for (int i = 0; i < n; ++i) out.push_back({back + seg * (static_cast<float>(i) + 0.5f), r});
}

float Mod2Pi(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

/// A shortest forward path of arcs of radius `r` and a straight: three pieces, each a turn
/// (+1: heading growing, -1: falling) or straight (0), with their lengths (m).
struct Curve {
    int turn[3] = {0, 0, 0};
    float length[3] = {0, 0, 0};
    float total() const { return length[0] + length[1] + length[2]; }
};

/// The six three-piece words between two poses, shortest first (those that exist).
int Words(PlannerPose a, PlannerPose b, float r, Curve (&out)[6]) {
    // In the frame whose first axis is +z and second +x, the heading is the usual angle from
    // the first axis: the textbook formulas apply as they are.
    const float dx = b.z - a.z, dy = b.x - a.x;
    const float d = std::hypot(dx, dy) / r;
    const float theta = d > 1e-6f ? Mod2Pi(std::atan2(dy, dx)) : 0;
    const float al = Mod2Pi(a.heading - theta), be = Mod2Pi(b.heading - theta);
    const float sa = std::sin(al), sb = std::sin(be), ca = std::cos(al), cb = std::cos(be), cab = std::cos(al - be);
    int n = 0;
    auto add = [&](int t0, int t1, int t2, float l0, float l1, float l2) {
        out[n].turn[0] = t0, out[n].turn[1] = t1, out[n].turn[2] = t2;
        out[n].length[0] = l0 * r, out[n].length[1] = l1 * r, out[n].length[2] = l2 * r;
        ++n;
    };
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb); p2 >= 0) {  // LSL
        const float t1 = std::atan2(cb - ca, d + sa - sb);
        add(1, 0, 1, Mod2Pi(t1 - al), std::sqrt(p2), Mod2Pi(be - t1));
    }
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa); p2 >= 0) {  // RSR
        const float t1 = std::atan2(ca - cb, d - sa + sb);
        add(-1, 0, -1, Mod2Pi(al - t1), std::sqrt(p2), Mod2Pi(t1 - be));
    }
    if (float p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb); p2 >= 0) {  // LSR
        const float p = std::sqrt(p2);
        const float t0 = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
        add(1, 0, -1, Mod2Pi(t0 - al), p, Mod2Pi(t0 - be));
    }
    if (float p2 = -2 + d * d + 2 * cab - 2 * d * (sa + sb); p2 >= 0) {  // RSL
        const float p = std::sqrt(p2);
        const float t0 = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
        add(-1, 0, 1, Mod2Pi(al - t0), p, Mod2Pi(be - t0));
    }
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sa - sb)) / 8; std::fabs(c) <= 1) {  // RLR
        const float phi = std::atan2(ca - cb, d - sa + sb);
        const float p = Mod2Pi(kTwoPi - std::acos(c));
        const float t = Mod2Pi(al - phi + Mod2Pi(p / 2));
        add(-1, 1, -1, t, p, Mod2Pi(al - be - t + p));
    }
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sb - sa)) / 8; std::fabs(c) <= 1) {  // LRL
        const float phi = std::atan2(ca - cb, d + sa - sb);
        const float p = Mod2Pi(kTwoPi - std::acos(c));
        const float t = Mod2Pi(-al - phi + p / 2);
        add(1, -1, 1, t, p, Mod2Pi(be - al - t + p));
    }
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && out[j].total() < out[j - 1].total(); --j) std::swap(out[j], out[j - 1]);
    return n;
}

}  // namespace

float WrapAngle(float a) {
    a = std::fmod(a + kPi, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a - kPi;
}

float PlannerVehicle::maxCurvature() const { return std::tan(maxSteer) / std::max(wheelbase, 0.5f); }

float FollowTrailer(const PlannerVehicle& v, PlannerPose before, PlannerPose after, float hitchAngle) {
    const float psi = before.heading - hitchAngle;
    const float hx0 = before.x + std::sin(before.heading) * v.hitch, hz0 = before.z + std::cos(before.heading) * v.hitch;
    // The trailer's axle, dragged (or pushed) by the king pin along the line joining them.
    const float ax = hx0 - std::sin(psi) * v.trailerLength, az = hz0 - std::cos(psi) * v.trailerLength;
    const float hx = after.x + std::sin(after.heading) * v.hitch, hz = after.z + std::cos(after.heading) * v.hitch;
    const float newPsi = std::atan2(hx - ax, hz - az);
    return WrapAngle(after.heading - newPsi);
}

struct ParkingPlanner::Field {
    float minX = 0, minZ = 0;
    int nx = 0, nz = 0;
    std::vector<float> d;
    PlannerCourse course;
    std::vector<Circle> truck, trailer;

    float At(float x, float z) const {
        float edge = std::min(std::min(x - course.minX, course.maxX - x), std::min(z - course.minZ, course.maxZ - z));
        const int ix = static_cast<int>(std::floor((x - minX) / kCell)), iz = static_cast<int>(std::floor((z - minZ) / kCell));
        if (ix < 0 || iz < 0 || ix >= nx || iz >= nz) return std::min(edge, kCap);
        return std::min(edge, d[static_cast<size_t>(iz) * static_cast<size_t>(nx) + static_cast<size_t>(ix)] - kCellSlack);
    }
};

ParkingPlanner::ParkingPlanner(const PlannerCourse& course, const PlannerVehicle& vehicle, float margin)
    : course_(course), vehicle_(vehicle), margin_(margin), field_(new Field) {
    Field& f = *field_;
    f.course = course;
    CoverBox(vehicle.back, vehicle.front, vehicle.width, f.truck);
    if (vehicle.trailer) CoverBox(vehicle.trailerBack, vehicle.trailerFront, vehicle.trailerWidth, f.trailer);
    if (course.obstacles.empty()) return;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    auto reach = [](const PlannerObstacle& o) { return o.round ? o.halfX : std::hypot(o.halfX, o.halfZ); };
    for (const PlannerObstacle& o : course.obstacles) {
        const float r = reach(o);
        lo[0] = std::min(lo[0], o.centre.x - r), lo[1] = std::min(lo[1], o.centre.z - r);
        hi[0] = std::max(hi[0], o.centre.x + r), hi[1] = std::max(hi[1], o.centre.z + r);
    }
    f.minX = lo[0] - kCap, f.minZ = lo[1] - kCap;
    f.nx = static_cast<int>(std::ceil((hi[0] + kCap - f.minX) / kCell)) + 1;
    f.nz = static_cast<int>(std::ceil((hi[1] + kCap - f.minZ) / kCell)) + 1;
    f.d.assign(static_cast<size_t>(f.nx) * static_cast<size_t>(f.nz), kCap);
    // Each hurdle writes its exact distance into the cells it can be nearest to within the cap.
    for (const PlannerObstacle& o : course.obstacles) {
        const float r = reach(o) + kCap;
        const int x0 = std::max(0, static_cast<int>((o.centre.x - r - f.minX) / kCell));
        const int x1 = std::min(f.nx - 1, static_cast<int>((o.centre.x + r - f.minX) / kCell));
        const int z0 = std::max(0, static_cast<int>((o.centre.z - r - f.minZ) / kCell));
        const int z1 = std::min(f.nz - 1, static_cast<int>((o.centre.z + r - f.minZ) / kCell));
        const float s = std::sin(o.heading), c = std::cos(o.heading);
        for (int iz = z0; iz <= z1; ++iz) {
            float* row = &f.d[static_cast<size_t>(iz) * static_cast<size_t>(f.nx)];
            const float dz = f.minZ + (static_cast<float>(iz) + 0.5f) * kCell - o.centre.z;
            for (int ix = x0; ix <= x1; ++ix) {
                const float dx = f.minX + (static_cast<float>(ix) + 0.5f) * kCell - o.centre.x;
                float d;
                if (o.round) {
                    d = std::sqrt(dx * dx + dz * dz) - o.halfX;
                } else {
                    // In the hurdle's frame: across (right) and along its heading.
                    const float qx = std::fabs(dx * c - dz * s) - o.halfX, qz = std::fabs(dx * s + dz * c) - o.halfZ;
                    const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
                    d = std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f);
                }
                row[ix] = std::min(row[ix], d);
            }
        }
    }
}

ParkingPlanner::~ParkingPlanner() { delete field_; }

float ParkingPlanner::Clearance(PlannerPose p, float hitchAngle) const {
    const Field& f = *field_;
    const float s = std::sin(p.heading), c = std::cos(p.heading);
    float best = kCap;
    for (const Circle& k : f.truck) best = std::min(best, f.At(p.x + s * k.along, p.z + c * k.along) - k.radius);
    if (vehicle_.trailer) {
        const float psi = p.heading - hitchAngle;
        const float ts = std::sin(psi), tc = std::cos(psi);
        const float ax = p.x + s * vehicle_.hitch - ts * vehicle_.trailerLength;
        const float az = p.z + c * vehicle_.hitch - tc * vehicle_.trailerLength;
        for (const Circle& k : f.trailer) best = std::min(best, f.At(ax + ts * k.along, az + tc * k.along) - k.radius);
    }
    return best;
}

PlannerPose ParkingPlanner::FinalPose(const PlannerGoal& goal, bool noseIn) const {
    const float s = std::sin(goal.heading), c = std::cos(goal.heading);
    // Nose in: the front on the strip. Backed in: the tail on the strip, facing out.
    const float along = noseIn ? goal.stripOffset - vehicle_.front : goal.stripOffset + vehicle_.back;
    return {goal.centre.x + s * along, goal.centre.z + c * along, noseIn ? goal.heading : WrapAngle(goal.heading + kPi)};
}

struct ParkingPlanner::Search {
    struct Node {
        PlannerPose pose;
        float hitch = 0;
        float g = 0;
        int parent = -1;
        int8_t dir = 1;
        float steer = 0;
    };

    const ParkingPlanner& planner;
    const PlannerGoal& goal;
    const PlannerVehicle& v;
    std::vector<Node> nodes;
    // Heuristic grid (cells of kLattice over the search region): driving distance to the goal.
    float rminX = 0, rminZ = 0;
    int rnx = 0, rnz = 0;
    std::vector<float> toGoal;
    PlannerPose finals[2];
    bool finalOk[2] = {false, false};
    /// Where the straight run-in to each final pose starts, and its length.
    PlannerPose pres[2];
    float runIns[2] = {0, 0};
    float radius = 10;

    Search(const ParkingPlanner& p, const PlannerGoal& g) : planner(p), goal(g), v(p.vehicle_) {}

    int Cell(float x, float z) const {
        const int ix = static_cast<int>(std::floor((x - rminX) / kLattice));
        const int iz = static_cast<int>(std::floor((z - rminZ) / kLattice));
        if (ix < 0 || iz < 0 || ix >= rnx || iz >= rnz) return -1;
        return iz * rnx + ix;
    }

    bool InRegion(float x, float z) const { return Cell(x, z) >= 0; }

    float H(const PlannerPose& p) const {
        const int cell = Cell(p.x, p.z);
        float h = cell >= 0 ? toGoal[static_cast<size_t>(cell)] : std::numeric_limits<float>::infinity();
        if (goal.kind == PlannerGoal::Kind::Zone) {
            // The reference point may stop anywhere round the zone's centre within the truck's reach.
            const float reach = (v.front + v.back) * 0.5f + 0.5f * std::max(goal.width, goal.length);
            const float e = std::max(0.0f, std::hypot(p.x - goal.centre.x, p.z - goal.centre.z) - reach);
            return std::isfinite(h) ? std::max(h, e) : e * 1.5f + 20;
        }
        float euclid = 1e30f;
        for (int i = 0; i < 2; ++i)
            if (finalOk[i]) euclid = std::min(euclid, std::hypot(p.x - finals[i].x, p.z - finals[i].z));
        if (!std::isfinite(h)) h = euclid * 1.5f + 20;
        h = std::max(h, euclid);
        // Lining up for the bay at the turning lock: the shortest such curve on open ground.
        float curve = 1e30f;
        for (int i = 0; i < 2; ++i) {
            if (!finalOk[i]) continue;
            PlannerPose a = p, b = pres[i];
            if (i == 1) a.heading = WrapAngle(a.heading + kPi), b.heading = WrapAngle(b.heading + kPi);
            Curve words[6];
            if (Words(a, b, radius, words) > 0) curve = std::min(curve, words[0].total() + runIns[i]);
        }
        return curve < 1e29f ? std::max(h, curve * 0.9f) : h;
    }

    void BuildHeuristic(const PlannerPose& start) {
        float lo[2] = {start.x, start.z}, hi[2] = {start.x, start.z};
        auto grow = [&](float x, float z) {
            lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], z), hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], z);
        };
        grow(goal.centre.x, goal.centre.z);
        for (const PlannerObstacle& o : planner.course_.obstacles) grow(o.centre.x, o.centre.z);
        const PlannerCourse& c = planner.course_;
        rminX = std::max(c.minX, lo[0] - kRegionMargin), rminZ = std::max(c.minZ, lo[1] - kRegionMargin);
        const float rmaxX = std::min(c.maxX, hi[0] + kRegionMargin), rmaxZ = std::min(c.maxZ, hi[1] + kRegionMargin);
        rnx = std::max(1, static_cast<int>(std::ceil((rmaxX - rminX) / kLattice)));
        rnz = std::max(1, static_cast<int>(std::ceil((rmaxZ - rminZ) / kLattice)));
        toGoal.assign(static_cast<size_t>(rnx) * static_cast<size_t>(rnz), std::numeric_limits<float>::infinity());
        std::vector<float> clear(toGoal.size(), 0);
        // Every free pose keeps its reference point this clear (less the cell's own size): a cell
        // the grid cannot reach is one no plan reaches.
        const float need = v.width * 0.5f - kLattice * 0.71f;
        for (int iz = 0; iz < rnz; ++iz)
            for (int ix = 0; ix < rnx; ++ix)
                clear[static_cast<size_t>(iz * rnx + ix)] =
                    planner.field_->At(rminX + (static_cast<float>(ix) + 0.5f) * kLattice,
                                       rminZ + (static_cast<float>(iz) + 0.5f) * kLattice);
        // Narrow ground costs more, as in the search: the estimate leads through the middle of gaps.
        const float roomy = v.width * 0.5f + kComfort;
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        auto seed = [&](float x, float z) {
            const int cell = Cell(x, z);
            if (cell < 0) return;
            toGoal[static_cast<size_t>(cell)] = 0;
            queue.push({0.0f, cell});
        };
        if (goal.kind == PlannerGoal::Kind::Bay) {
            for (int i = 0; i < 2; ++i)
                if (finalOk[i]) seed(finals[i].x, finals[i].z);
        } else {
            // The reference point stands behind the box's centre: any heading will do.
            const float mid = (v.back + v.front) * 0.5f;
            for (int k = 0; k < 16; ++k) {
                const float a = kTwoPi * static_cast<float>(k) / 16;
                seed(goal.centre.x - std::sin(a) * mid, goal.centre.z - std::cos(a) * mid);
            }
        }
        const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        const float w[8] = {1, 1, 1, 1, 1.4142f, 1.4142f, 1.4142f, 1.4142f};
        while (!queue.empty()) {
            const auto [d, cell] = queue.top();
            queue.pop();
            if (d > toGoal[static_cast<size_t>(cell)]) continue;
            const int cx = cell % rnx, cz = cell / rnx;
            for (int k = 0; k < 8; ++k) {
                const int nx = cx + dx[k], nz = cz + dz[k];
                if (nx < 0 || nz < 0 || nx >= rnx || nz >= rnz) continue;
                const size_t n = static_cast<size_t>(nz * rnx + nx);
                if (clear[n] < need) continue;
                const float nd = d + w[k] * kLattice * (1 + kGridTight * std::max(0.0f, roomy - clear[n]));
                if (nd < toGoal[n]) toGoal[n] = nd, queue.push({nd, static_cast<int>(n)});
            }
        }
    }

    uint64_t Key(const PlannerPose& p, float hitch, int dir) const {
        const uint64_t ix = static_cast<uint64_t>(std::floor((p.x - rminX) / kLattice)) & 0xFFFF;
        const uint64_t iz = static_cast<uint64_t>(std::floor((p.z - rminZ) / kLattice)) & 0xFFFF;
        int ih = static_cast<int>(std::floor((WrapAngle(p.heading) + kPi) / kTwoPi * kHeadings)) % kHeadings;
        const uint64_t it = v.trailer ? static_cast<uint64_t>(static_cast<int>(std::floor(hitch / kHitchBin)) + 64) & 0xFF : 0;
        return ix | iz << 16 | static_cast<uint64_t>(ih) << 32 | it << 40 | static_cast<uint64_t>(dir > 0) << 48;
    }

    /// The pose after driving `length` m in `dir` with `steer` from `p`.
    static PlannerPose Drive(const PlannerPose& p, int dir, float steer, float length) {
        const float d = static_cast<float>(dir) * length;
        if (std::fabs(steer) < 1e-6f) return {p.x + std::sin(p.heading) * d, p.z + std::cos(p.heading) * d, p.heading};
        // An arc: the heading turns by steer per metre travelled (against the travel when reversing).
        const float h1 = p.heading + steer * d;
        const float r = 1 / steer;
        return {p.x + r * (std::cos(p.heading) - std::cos(h1)), p.z + r * (std::sin(h1) - std::sin(p.heading)),
                WrapAngle(h1)};
    }

    /// Drives a motion in checks; false when it hits something, leaves the region or folds the rig.
    bool Move(PlannerPose& p, float& hitch, int dir, float steer, float length, float& tight,
              std::vector<PlannedPoint>* out, float spacing) const {
        const int n = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        const float ds = length / static_cast<float>(n);
        tight = kCap;
        for (int i = 0; i < n; ++i) {
            const PlannerPose next = Drive(p, dir, steer, ds);
            if (v.trailer) {
                hitch = FollowTrailer(v, p, next, hitch);
                if (std::fabs(hitch) > v.jackknife) return false;
            }
            p = next;
            if (!InRegion(p.x, p.z)) return false;
            const float c = planner.Clearance(p, hitch);
            if (c < planner.margin_) return false;
            tight = std::min(tight, c);
            if (out) out->push_back({p, dir < 0, hitch, steer});
        }
        return true;
    }

    /// The bay's straight run-in from `p`, when `p` is lined up for it; the orientation used, or -1.
    int LinedUp(const PlannerPose& p, float hitch, std::vector<PlannedPoint>* out) const {
        const float bs = std::sin(goal.heading), bc = std::cos(goal.heading);
        for (int i = 0; i < 2; ++i) {
            if (!finalOk[i]) continue;
            const PlannerPose& f = finals[i];
            if (std::fabs(WrapAngle(p.heading - f.heading)) > kGoalHeading) continue;
            const float dx = f.x - p.x, dz = f.z - p.z;
            const float along = dx * bs + dz * bc, across = dx * bc - dz * bs;
            if (along < -0.05f || along > kGoalRunIn || std::fabs(across) > kGoalAcross) continue;
            // Straight along the bay to the final pose, the trailer dragged along.
            const int steps = std::max(1, static_cast<int>(std::ceil(along / ParkingPlanner::kSpacing)));
            PlannerPose q = p;
            float h = hitch;
            bool ok = true;
            std::vector<PlannedPoint> run;
            for (int k = 1; k <= steps && ok; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                const PlannerPose next{p.x + dx * t, p.z + dz * t, WrapAngle(p.heading + WrapAngle(f.heading - p.heading) * t)};
                if (v.trailer) h = FollowTrailer(v, q, next, h);
                q = next;
                ok = planner.Clearance(q, h) >= planner.margin_ && (!v.trailer || std::fabs(h) <= v.jackknife);
                run.push_back({q, i == 1, h, 0});
            }
            if (!ok) continue;
            if (out) out->insert(out->end(), run.begin(), run.end());
            return i;
        }
        return -1;
    }


    /// Drives `curve` from `p` (backwards when `reverse`), checking as it goes; the points into `out`.
    bool DriveCurve(PlannerPose p, float hitch, const Curve& curve, float r, bool reverse, float straight,
                    std::vector<PlannedPoint>& out) const {
        // Backing along a curve is driving it forwards facing the other way.
        PlannerPose m = p;
        if (reverse) m.heading = WrapAngle(m.heading + kPi);
        PlannerPose truck = p;
        for (int k = 0; k < 4; ++k) {
            const float length = k < 3 ? curve.length[k] : straight;
            const float steer = k < 3 ? static_cast<float>(curve.turn[k]) / r : 0;
            if (length < 1e-4f) continue;
            const int n = std::max(1, static_cast<int>(std::ceil(length / ParkingPlanner::kSpacing)));
            for (int i = 0; i < n; ++i) {
                m = Drive(m, 1, steer, length / static_cast<float>(n));
                const PlannerPose next{m.x, m.z, reverse ? WrapAngle(m.heading + kPi) : m.heading};
                if (v.trailer) {
                    hitch = FollowTrailer(v, truck, next, hitch);
                    if (std::fabs(hitch) > v.jackknife) return false;
                }
                truck = next;
                if (!InRegion(truck.x, truck.z) || planner.Clearance(truck, hitch) < planner.margin_) return false;
                out.push_back({truck, reverse, hitch, reverse ? -steer : steer});
            }
        }
        return true;
    }

    /// Straight into the bay from here along a curve of the turning circle and a run-in, when that
    /// is clear: the points into `out`.
    bool Shot(const PlannerPose& p, float hitch, std::vector<PlannedPoint>& out) const {
        const float r = 1.12f / v.maxCurvature();
        const float bs = std::sin(goal.heading), bc = std::cos(goal.heading);
        for (int i = 0; i < 2; ++i) {
            if (!finalOk[i]) continue;
            const PlannerPose& f = finals[i];
            // Facing well away from the bay, a curve into it would be a loop: the search's business.
            if (std::hypot(f.x - p.x, f.z - p.z) > kShotReach || std::fabs(WrapAngle(p.heading - f.heading)) > kShotTurn)
                continue;
            const bool reverse = i == 1;
            for (float runIn : {v.trailer ? 14.0f : 9.0f, 4.0f}) {
                const PlannerPose pre{f.x - bs * runIn, f.z - bc * runIn, f.heading};
                PlannerPose a = p, b = pre;
                if (reverse) a.heading = WrapAngle(a.heading + kPi), b.heading = WrapAngle(b.heading + kPi);
                Curve words[6];
                const int n = Words(a, b, r, words);
                for (int w = 0; w < n && w < 3; ++w) {
                    // Wide detours are the search's business.
                    if (words[w].total() > 2.5f * std::hypot(pre.x - p.x, pre.z - p.z) + 2 * kPi * r * 0.3f) break;
                    std::vector<PlannedPoint> run;
                    if (!DriveCurve(p, hitch, words[w], r, reverse, runIn, run)) continue;
                    const PlannerPose& end = run.back().pose;
                    if (std::hypot(end.x - f.x, end.z - f.z) > 0.2f || std::fabs(WrapAngle(end.heading - f.heading)) > 0.03f)
                        continue;  // a word that does not land where it should
                    out = std::move(run);
                    return true;
                }
            }
        }
        return false;
    }

    bool InZone(const PlannerPose& p) const {
        const float mid = (v.back + v.front) * 0.5f;
        const float cx = p.x + std::sin(p.heading) * mid - goal.centre.x, cz = p.z + std::cos(p.heading) * mid - goal.centre.z;
        const float s = std::sin(goal.heading), c = std::cos(goal.heading);
        const float across = cx * c - cz * s, along = cx * s + cz * c;
        const float hx = std::max(0.2f, goal.width * 0.5f - goal.margin), hz = std::max(0.2f, goal.length * 0.5f - goal.margin);
        return std::fabs(across) <= hx && std::fabs(along) <= hz;
    }

    std::optional<std::vector<PlannedPoint>> Run(PlannerPose start, float hitch, PlannerStats* stats) {
        if (goal.kind == PlannerGoal::Kind::Bay) {
            finals[0] = planner.FinalPose(goal, true);
            finals[1] = planner.FinalPose(goal, false);
            finalOk[0] = goal.noseIn;
            // A trailer entering first would keep the truck off the strip.
            finalOk[1] = goal.backIn && !v.trailer;
            radius = 1.12f / v.maxCurvature();
            const float bs = std::sin(goal.heading), bc = std::cos(goal.heading);
            for (int i = 0; i < 2; ++i) {
                runIns[i] = v.trailer ? 14.0f : 9.0f;
                pres[i] = {finals[i].x - bs * runIns[i], finals[i].z - bc * runIns[i], finals[i].heading};
            }
        }
        BuildHeuristic(start);
        if (planner.Clearance(start, hitch) < 0) {
            // Already touching: the plan cannot make that better.
            if (stats) stats->exhausted = true;
            return std::nullopt;
        }
        if (const int cell = Cell(start.x, start.z); cell < 0 || !std::isfinite(toGoal[static_cast<size_t>(cell)])) {
            if (stats) stats->exhausted = true;
            return std::nullopt;
        }
        const float kmax = v.maxCurvature();
        const float steers[5] = {-kmax, -kmax * 0.5f, 0, kmax * 0.5f, kmax};
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        std::unordered_map<uint64_t, int> best;
        best.reserve(1 << 16);
        nodes.reserve(1 << 15);
        nodes.push_back({start, hitch, 0, -1, 1, 0});
        open.push({kGreed * H(start), 0});
        best[Key(start, hitch, 1)] = 0;
        size_t expanded = 0;
        int found = -1;
        std::vector<PlannedPoint> runIn;
        // The start itself may already be lined up for the bay, or stand in the zone.
        while (!open.empty() && expanded < kBudget) {
            const int index = open.top().second;
            open.pop();
            const Node node = nodes[static_cast<size_t>(index)];
            ++expanded;
            if (goal.kind == PlannerGoal::Kind::Zone ? InZone(node.pose)
                                                     : LinedUp(node.pose, node.hitch, &runIn) >= 0 ||
                                                           Shot(node.pose, node.hitch, runIn)) {
                found = index;
                break;
            }
            for (int dir : {1, -1}) {
                for (float steer : steers) {
                    PlannerPose p = node.pose;
                    float h = node.hitch, tight = 0;
                    if (!Move(p, h, dir, steer, kStep, tight, nullptr, kCheckStep)) continue;
                    float cost = kStep * (dir > 0 ? 1 : v.trailer ? kTrailerReverseFactor : kReverseFactor);
                    if (index != 0 && dir != node.dir) cost += v.trailer ? kTrailerCusp : kCusp;
                    cost += kSteerCost * std::fabs(steer / kmax) * kStep + kSteerChangeCost * std::fabs((steer - node.steer) / kmax);
                    if (tight < kComfort) cost += kTightCost * (kComfort - tight) * kStep;
                    const float g = node.g + cost;
                    const uint64_t key = Key(p, h, dir);
                    auto it = best.find(key);
                    if (it != best.end() && nodes[static_cast<size_t>(it->second)].g <= g) continue;
                    const int child = static_cast<int>(nodes.size());
                    nodes.push_back({p, h, g, index, static_cast<int8_t>(dir), steer});
                    if (it != best.end()) it->second = child;
                    else best.emplace(key, child);
                    open.push({g + kGreed * H(p), child});
                }
            }
        }
        if (stats) stats->expanded = expanded, stats->exhausted = found < 0;
        if (found < 0) return std::nullopt;
        std::vector<int> chain;
        for (int i = found; i > 0; i = nodes[static_cast<size_t>(i)].parent) chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        std::vector<PlannedPoint> out;
        out.push_back({start, false, hitch, 0});
        PlannerPose p = start;
        float h = hitch;
        for (int i : chain) {
            const Node& n = nodes[static_cast<size_t>(i)];
            float tight = 0;
            Move(p, h, n.dir, n.steer, kStep, tight, &out, ParkingPlanner::kSpacing);
            // Snap to the node exactly (the finer steps round a little differently).
            out.back().pose = n.pose;
            p = n.pose;
            h = n.hitch;
        }
        out.front().reverse = out.size() > 1 && out[1].reverse;
        out.insert(out.end(), runIn.begin(), runIn.end());
        return out;
    }
};

std::optional<std::vector<PlannedPoint>> ParkingPlanner::Plan(PlannerPose start, float hitchAngle,
                                                              const PlannerGoal& goal, PlannerStats* stats) const {
    Search search(*this, goal);
    return search.Run(start, hitchAngle, stats);
}
