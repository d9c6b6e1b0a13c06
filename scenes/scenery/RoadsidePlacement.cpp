// Fences, signs and the parking yard's poles and fence (declared in SceneryPlacement.h).

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "scenes/scenery/SceneryHash.h"
#include "scenes/scenery/SceneryKeepOut.h"
#include "scenes/scenery/SceneryPlacement.h"

using scenery::Hash;
using scenery::Unit;

namespace {

/// A road's centre line every metre: where, which way (unit, x-z) and how far along (m).
struct RoadPoint {
    Vector2 p, t;
    float s;
};

std::vector<RoadPoint> Sample(const RoadDef& road) {
    std::vector<RoadPoint> out;
    float s = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector2 a = road.points[i], b = road.points[i + 1];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-3f) continue;
        const Vector2 t{(b.x - a.x) / len, (b.y - a.y) / len};
        for (float d = 0; d < len; d += 1.0f) out.push_back({{a.x + t.x * d, a.y + t.y * d}, t, s + d});
        s += len;
    }
    return out;
}

/// Degrees, clockwise from +z seen from above, of a direction on the ground.
float YawOf(Vector2 d) { return std::atan2(d.x, d.y) * Mathf::Rad2Deg; }
/// Right of a direction on the ground.
Vector2 RightOf(Vector2 t) { return {t.y, -t.x}; }
Vector2 Add(Vector2 a, Vector2 b, float k) { return {a.x + b.x * k, a.y + b.y * k}; }

/// How far the road turns (degrees, + to the right) between `back` m behind sample `i` and as far ahead.
float TurnAt(const std::vector<RoadPoint>& rs, size_t i, int back) {
    const size_t a = i >= size_t(back) ? i - back : 0, b = std::min(rs.size() - 1, i + back);
    return Mathf::DeltaAngle(YawOf(rs[a].t), YawOf(rs[b].t));
}

}  // namespace

