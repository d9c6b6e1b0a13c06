/*
 * Reads an environment's JSON into a definition, then grows that definition into a height grid, a
 * road paint mask and bridge boxes. The loading half gathers problems in a shared error list and
 * hands over a result only if that list did not grow. The terrain half does its work once, in the
 * constructor; the queries afterwards only read the stored arrays. The order of generation
 * matters: hills shape the road profiles, lakes are cut next, and comparing the two decides where
 * bridges stand before the land is flattened.
 */
#include "scenes/content/EnvironmentDef.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "scenes/content/ContentFolder.h"
#include "scenes/content/JsonReader.h"

using nlohmann::json;

namespace {

// The second number, z, lands in out.y, which is why the terrain code reads a road point's or lake
// centre's y as z.
bool ReadXZ(JsonFile& file, const json& j, const std::string& path, Vector2& out) {
    if (!j.is_array() || j.size() != 2) {
        file.Error(path, "expected an array of 2 numbers (x, z), got " + JsonTypeName(j));
        return false;
    }
    return ReadFloat(file, j[0], path + "[0]", out.x) && ReadFloat(file, j[1], path + "[1]", out.y);
}

// Without a "hills" section the count stays 0 and no hills are made; with one, all five fields are
// required.
void ReadHills(ObjectReader& parent, HillsDef& h) {
    const json* j = parent.Field("hills", false);
    if (!j) return;
    ObjectReader r(parent.file(), *j, parent.PathOf("hills"));
    r.Int("count", h.count, true, 0, 10000);
    r.Float("minRadius", h.minRadius, true, 1, 1e5f);
    r.Float("maxRadius", h.maxRadius, true, 1, 1e5f);
    r.Float("minHeight", h.minHeight, true);
    r.Float("maxHeight", h.maxHeight, true);
    if (h.maxRadius < h.minRadius) parent.file().Error(r.PathOf("maxRadius"), "is below minRadius");
    if (h.maxHeight < h.minHeight) parent.file().Error(r.PathOf("maxHeight"), "is below minHeight");
    r.Finish();
}

void ReadLakes(ObjectReader& parent, std::vector<LakeDef>& lakes) {
    const json* j = parent.Field("lakes", false);
    if (!j) return;
    const std::string path = parent.PathOf("lakes");
    if (!j->is_array()) {
        parent.file().Error(path, "expected an array, got " + JsonTypeName(*j));
        return;
    }
    for (size_t i = 0; i < j->size(); ++i) {
        ObjectReader r(parent.file(), (*j)[i], ElementPath(path, i));
        LakeDef lake;
        if (const json* c = r.Field("centre", true)) ReadXZ(parent.file(), *c, r.PathOf("centre"), lake.centre);
        r.Float("radius", lake.radius, true, 1, 1e5f);
        r.Float("depth", lake.depth, true, 0.1f, 1000);
        r.Finish();
        // A lake with bad fields is still appended; its errors make LoadEnvironment drop the whole
        // definition.
        lakes.push_back(lake);
    }
}

void ReadRoads(ObjectReader& parent, std::vector<RoadDef>& roads) {
    const json* j = parent.Field("roads", false);
    if (!j) return;
    const std::string path = parent.PathOf("roads");
    if (!j->is_array()) {
        parent.file().Error(path, "expected an array, got " + JsonTypeName(*j));
        return;
    }
    for (size_t i = 0; i < j->size(); ++i) {
        ObjectReader r(parent.file(), (*j)[i], ElementPath(path, i));
        RoadDef road;
        r.String("name", road.name, true, true);
        r.Float("width", road.width, true, 1, 100);
        r.Float("shoulder", road.shoulder, true, 0, 100);
        r.Float("maxGrade", road.maxGrade, false, 0.001f, 1);
        if (const json* p = r.Field("points", true)) {
            const std::string pp = r.PathOf("points");
            // Generate calls points.back() without a check, so this minimum keeps empty roads out
            // of it. A single malformed point is left out below, but its error rejects the file as
            // well.
            if (!p->is_array() || p->size() < 2) {
                parent.file().Error(pp, "expected an array of at least 2 points, got " + JsonTypeName(*p));
            } else {
                for (size_t k = 0; k < p->size(); ++k) {
                    Vector2 v;
                    if (ReadXZ(parent.file(), (*p)[k], ElementPath(pp, k), v)) road.points.push_back(v);
                }
            }
        }
        r.Finish();
        roads.push_back(std::move(road));
    }
}

// splitmix64: the same sequence on every platform, unlike the standard distributions.
struct Rng {
    uint64_t s;
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 24 bits fit a float exactly, so the fraction runs from 0 to just under 1. A draw of
    // 2^23 is 0.5, and Range(50, 150) then gives 100.
    float Range(float a, float b) { return a + (b - a) * static_cast<float>((Next() >> 40) / double(1ull << 24)); }
};

}  // namespace

