/*
 * Turns a terrain and a keep-out into a list of scenery copies grouped by patch and kind.
 * PlaceScenery first tabulates slopes and woodland density, then scatters trees, rocks, bushes and
 * grass, in that order, into one list. The passes share an occupancy grid, so earlier ones claim
 * ground that rocks and bushes then avoid. Roadside pieces join the same list before it is split
 * into buckets, and SpreadOrder arranges each bucket. Random choices in the scatter come from
 * hashes of the seed, pass and cell, so a result does not depend on earlier draws.
 * SceneryLayoutCached wraps all this with one remembered layout per environment name.
 */
#include "scenes/scenery/SceneryPlacement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "scenes/scenery/SceneryHash.h"
#include "scenes/scenery/SceneryKeepOut.h"

using scenery::Hash;
using scenery::Ramp;
using scenery::Unit;
using scenery::ValueNoise;

namespace {

// RuleOf indexes this table by the enum's value, so the rows must stay in the order of
// SceneryKind, with one row per kind.
constexpr SceneryRule kRules[kSceneryKinds] = {
    {SceneryKind::Pine, "Pine", 2.0f, 0.8f, 1.35f, 0, true},
    {SceneryKind::Broadleaf, "Broadleaf", 2.6f, 0.8f, 1.25f, 0, true},
    {SceneryKind::Birch, "Birch", 1.6f, 0.8f, 1.2f, 0, true},
    {SceneryKind::Rock, "Rock", 1.2f, 0.5f, 1.8f, 320, true},
    {SceneryKind::Bush, "Bush", 1.1f, 0.7f, 1.3f, 170, true},
    {SceneryKind::Grass, "Grass", 0.5f, 1.1f, 1.9f, 45, true},
    {SceneryKind::Fence, "Fence", 0.3f, 1, 1, 260, false},
    {SceneryKind::Chevron, "Chevron", 0.5f, 1, 1, 320, false},
    {SceneryKind::DirectionBoard, "DirectionBoard", 1.6f, 1, 1, 400, false},
    {SceneryKind::LightPole, "LightPole", 0.5f, 1, 1, 0, false},
    {SceneryKind::YardFence, "YardFence", 0.3f, 1, 1, 0, false},
};

/// Cells (m) of the grids each group is scattered on: at most one copy per cell.
constexpr float kTreeCell = 9, kRockCell = 14, kBushCell = 7, kGrassCell = 5.5f;
/// Kept clear of the terrain's edge (m), where the distant hills begin.
constexpr float kEdgeMargin = 3;

/// Coarse occupancy (2 m cells), so rocks and bushes do not grow out of trunks.
class Occupancy {
public:
    // The extra column and row cover the remainder when the size is no multiple of the cell: 101 m
    // gives 50 + 1 columns, the last one holding the final metre.
    Occupancy(Vector2 origin, Vector2 size) : origin_(origin) {
        cols_ = int(size.x / kCell) + 1;
        rows_ = int(size.y / kCell) + 1;
        taken_.assign(size_t(cols_) * rows_, 0);
    }
    // Marks each cell touched by the square around the circle, not just the circle. With the
    // origin at 0, x = 5 and r = 1.5 reach from 3.5 to 6.5, so columns 1 to 3 (2 m to 8 m) are
    // taken.
    void Mark(float x, float z, float r) {
        for (int row = Row(z - r); row <= Row(z + r); ++row)
            for (int col = Col(x - r); col <= Col(x + r); ++col) taken_[size_t(row) * cols_ + col] = 1;
    }
    // Looks only at the cell holding the point; the candidate's own radius plays no part.
    bool Taken(float x, float z) const { return taken_[size_t(Row(z)) * cols_ + Col(x)] != 0; }

private:
    static constexpr float kCell = 2;
    // Clamping lets Mark reach past the border without leaving the array: the overhang lands in
    // the edge cells.
    int Col(float x) const { return std::clamp(int((x - origin_.x) / kCell), 0, cols_ - 1); }
    int Row(float z) const { return std::clamp(int((z - origin_.y) / kCell), 0, rows_ - 1); }
    Vector2 origin_;
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> taken_;
};

}  // namespace

// The index is not checked, so `kind` must be one of the enum's listed values.
const SceneryRule& RuleOf(SceneryKind kind) { return kRules[int(kind)]; }