void PlaceRoadside(const EnvironmentTerrain& terrain, const SceneryKeepOut& keepOut, std::vector<ScenerySpot>& out) {
    const EnvironmentDef& d = terrain.def();
    const uint64_t seed = uint64_t(d.seed) * 0x2545F4914F6CDD1Dull + 0x51D3;
    const SceneryKeepOut::Area& yard = keepOut.yard();
    auto dry = [&](Vector2 p) { return d.waterLevel <= 0 || terrain.TerrainHeight(p.x, p.y) > d.waterLevel + 0.5f; };
    auto inside = [&](Vector2 p) {
        return p.x > d.origin.x + 1 && p.y > d.origin.z + 1 && p.x < d.origin.x + d.size.x - 1 &&
               p.y < d.origin.z + d.size.z - 1;
    };
    // Off the running surfaces and every level's way and pieces; a prop may stand on a shoulder.
    auto clear = [&](Vector2 p, float radius) { return inside(p) && dry(p) && !keepOut.Blocked(p, radius, false); };
    auto put = [&](SceneryKind kind, Vector2 p, float yaw, uint64_t tie) {
        // Chevrons a little larger than life: they must read at speed from the far side of a bend.
        const float scale = kind == SceneryKind::Chevron ? 1.35f : 1.0f;
        out.push_back({kind, {p.x, terrain.TerrainHeight(p.x, p.y), p.y}, yaw, scale, tie});
    };

    for (size_t ri = 0; ri < d.roads.size(); ++ri) {
        const RoadDef& road = d.roads[ri];
        const std::vector<RoadPoint> rs = Sample(road);
        if (rs.size() < 3) continue;
        const float half = road.width * 0.5f;

        // Fences: stretches of 35-75 m on either side, in about four blocks of ten.
        const float block = 90, fenceOffset = half + 2.8f, bay = 4;
        for (int side : {-1, 1}) {
            for (int b = 0; b * block < rs.back().s; ++b) {
                const uint64_t h = Hash(seed, int64_t(ri), b, side);
                if (Unit(h, 0) >= 0.4f || keepOut.yard().Contains(rs[std::min(rs.size() - 1, size_t(b * block))].p)) continue;
                const float s0 = b * block + 10 * Unit(h, 1), s1 = s0 + 35 + 40 * Unit(h, 2);
                for (float s = s0; s + bay < s1 && size_t(s + bay) < rs.size(); s += bay) {
                    const RoadPoint& a = rs[size_t(s)];
                    const RoadPoint& e = rs[size_t(s + bay)];
                    const Vector2 pa = Add(a.p, RightOf(a.t), side * fenceOffset);
                    const Vector2 pe = Add(e.p, RightOf(e.t), side * fenceOffset);
                    const Vector2 mid{(pa.x + pe.x) * 0.5f, (pa.y + pe.y) * 0.5f};
                    if (!clear(pa, 0.3f) || !clear(mid, 0.3f) || !clear(pe, 0.3f)) continue;
                    if (TerrainSlope(terrain, pa.x, pa.y) > 0.6f) continue;
                    put(SceneryKind::Fence, pa, YawOf({pe.x - pa.x, pe.y - pa.y}), Hash(seed, 11, int64_t(ri), int64_t(s)));
                }
            }
        }

        // Chevrons every 12 m round the outside of every bend sharper than 14 degrees in 20 m.
        const float chevronOffset = half + 2.2f;
        float lastChevron = -1e9f;
        for (size_t i = 0; i < rs.size(); ++i) {
            const float turn = TurnAt(rs, i, 10);
            if (std::fabs(turn) < 14 || rs[i].s - lastChevron < 12) continue;
            // Board faces the bend's inside; it stands on the outside.
            const Vector2 right = RightOf(rs[i].t);
            const Vector2 inward = turn > 0 ? right : Vector2{-right.x, -right.y};
            const Vector2 p = Add(rs[i].p, inward, -chevronOffset);
            if (!clear(p, RuleOf(SceneryKind::Chevron).radius)) continue;
            put(SceneryKind::Chevron, p, YawOf(inward), Hash(seed, 12, int64_t(ri), int64_t(i)));
            lastChevron = rs[i].s;
        }

        // A direction board every 400 m or so for each way along the road, on its right, facing its drivers.
        const float boardOffset = half + 3.4f;
        for (int way : {1, -1}) {
            for (int k = 0;; ++k) {
                const float s = 60 + k * 400.0f + 80 * Unit(Hash(seed, 13, int64_t(ri), k * way), 0);
                if (s >= rs.back().s) break;
                const size_t i = std::min(rs.size() - 1, size_t(s));
                if (std::fabs(TurnAt(rs, i, 15)) > 8) continue;
                const Vector2 t{rs[i].t.x * way, rs[i].t.y * way};
                const Vector2 p = Add(rs[i].p, RightOf(t), boardOffset);
                if (!clear(p, RuleOf(SceneryKind::DirectionBoard).radius)) continue;
                put(SceneryKind::DirectionBoard, p, YawOf({-t.x, -t.y}), Hash(seed, 14, int64_t(ri), k * way));
            }
        }

        // The yard's lights along its lanes, on alternate sides, the lamp over the lane.
        if (!yard.empty()) {
            int n = 0;
            for (size_t i = 0; i < rs.size(); i += 26) {
                if (!yard.Contains(rs[i].p, -2)) continue;
                const float side = (n++ % 2) ? 1.0f : -1.0f;
                const Vector2 right = RightOf(rs[i].t);
                const Vector2 p = Add(rs[i].p, right, side * (half + 1.5f));
                if (!clear(p, RuleOf(SceneryKind::LightPole).radius)) continue;
                put(SceneryKind::LightPole, p, YawOf({-right.x * side, -right.y * side}), Hash(seed, 15, int64_t(ri), int64_t(i)));
            }
        }
    }

    // The yard's fence: 4 m bays round its edge, open where a lane passes through.
    if (!yard.empty()) {
        const Vector2 c[4] = {yard.min, {yard.max.x, yard.min.y}, yard.max, {yard.min.x, yard.max.y}};
        for (int e = 0; e < 4; ++e) {
            const Vector2 a = c[e], b = c[(e + 1) % 4];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            const Vector2 t{(b.x - a.x) / len, (b.y - a.y) / len};
            for (float s = 0; s + 4 <= len + 0.01f; s += 4) {
                const Vector2 p = Add(a, t, s), q = Add(a, t, s + 4), m = Add(a, t, s + 2);
                if (!clear(p, 1) || !clear(m, 1) || !clear(q, 1)) continue;
                put(SceneryKind::YardFence, p, YawOf(t), Hash(seed, 16, e, int64_t(s)));
            }
        }
    }
}