// Fills a local definition and moves it to `out` only on success, so a failed load leaves `out` as
// it was. Success is judged by whether `errors` grew, so problems already in the list from other
// files do not count.
bool LoadEnvironment(const std::string& name, EnvironmentDef& out, ContentErrors& errors) {
    const std::string rel = "environments/" + name + ".json";
    JsonFile file(rel, errors);
    const size_t before = errors.size();
    auto doc = ParseJsonFile(file, ContentPath(rel));
    if (!doc) return false;
    EnvironmentDef def;
    ObjectReader r(file, *doc, "$");
    r.String("name", def.name, true, true);
    // A missing or empty name has already been reported, so it is not reported a second time as a
    // mismatch.
    if (!def.name.empty() && def.name != name)
        file.Error("$.name", "\"" + def.name + "\" does not match the file name \"" + name + "\"");
    r.Vec3("origin", def.origin, true);
    // These minimums also keep the terrain code from dividing by a zero side or a zero height.
    if (r.Vec3("size", def.size, true) && (def.size.x < 10 || def.size.y < 1 || def.size.z < 10))
        file.Error("$.size", "each side must be at least 10 m and the height at least 1 m");
    // Two samples is the least that works, because the cell size divides by resolution - 1. The
    // upper limit allows about 16.8 million heights.
    r.Int("resolution", def.resolution, true, 2, 4097);
    r.Float("baseHeight", def.baseHeight, true, 0, 1e5f);
    int seed = 1;
    // Read as a signed int with a minimum of 0, so the cast cannot wrap; without the field the
    // seed stays 1.
    if (r.Int("seed", seed, false, 0)) def.seed = static_cast<uint32_t>(seed);
    ReadHills(r, def.hills);
    r.Float("waterLevel", def.waterLevel, false, 0, 1e5f);
    ReadLakes(r, def.lakes);
    ReadRoads(r, def.roads);
    if (const json* b = r.Field("bridges", false)) {
        ObjectReader br(file, *b, "$.bridges");
        br.Float("width", def.bridges.width, true, 1, 100);
        br.Float("thickness", def.bridges.thickness, true, 0.1f, 20);
        br.Float("railHeight", def.bridges.railHeight, false, 0, 10);
        br.Finish();
    }
    r.Finish();
    if (errors.size() != before) return false;
    out = std::move(def);
    return true;
}

// ---------------------------------------------------------------- terrain

EnvironmentTerrain::EnvironmentTerrain(EnvironmentDef def) : def_(std::move(def)) { Generate(); }

std::vector<float> EnvironmentTerrain::NormalisedHeights() const {
    std::vector<float> out(heights_.size());
    const float inv = 1.0f / def_.size.y;
    // Generate has already held the heights to 0..size.y, so the clamp only catches rounding. With
    // a size.y of 100, a height of 25 gives 0.25.
    for (size_t i = 0; i < heights_.size(); ++i) out[i] = Mathf::Clamp01(heights_[i] * inv);
    return out;
}

bool EnvironmentTerrain::Contains(float x, float z) const {
    const float lx = x - def_.origin.x, lz = z - def_.origin.z;
    return lx >= 0 && lz >= 0 && lx <= def_.size.x && lz <= def_.size.z;
}