size_t SceneryLayout::Count(SceneryKind kind) const {
    size_t n = 0;
    for (const SceneryPatch& p : patches)
        if (p.kind == kind) n += p.copies.size();
    return n;
}

namespace {

/// Orders idx[lo, hi) in place: quadrants ordered the same way, then taken from in turn by their share.
void Spread(const std::vector<Vector2>& pts, std::vector<size_t>& idx, size_t lo, size_t hi, Vector2 corner, float side,
            int depth) {
    // The depth limit ends the recursion for points that coincide and could never be separated. At
    // depth 7 a square is 1/128 of the patch's side, 1 m on a 128 m patch.
    if (hi - lo <= 1 || depth >= 7) return;
    const float h = side * 0.5f;
    // Bit 0 is the right half and bit 1 the upper half; a point exactly on a middle line belongs
    // to the higher side.
    auto quadrant = [&](size_t i) { return (pts[i].x >= corner.x + h ? 1 : 0) + (pts[i].y >= corner.y + h ? 2 : 0); };
    // Stable, so points in one tiny square keep their given order.
    std::stable_sort(idx.begin() + long(lo), idx.begin() + long(hi),
                     [&](size_t a, size_t b) { return quadrant(a) < quadrant(b); });
    size_t start[5];
    start[0] = lo;
    // After the sort each quadrant is one contiguous run: quadrant q occupies start[q] up to
    // start[q + 1], and an empty one has both ends equal.
    for (int q = 0, at = int(lo); q < 4; ++q) {
        while (size_t(at) < hi && quadrant(idx[size_t(at)]) == q) ++at;
        start[q + 1] = size_t(at);
    }
    for (int q = 0; q < 4; ++q)
        Spread(pts, idx, start[q], start[q + 1], {corner.x + (q & 1) * h, corner.y + (q >> 1) * h}, h, depth + 1);
    // Merging needs its own buffer, since the quadrants' runs are still being read from idx while
    // the new order grows.
    std::vector<size_t> merged;
    merged.reserve(hi - lo);
    size_t taken[4] = {};
    for (size_t n = lo; n < hi; ++n) {
        int best = -1;
        double behind = 0;
        for (int q = 0; q < 4; ++q) {
            const size_t count = start[q + 1] - start[q];
            if (taken[q] >= count) continue;
            // The next point of a quadrant sits at the middle of its slot in 0..1, and the lowest
            // goes first. Counts of 4 and 2 give 0.125, 0.375, 0.625, 0.875 and 0.25, 0.75, so the
            // order is A B A A B A: half the points hold half of each. Equal values go to the
            // lower quadrant.
            const double at = (double(taken[q]) + 0.5) / double(count);
            if (best < 0 || at < behind) best = q, behind = at;
        }
        merged.push_back(idx[start[best] + taken[best]++]);
    }
    std::copy(merged.begin(), merged.end(), idx.begin() + long(lo));
}

}  // namespace