namespace {

// Blends the four samples around grid position (gx, gz), which is first pulled inside the grid.
float Bilinear(const std::vector<float>& h, int n, float gx, float gz) {
    gx = Mathf::Clamp(gx, 0.0f, float(n - 1));
    gz = Mathf::Clamp(gz, 0.0f, float(n - 1));
    // Capped at n - 2 so that x0 + 1 and z0 + 1 exist. With n = 5 and gx = 4, x0 is 3 and tx is 1,
    // which picks the last sample exactly.
    const int x0 = std::min(int(gx), n - 2), z0 = std::min(int(gz), n - 2);
    const float tx = gx - x0, tz = gz - z0;
    const float a = h[z0 * n + x0], b = h[z0 * n + x0 + 1];
    const float c = h[(z0 + 1) * n + x0], d = h[(z0 + 1) * n + x0 + 1];
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

}  // namespace

float EnvironmentTerrain::TerrainHeight(float x, float z) const {
    const int n = def_.resolution;
    // World metres become grid units: with 257 samples over 1000 m, a point 500 m from the origin
    // is at 128.
    const float gx = (x - def_.origin.x) / def_.size.x * (n - 1);
    const float gz = (z - def_.origin.z) / def_.size.z * (n - 1);
    return def_.origin.y + Bilinear(heights_, n, gx, gz);
}

// Takes the highest of the land and the decks over (x, z), so a point below a bridge gets the
// height of the deck above it. Rails are skipped.
float EnvironmentTerrain::GroundHeight(float x, float z) const {
    float best = TerrainHeight(x, z);
    for (const BridgeBox& b : bridges_) {
        if (!b.deck) continue;
        // The point is put at the box's centre height and turned into the box's own axes, so the
        // footprint test works for a deck at any yaw.
        const Vector3 local = Quaternion::Inverse(b.rotation) * (Vector3{x, b.centre.y, z} - b.centre);
        if (std::fabs(local.x) > b.size.x * 0.5f || std::fabs(local.z) > b.size.z * 0.5f) continue;
        // Top face height under (x, z) on a pitched deck.
        const Vector3 up = b.rotation * Vector3::up;
        const Vector3 top = b.centre + up * (b.size.y * 0.5f);
        // Solves the plane of the top face for y. With up = (0, 0.8, -0.6), a point 4 m further
        // along z is 0.6 * 4 / 0.8 = 3 m higher.
        const float dy = up.y != 0 ? -(up.x * (x - top.x) + up.z * (z - top.z)) / up.y : 0.0f;
        best = std::max(best, top.y + dy);
    }
    return best;
}

// Heights here are metres above origin.y, which is added only when the bridge boxes are made.
// Hills and lakes are placed relative to the terrain's corner, while road samples keep world x and
// z and go through gridX and gridZ.
void EnvironmentTerrain::Generate() {
    const EnvironmentDef& s = def_;
    const int n = s.resolution;
    const float cellX = s.size.x / (n - 1), cellZ = s.size.z / (n - 1);
    std::vector<float> h(size_t(n) * n, s.baseHeight);

    // Hills: smooth bumps (cosine falloff) placed by the seed.
    Rng rng{s.seed};
    for (int k = 0; k < s.hills.count; ++k) {
        // Each hill takes four draws in this order: x, z, radius, height. Adding or reordering
        // draws would move the hills of existing environments and the roads' heights with them.
        const float cx = rng.Range(0, s.size.x), cz = rng.Range(0, s.size.z);
        const float radius = rng.Range(s.hills.minRadius, s.hills.maxRadius);
        const float height = rng.Range(s.hills.minHeight, s.hills.maxHeight);
        // Only samples in the hill's bounding box are visited; the + 1 makes up for the truncation
        // to int.
        const int x0 = std::max(0, int((cx - radius) / cellX)), x1 = std::min(n - 1, int((cx + radius) / cellX) + 1);
        const int z0 = std::max(0, int((cz - radius) / cellZ)), z1 = std::min(n - 1, int((cz + radius) / cellZ) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(x * cellX - cx, z * cellZ - cz) / radius;
                // The bump is the full height at the centre, half of it at half the radius and 0
                // at the rim. Overlapping hills add up.
                if (d < 1) h[size_t(z) * n + x] += height * 0.5f * (1 + std::cos(d * Mathf::PI));
            }
    }

    auto gridX = [&](float wx) { return (wx - s.origin.x) / cellX; };
    auto gridZ = [&](float wz) { return (wz - s.origin.z) / cellZ; };

    // Road centre lines resampled finely, with heights taken from the hills
    // before the lakes are cut, smoothed and held to the road's grade.
    struct RoadSample {
        float x, z, h;
        bool bridge;
    };
    std::vector<std::vector<RoadSample>> roads;
    // Road samples lie about one grid cell apart, but no closer than 1 m on very fine grids.
    const float step = std::max(1.0f, std::min(cellX, cellZ));
    for (const RoadDef& road : s.roads) {
        std::vector<RoadSample> rs;
        for (size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vector2 a = road.points[i], b = road.points[i + 1];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            // At least one part, so two equal points do not divide by zero. A 10 m stretch with a
            // step of 4 gives 3 parts. The end point is left to the next stretch, and the last one
            // is added after the loop.
            const int parts = std::max(1, int(std::ceil(len / step)));
            for (int p = 0; p < parts; ++p) {
                const float t = float(p) / parts;
                rs.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, false});
            }
        }
        rs.push_back({road.points.back().x, road.points.back().y, 0, false});
        // Where there is water, roads keep at least 3 m above its surface, which leaves room for
        // bridges.
        const float minRoad = s.waterLevel > 0 ? s.waterLevel + 3.0f : 0.0f;
        for (RoadSample& r : rs) r.h = std::max(minRoad, Bilinear(h, n, gridX(r.x), gridZ(r.z)));
        // Two box filters over about 60 m make a gentle profile.
        const int half = std::max(1, int(30.0f / step));
        for (int pass = 0; pass < 2; ++pass) {
            // Prefix sums give each window's mean from one subtraction. They are built before the
            // heights are overwritten, so smoothed values do not leak into later means of the same
            // pass. Near the road's ends the window shrinks and the divisor with it.
            std::vector<float> prefix(rs.size() + 1, 0);
            for (size_t i = 0; i < rs.size(); ++i) prefix[i + 1] = prefix[i] + rs[i].h;
            for (size_t i = 0; i < rs.size(); ++i) {
                const size_t lo = i >= size_t(half) ? i - half : 0, hi = std::min(rs.size(), i + half + 1);
                rs[i].h = std::max(minRoad, (prefix[hi] - prefix[lo]) / float(hi - lo));
            }
        }
        const float rise = road.maxGrade * step;
        // The first sample keeps its height and each later one may differ from its neighbour by at
        // most `rise`. With a grade of 0.08 and a step of 4 m that is 0.32 m, so heights 10, 12
        // become 10, 10.32.
        for (size_t i = 1; i < rs.size(); ++i) rs[i].h = Mathf::Clamp(rs[i].h, rs[i - 1].h - rise, rs[i - 1].h + rise);
        for (size_t i = rs.size() - 1; i-- > 0;) rs[i].h = Mathf::Clamp(rs[i].h, rs[i + 1].h - rise, rs[i + 1].h + rise);
        roads.push_back(std::move(rs));
    }

    // Lakes: a bowl below the water line with a steep bank around it.
    for (const LakeDef& lake : s.lakes) {
        const float bank = 10.0f;
        const float reach = lake.radius + bank;
        const float cx = lake.centre.x - s.origin.x, cz = lake.centre.y - s.origin.z;
        // A lake wholly outside the grid gives an empty range, and the loops do nothing.
        const int x0 = std::max(0, int((cx - reach) / cellX)), x1 = std::min(n - 1, int((cx + reach) / cellX) + 1);
        const int z0 = std::max(0, int((cz - reach) / cellZ)), z1 = std::min(n - 1, int((cz + reach) / cellZ) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float r = std::hypot(x * cellX - cx, z * cellZ - cz);
                float target;
                if (r < lake.radius) {
                    const float q = r / lake.radius;
                    // With water at 12 and a depth of 4, the bed is at 7.5 in the centre and
                    // curves up to 11.5 at the radius. The bank then climbs 40 m over its 10 m,
                    // reaching 31.5 halfway.
                    target = s.waterLevel - lake.depth * (1 - q * q) - 0.5f;
                } else if (r < reach) {
                    target = s.waterLevel - 0.5f + (r - lake.radius) / bank * 40.0f;
                } else {
                    continue;
                }
                float& v = h[size_t(z) * n + x];
                // Lakes only cut: land already lower stays, and where lakes overlap the deeper one
                // wins.
                v = std::min(v, target);
            }
    }

    // Where a road crosses water it becomes a bridge, a few metres longer each side.
    for (auto& rs : roads) {
        std::vector<bool> wet(rs.size(), false);
        // A sample is wet where the land now lies below the water surface or more than 1.5 m below
        // the road. With water at 12 and the road at 20, ground under 18.5 counts, so a dip that
        // the smoothed profile passes over gets a bridge too. Without water nothing is wet.
        for (size_t i = 0; i < rs.size(); ++i)
            wet[i] = Bilinear(h, n, gridX(rs[i].x), gridZ(rs[i].z)) < std::max(s.waterLevel, rs[i].h - 1.5f) &&
                     s.waterLevel > 0;
        const int extend = int(std::ceil(6.0f / step));
        for (size_t i = 0; i < rs.size(); ++i) {
            if (!wet[i]) continue;
            const size_t lo = i >= size_t(extend) ? i - extend : 0, hi = std::min(rs.size() - 1, i + extend);
            // The widened run goes into `bridge`, not `wet`, so the extension does not feed itself
            // and spread along the road.
            for (size_t k = lo; k <= hi; ++k) rs[k].bridge = true;
        }
    }

    // Flatten the land along every road, blending out over the shoulder.
    std::vector<float> bestD(h.size(), std::numeric_limits<float>::max());
    std::vector<float> bestH(h.size(), 0);
    std::vector<float> bestBlend(h.size(), 0);
    std::vector<uint8_t> bestBridge(h.size(), 0);
    // Each grid sample takes its height, blend and bridge flag from the nearest centre line sample
    // of any road, so where roads cross the closer one decides. On a tie the earlier one stands.
    for (size_t ri = 0; ri < roads.size(); ++ri) {
        const RoadDef& road = s.roads[ri];
        const float reach = road.width * 0.5f + road.shoulder;
        for (const RoadSample& r : roads[ri]) {
            const float gx = gridX(r.x), gz = gridZ(r.z);
            const int x0 = std::max(0, int(gx - reach / cellX)), x1 = std::min(n - 1, int(gx + reach / cellX) + 1);
            const int z0 = std::max(0, int(gz - reach / cellZ)), z1 = std::min(n - 1, int(gz + reach / cellZ) + 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const float d = std::hypot((x - gx) * cellX, (z - gz) * cellZ);
                    const size_t i = size_t(z) * n + x;
                    if (d >= reach || d >= bestD[i]) continue;
                    bestD[i] = d;
                    bestH[i] = r.h;
                    bestBridge[i] = r.bridge;
                    // Full strength across the flat width, then a smooth fall to 0 at the
                    // shoulder's edge. With width 10 and shoulder 10, a sample 10 m from the
                    // centre line gets 0.5.
                    bestBlend[i] = d <= road.width * 0.5f
                                       ? 1.0f
                                       : 1.0f - Mathf::SmoothStep(0, 1, (d - road.width * 0.5f) / std::max(0.01f, road.shoulder));
                }
        }
    }
    std::vector<float> paint(h.size(), 0.0f);
    // A second pass over the roads, because the bridge flags are final only once all roads have
    // competed for each sample.
    for (size_t ri = 0; ri < roads.size(); ++ri) {
        const float half = s.roads[ri].width * 0.5f;
        for (const RoadSample& r : roads[ri]) {
            const float gx = gridX(r.x), gz = gridZ(r.z);
            const int x0 = std::max(0, int(gx - (half + 1) / cellX)), x1 = std::min(n - 1, int(gx + (half + 1) / cellX) + 1);
            const int z0 = std::max(0, int(gz - (half + 1) / cellZ)), z1 = std::min(n - 1, int(gz + (half + 1) / cellZ) + 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = size_t(z) * n + x;
                    if (bestBridge[i]) continue;
                    const float d = std::hypot((x - gx) * cellX, (z - gz) * cellZ);
                    // With a half width of 5, a sample 5.4 m from the centre line gets 0.6; the
                    // strongest value of any road sample is kept.
                    paint[i] = std::max(paint[i], Mathf::Clamp01(1.0f - (d - half)));
                }
        }
    }
    roadPaint_ = std::move(paint);
    for (size_t i = 0; i < h.size(); ++i) {
        // Land under a bridge keeps its carved shape; blending it here would fill the lake up to
        // the deck.
        if (bestD[i] == std::numeric_limits<float>::max() || bestBridge[i]) continue;
        // Roads sit a little above the land they cross so the wheels never dig in.
        h[i] = Mathf::LerpUnclamped(h[i], bestH[i] - 0.05f, bestBlend[i]);
    }
    // Clamped last, after all cutting and blending. A lake bed that works out at -2.5 becomes flat
    // at 0.
    for (float& v : h) v = Mathf::Clamp(v, 0.0f, s.size.y);
    heights_ = std::move(h);

    // Bridge decks (and rails) over the wet runs, one box per few metres.
    const float seg = 6.0f;
    for (size_t ri = 0; ri < roads.size(); ++ri) {
        const auto& rs = roads[ri];
        size_t i = 0;
        while (i < rs.size()) {
            if (!rs[i].bridge) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < rs.size() && rs[j + 1].bridge) ++j;
            // With a step of 4 m each box spans one interval; with 1 m it spans six.
            const int stride = std::max(1, int(seg / step));
            for (size_t a = i; a < j; a += stride) {
                const size_t b = std::min(j, a + stride);
                const Vector3 pa{rs[a].x, s.origin.y + rs[a].h, rs[a].z}, pb{rs[b].x, s.origin.y + rs[b].h, rs[b].z};
                const float flat = std::hypot(pb.x - pa.x, pb.z - pa.z);
                // Samples from repeated road points coincide and give no direction for a yaw.
                if (flat < 0.01f) continue;
                // Yaw and pitch turn the box's z axis to run from pa to pb; the pitch is negative
                // where the road climbs.
                const float yaw = std::atan2(pb.x - pa.x, pb.z - pa.z) * Mathf::Rad2Deg;
                const float pitch = -std::atan2(pb.y - pa.y, flat) * Mathf::Rad2Deg;
                const Quaternion rot = Quaternion::Euler(pitch, yaw, 0);
                // The extra 0.6 m makes neighbouring boxes overlap, which covers the joints where
                // the direction changes.
                const float len = Vector3::Distance(pa, pb) + 0.6f;
                const Vector3 mid = (pa + pb) * 0.5f;
                const Vector3 up = rot * Vector3::up, right = rot * Vector3::right;
                const BridgeStyle& st = s.bridges;
                // Lowered by half the thickness so that the top face, not the centre, follows the
                // road's profile. GroundHeight finds the top again from the same offset.
                bridges_.push_back({mid - up * (st.thickness * 0.5f), {st.width, st.thickness, len}, rot, true});
                // Rails are 0.4 m wide and centred 0.2 m beyond the deck's edge, so they take
                // nothing from the driving width.
                if (st.railHeight > 0)
                    for (float side : {-1.0f, 1.0f})
                        bridges_.push_back({mid + right * (side * (st.width * 0.5f + 0.2f)) + up * (st.railHeight * 0.5f),
                                            {0.4f, st.railHeight, len}, rot, false});
            }
            i = j + 1;
        }
    }
}