// Returns indices into `points`, leaving the points themselves in place; an empty input gives an
// empty order.
std::vector<size_t> SpreadOrder(const std::vector<Vector2>& points) {
    std::vector<size_t> idx(points.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    Spread(points, idx, 0, idx.size(), {0, 0}, 1, 0);
    return idx;
}

// Central differences over 4 m on each axis, combined into the steepest gradient: a rise of 4 m
// along x and none along z gives 1.
float TerrainSlope(const EnvironmentTerrain& t, float x, float z) {
    const float d = 2;
    const float dx = t.TerrainHeight(x + d, z) - t.TerrainHeight(x - d, z);
    const float dz = t.TerrainHeight(x, z + d) - t.TerrainHeight(x, z - d);
    return std::hypot(dx, dz) / (2 * d);
}

SceneryLayout PlaceScenery(const EnvironmentTerrain& terrain, const SceneryKeepOut& keepOut) {
    const EnvironmentDef& d = terrain.def();
    const uint64_t seed = uint64_t(d.seed) * 0x100000001B3ull + 0x5CE7E;
    // In these 2D vectors y carries world z.
    const Vector2 lo{d.origin.x + kEdgeMargin, d.origin.z + kEdgeMargin};
    const Vector2 hi{d.origin.x + d.size.x - kEdgeMargin, d.origin.z + d.size.z - kEdgeMargin};
    Occupancy occupied({d.origin.x, d.origin.z}, {d.size.x, d.size.z});
    // Slopes once per terrain sample, read at the nearest one.
    const int n = d.resolution;
    // n samples span n - 1 intervals, so the resolution must be at least 2.
    const float cellX = d.size.x / float(n - 1), cellZ = d.size.z / float(n - 1);
    std::vector<float> slopes(size_t(n) * size_t(n));
    const std::vector<float>& hs = terrain.heights();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // Border samples have a neighbour on one side only, so the difference there spans one
            // cell instead of two; dividing by c1 - c0 and r1 - r0 accounts for it.
            const int c0 = std::max(0, c - 1), c1 = std::min(n - 1, c + 1), r0 = std::max(0, r - 1), r1 = std::min(n - 1, r + 1);
            const float dx = (hs[size_t(r) * n + c1] - hs[size_t(r) * n + c0]) / (float(c1 - c0) * cellX);
            const float dz = (hs[size_t(r1) * n + c] - hs[size_t(r0) * n + c]) / (float(r1 - r0) * cellZ);
            slopes[size_t(r) * n + c] = std::sqrt(dx * dx + dz * dz);
        }
    auto slopeAt = [&](float x, float z) {
        const int c = std::clamp(int(std::lround((x - d.origin.x) / cellX)), 0, n - 1);
        const int r = std::clamp(int(std::lround((z - d.origin.z) / cellZ)), 0, n - 1);
        return slopes[size_t(r) * n + c];
    };
    std::vector<ScenerySpot> placed;

    // Woods and meadows: a broad field with a finer one on top; species in broad zones of their own.
    // Sampled every 8 m and read bilinearly: far cheaper than the noise at every candidate.
    const float fstep = 8;
    // Two extra samples put the last column beyond the terrain's edge: 100 m gives 12 + 2 columns,
    // reaching 104 m, so each point on the land has a sample on both sides.
    const int fcols = int(d.size.x / fstep) + 2, frows = int(d.size.z / fstep) + 2;
    std::vector<float> woods(size_t(fcols) * size_t(frows));
    for (int r = 0; r < frows; ++r)
        for (int c = 0; c < fcols; ++c) {
            const float x = d.origin.x + c * fstep, z = d.origin.z + r * fstep;
            const float f = ValueNoise(seed, x / 170, z / 170) * 0.7f + ValueNoise(seed + 1, x / 55, z / 55) * 0.3f;
            woods[size_t(r) * fcols + c] = Ramp(0.38f, 0.64f, f);
        }
    auto forest = [&](float x, float z) {
        // Stopping just short of the last sample keeps c at most fcols - 2 and r at most frows -
        // 2, so the reads of w0[1] and of the row below stay inside the table.
        const float gx = std::clamp((x - d.origin.x) / fstep, 0.0f, float(fcols - 1.001f));
        const float gz = std::clamp((z - d.origin.z) / fstep, 0.0f, float(frows - 1.001f));
        const int c = int(gx), r = int(gz);
        const float tx = gx - c, tz = gz - r;
        const float* w0 = &woods[size_t(r) * fcols + c];
        const float* w1 = w0 + fcols;
        return (w0[0] + (w0[1] - w0[0]) * tx) * (1 - tz) + (w1[0] + (w1[1] - w1[0]) * tx) * tz;
    };
    // A water level of 0 or less counts as no water, and everything is dry. Otherwise the ground
    // must stand more than 0.6 m above the surface.
    auto dry = [&](float x, float z) {
        const float wet = d.waterLevel > 0 ? terrain.TerrainHeight(x, z) - d.waterLevel : 1e3f;
        return wet > 0.6f;
    };
    const float highland = d.origin.y + d.baseHeight + d.hills.maxHeight * 0.45f;

    // One pass per group: a jittered cell grid, a chance per cell, the copy kept off the keep-out.
    auto scatter = [&](int group, float cell, auto&& choose) {
        // Only whole cells count: 250 m of 9 m cells gives 27 columns, and the last 7 m get no
        // trees.
        const int cols = int((hi.x - lo.x) / cell), rows = int((hi.y - lo.y) / cell);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const uint64_t h = Hash(seed, group, c, r);
                // The jitter keeps a tenth of the cell free on each side, so copies in
                // neighbouring cells cannot meet at a shared border. For c = 2, a roll of 0.5 and
                // a 9 m cell, x is 22.5 m past lo.x.
                const float x = lo.x + (c + 0.1f + 0.8f * Unit(h, 0)) * cell;
                const float z = lo.y + (r + 0.1f + 0.8f * Unit(h, 1)) * cell;
                SceneryKind kind;
                if (!choose(x, z, Unit(h, 2), Unit(h, 3), kind)) continue;
                // A second hash keeps size and turn independent of the rolls that decided whether
                // and what to place.
                const uint64_t h2 = Hash(seed ^ 0xABCDEFull, group, c, r);
                const SceneryRule& rule = RuleOf(kind);
                const float scale = rule.minScale + (rule.maxScale - rule.minScale) * Unit(h2, 1);
                if (!dry(x, z) || keepOut.yard().Contains({x, z}, 6) || keepOut.Blocked({x, z}, rule.radius * scale))
                    continue;
                // Trees are not checked against each other, relying on their cell jitter for
                // distance. Grass neither checks nor marks, so it may grow right up to trunks and
                // rocks.
                if (group > 0 && kind != SceneryKind::Grass && occupied.Taken(x, z)) continue;
                // Rocks sit a third of the way into the ground, trees and bushes a little: no floating edges on slopes.
                const float sink = kind == SceneryKind::Rock ? 0.35f * scale : 0.15f;
                placed.push_back({kind, {x, terrain.TerrainHeight(x, z) - sink, z}, Unit(h2, 2) * 360.0f, scale, h2});
                if (kind != SceneryKind::Grass) occupied.Mark(x, z, rule.radius * scale * 0.6f);
            }
    };

    scatter(0, kTreeCell, [&](float x, float z, float u, float pick, SceneryKind& kind) {
        // The chance below peaks at 0.04 + 0.86 = 0.9, so a higher roll fails anyway and the slope
        // and woods lookups can be skipped. The other passes begin with the same kind of cut-off,
        // which must follow if their chances change.
        if (u >= 0.9f) return false;
        const float slope = slopeAt(x, z);
        const float chance = (0.04f + 0.86f * forest(x, z)) * (1 - Ramp(0.35f, 0.8f, slope));
        if (u >= chance) return false;
        // Pines on the heights and in their zones, birches by the water and in theirs, broadleaves between.
        const float zone = ValueNoise(seed + 2, x / 240, z / 240);
        const float height = terrain.TerrainHeight(x, z);
        // With zone 0.5 on low ground, picks below 0.25 are pines, above 0.855 birches, and the
        // rest broadleaves. Above the highland line the pine limit rises to 0.6, while the birch
        // limit depends on the zone alone.
        const float pine = zone * 0.8f + (height > highland ? 0.35f : 0.0f);
        if (pick < pine - 0.15f) kind = SceneryKind::Pine;
        else if (pick > 0.78f + zone * 0.15f) kind = SceneryKind::Birch;
        else kind = SceneryKind::Broadleaf;
        return true;
    });
    scatter(1, kRockCell, [&](float x, float z, float u, float, SceneryKind& kind) {
        if (u >= 0.5f) return false;
        const float slope = slopeAt(x, z);
        kind = SceneryKind::Rock;
        // Steeper ground gets more rocks, from 0.05 up to 0.5 per cell, until a slope of 1.6 stops
        // them altogether.
        return slope < 1.6f && u < 0.05f + 0.45f * Ramp(0.2f, 0.7f, slope);
    });
    scatter(2, kBushCell, [&](float x, float z, float u, float, SceneryKind& kind) {
        if (u >= 0.41f) return false;
        const float f = forest(x, z), slope = slopeAt(x, z);
        // f * (1 - f) peaks at 0.25 where the density is one half, giving 0.06 + 0.35 = 0.41; in
        // open meadow and deep wood only 0.06 remains.
        kind = SceneryKind::Bush;
        // Most at the edges of the woods.
        return u < (0.06f + 1.4f * f * (1 - f)) * (1 - Ramp(0.45f, 0.9f, slope));
    });
    scatter(3, kGrassCell, [&](float x, float z, float u, float, SceneryKind& kind) {
        if (u >= 0.65f) return false;
        const float slope = slopeAt(x, z);
        kind = SceneryKind::Grass;
        // On gentle ground the chance falls from 0.65 in the open to 0.195 in full woodland.
        return u < 0.65f * (1 - 0.7f * forest(x, z)) * (1 - Ramp(0.3f, 0.7f, slope));
    });

    // Must come before the buckets are filled: they hold pointers into `placed`, which a later
    // push_back could invalidate.
    PlaceRoadside(terrain, keepOut, placed);

    // Group by kind and patch; order each patch's copies by their spread key.
    SceneryLayout out;
    // Rounding up gives a partly covered strip its own patch: 1000 m makes 8 patches of 128 m.
    const int pcols = std::max(1, int(std::ceil(d.size.x / kSceneryPatch)));
    const int prows = std::max(1, int(std::ceil(d.size.z / kSceneryPatch)));
    std::vector<std::vector<const ScenerySpot*>> buckets(size_t(pcols) * prows * kSceneryKinds);
    for (const ScenerySpot& p : placed) {
        const int pc = std::clamp(int((p.position.x - d.origin.x) / kSceneryPatch), 0, pcols - 1);
        const int pr = std::clamp(int((p.position.z - d.origin.z) / kSceneryPatch), 0, prows - 1);
        // Kinds vary fastest, then columns, then rows; the loop below must compute the same index.
        buckets[(size_t(pr) * pcols + pc) * kSceneryKinds + int(p.kind)].push_back(&p);
    }
    for (int pr = 0; pr < prows; ++pr)
        for (int pc = 0; pc < pcols; ++pc)
            for (int k = 0; k < kSceneryKinds; ++k) {
                auto& list = buckets[(size_t(pr) * pcols + pc) * kSceneryKinds + k];
                if (list.empty()) continue;
                const float x0 = d.origin.x + pc * kSceneryPatch, z0 = d.origin.z + pr * kSceneryPatch;
                const float cx = x0 + kSceneryPatch * 0.5f, cz = z0 + kSceneryPatch * 0.5f;
                std::vector<Vector2> uv;
                uv.reserve(list.size());
                for (const ScenerySpot* p : list)
                    uv.push_back({(p->position.x - x0) / kSceneryPatch, (p->position.z - z0) / kSceneryPatch});
                const std::vector<size_t> order = SpreadOrder(uv);
                SceneryPatch patch{SceneryKind(k), {cx, terrain.TerrainHeight(cx, cz), cz}, {}};
                patch.copies.reserve(list.size());
                for (size_t i : order) {
                    const ScenerySpot* p = list[i];
                    // Offsets are taken from the centre in height too, so adding patch.centre
                    // gives back the world position.
                    patch.copies.push_back({p->position - patch.centre, p->yaw, p->scale});
                }
                out.patches.push_back(std::move(patch));
            }
    return out;
}

// An entry is reused only if the digest matches and the very same terrain object is still alive.
// The weak pointer keeps the cache from prolonging a terrain's life, and once that terrain is gone
// it locks to null and no longer matches.
std::shared_ptr<const SceneryLayout> SceneryLayoutCached(const EnvironmentTerrainRef& terrain,
                                                         const SceneryKeepOut& keepOut) {
    struct Entry {
        std::weak_ptr<const EnvironmentTerrain> terrain;
        uint64_t digest;
        std::shared_ptr<const SceneryLayout> layout;
    };
    static std::mutex mutex;
    static std::map<std::string, Entry> cache;
    const uint64_t digest = keepOut.Digest();
    const std::string& name = terrain->def().name;
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(name);
        if (it != cache.end() && it->second.digest == digest && it->second.terrain.lock() == terrain)
            return it->second.layout;
    }
    // Placement runs without the lock, so other callers are not held up. Two threads missing
    // together may both compute; the later one replaces the entry, and each keeps its own valid
    // layout through the shared pointer.
    auto layout = std::make_shared<const SceneryLayout>(PlaceScenery(*terrain, keepOut));
    std::lock_guard lock(mutex);
    cache[name] = Entry{terrain, digest, layout};
    return layout;
}
