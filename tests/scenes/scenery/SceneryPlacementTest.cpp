// The scenery of the shipped environments as a player meets it: no tree, rock,
// bush, clump of grass, fence or sign on a road, in the way a truck and tanker
// drive any level, or in a level's pieces; the same every build; and any
// leading share of a patch's copies spread over the patch.
//
// The distances are measured here from the level files and the roads as the
// player sees them (the drawn copies against the markers), not through the
// placement's own keep-out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "scenes/content/ContentCache.h"
#include "scenes/scenery/SceneryKeepOut.h"
#include "scenes/scenery/SceneryPlacement.h"

namespace {

struct P {
    float x, z;
};
P XZ(Vector3 v) { return {v.x, v.z}; }
P XZ(Vector2 v) { return {v.x, v.y}; }
float Dist(P a, P b) { return std::hypot(a.x - b.x, a.z - b.z); }
float SegDist(P p, P a, P b) {
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    return Dist(p, {a.x + dx * t, a.z + dz * t});
}
float HalfDiagonal(Vector3 s) { return 0.5f * std::hypot(s.x, s.z); }

bool Natural(SceneryKind k) { return int(k) <= int(SceneryKind::Grass); }

/// A copy as drawn, in world metres.
struct Copy {
    SceneryKind kind;
    P at;
};

std::vector<Copy> Copies(const SceneryLayout& layout) {
    std::vector<Copy> out;
    for (const SceneryPatch& p : layout.patches)
        for (const MeshInstance& c : p.copies) out.push_back({p.kind, XZ(p.centre + c.position)});
    return out;
}

/// What a player meets on a level: the pieces (each with the room it takes) and the way driven through them.
struct LevelView {
    std::vector<std::pair<P, float>> pieces;
    std::vector<P> way;
};

LevelView View(const LevelDef& l) {
    LevelView v;
    auto piece = [&](Vector3 at, float room) { v.pieces.push_back({XZ(at), room}); };
    // A standing truck and tanker reach about 4 m round the marker's centre line, 18 m back.
    piece(l.playerposition.position, 4);
    v.way.push_back(XZ(l.playerposition.position));
    if (l.attach) {
        piece(l.attach->zone.at.position, HalfDiagonal(l.attach->zone.size));
        v.way.push_back(XZ(l.attach->zone.at.position));
        v.way.push_back(XZ(l.attach->truckPosition.position));
    }
    // Objective zones come in as the player meets them: the nearer of the next checkpoint and the nearest zone.
    std::vector<P> zones;
    for (const LevelStationDef& s : l.stations) {
        piece(s.zone.at.position, HalfDiagonal(s.zone.size) + 4);
        zones.push_back(XZ(s.zone.at.position));
    }
    if (l.passenger) {
        piece(l.passenger->pickup.at.position, HalfDiagonal(l.passenger->pickup.size));
        piece(l.passenger->dropoff.at.position, HalfDiagonal(l.passenger->dropoff.size));
        zones.push_back(XZ(l.passenger->pickup.at.position));
        zones.push_back(XZ(l.passenger->dropoff.at.position));
    }
    size_t next = 0;
    while (next < l.checkpoints.size() || !zones.empty()) {
        const P at = v.way.back();
        auto z = std::min_element(zones.begin(), zones.end(), [&](P a, P b) { return Dist(a, at) < Dist(b, at); });
        if (z != zones.end() && (next == l.checkpoints.size() || Dist(*z, at) <= Dist(XZ(l.checkpoints[next].position), at))) {
            v.way.push_back(*z);
            zones.erase(z);
        } else {
            v.way.push_back(XZ(l.checkpoints[next++].position));
        }
    }
    for (const LevelPlacement& c : l.checkpoints) piece(c.position, 8);  // a gate 16 m across the road
    if (l.finish) {
        piece(l.finish->at.position, HalfDiagonal(l.finish->size) + 4);
        v.way.push_back(XZ(l.finish->at.position));
    }
    if (l.scan) {
        piece(l.scan->zone.at.position, HalfDiagonal(l.scan->zone.size));
        piece(l.scan->gate.position, l.scan->gateWidth * 0.5f + 1);
        v.way.push_back(XZ(l.scan->zone.at.position));
        v.way.push_back(XZ(l.scan->gate.position));
    }
    if (l.parkingSpot) {
        piece(l.parkingSpot->at.position, 0.5f * std::hypot(l.parkingSpot->width, l.parkingSpot->length));
        v.way.push_back(XZ(l.parkingSpot->at.position));
    }
    for (const LevelHurdleDef& h : l.hurdles) piece(h.at.position, HalfDiagonal(FootprintOf(h.kind).size) + 0.5f);
    for (const LevelPlacement& c : l.coins) piece(c.position, 1.5f);
    for (const LevelPlacement& r : l.rings) piece(r.position, 3.5f);
    return v;
}

class ShippedScenery : public testing::TestWithParam<const char*> {};

TEST_P(ShippedScenery, NothingOnARoadAWayDrivenOrALevelPiece) {
    const LoadedEnvironment env = LoadEnvironmentCached(GetParam());
    const EnvironmentTerrain& t = *env.terrain;
    const EnvironmentDef& d = t.def();
    const std::vector<LevelDef> levels = LevelsOnEnvironment(d.name);
    ASSERT_FALSE(levels.empty());
    const SceneryLayout layout = PlaceScenery(t, SceneryKeepOut(t, levels));
    const std::vector<Copy> copies = Copies(layout);
    ASSERT_GT(copies.size(), 100u);

    int faults = 0;
    auto fault = [&](const Copy& c, const std::string& what) {
        if (++faults <= 10)
            ADD_FAILURE() << RuleOf(c.kind).name << " at " << c.at.x << ", " << c.at.z << " " << what;
    };
    for (const Copy& c : copies) {
        // Growing things keep off the shoulder as well; fences and signs stand beside the running surface.
        for (const RoadDef& road : d.roads) {
            const float clear = road.width * 0.5f + (Natural(c.kind) ? road.shoulder : 0.5f);
            for (size_t i = 0; i + 1 < road.points.size(); ++i)
                if (SegDist(c.at, XZ(road.points[i]), XZ(road.points[i + 1])) < clear) {
                    fault(c, "is on road " + road.name);
                    break;
                }
        }
        for (const LakeDef& lake : d.lakes)
            if (Dist(c.at, XZ(lake.centre)) < lake.radius) fault(c, "is in a lake");
        for (const BridgeBox& b : t.bridges())
            if (Dist(c.at, XZ(b.centre)) < b.size.x * 0.5f + 1) fault(c, "is on a bridge");
    }
    for (const LevelDef& l : levels) {
        const LevelView v = View(l);
        for (const Copy& c : copies) {
            for (const auto& [at, room] : v.pieces)
                if (Dist(c.at, at) < room) fault(c, "is in a piece of " + l.file + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
            // A truck and tanker are 2.5 m wide and cut the line a little.
            for (size_t i = 0; i + 1 < v.way.size(); ++i)
                if (SegDist(c.at, v.way[i], v.way[i + 1]) < 3.5f) fault(c, "is in the way driven in " + l.file);
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST_P(ShippedScenery, SameInputsGiveTheSameCopies) {
    const LoadedEnvironment env = LoadEnvironmentCached(GetParam());
    const std::vector<LevelDef> levels = LevelsOnEnvironment(GetParam());
    const SceneryLayout a = PlaceScenery(*env.terrain, SceneryKeepOut(*env.terrain, levels));
    const SceneryLayout b = PlaceScenery(*env.terrain, SceneryKeepOut(*env.terrain, levels));
    ASSERT_EQ(a.patches.size(), b.patches.size());
    for (size_t i = 0; i < a.patches.size(); ++i) {
        ASSERT_EQ(a.patches[i].kind, b.patches[i].kind);
        ASSERT_EQ(a.patches[i].copies.size(), b.patches[i].copies.size());
        for (size_t k = 0; k < a.patches[i].copies.size(); ++k) {
            const MeshInstance &p = a.patches[i].copies[k], &q = b.patches[i].copies[k];
            ASSERT_TRUE(p.position == q.position && p.yaw == q.yaw && p.scale == q.scale) << "patch " << i << " copy " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, ShippedScenery, testing::Values("offroad", "parking"));

TEST(SceneryPlacement, TheOffroadHasEveryKindAndTheYardItsPolesAndFence) {
    for (const char* name : {"offroad", "parking"}) {
        SCOPED_TRACE(name);
        const LoadedEnvironment env = LoadEnvironmentCached(name);
        const SceneryKeepOut keepOut(*env.terrain, LevelsOnEnvironment(name));
        const SceneryLayout layout = PlaceScenery(*env.terrain, keepOut);
        const bool yard = std::string(name) == "parking";
        EXPECT_EQ(!keepOut.yard().empty(), yard);
        for (SceneryKind k : {SceneryKind::Pine, SceneryKind::Broadleaf, SceneryKind::Birch, SceneryKind::Rock,
                              SceneryKind::Bush, SceneryKind::Grass, SceneryKind::Fence})
            EXPECT_GT(layout.Count(k), 0u) << RuleOf(k).name;
        EXPECT_EQ(layout.Count(SceneryKind::LightPole) > 0, yard);
        EXPECT_EQ(layout.Count(SceneryKind::YardFence) > 0, yard);
        if (!yard) {
            EXPECT_GT(layout.Count(SceneryKind::Chevron), 0u) << "the offroad road's bends have no chevrons";
        }
        // Nothing grows inside the yard.
        for (const SceneryPatch& p : layout.patches)
            for (const MeshInstance& c : p.copies)
                if (Natural(p.kind)) {
                    const Vector3 at = p.centre + c.position;
                    ASSERT_FALSE(keepOut.yard().Contains({at.x, at.z})) << RuleOf(p.kind).name;
                }
    }
}

// Lower qualities draw a leading share of each patch: that share must cover the patch as the whole does.
TEST(SceneryPlacement, AnyLeadingShareOfAPatchIsSpreadOverIt) {
    const LoadedEnvironment env = LoadEnvironmentCached("offroad");
    const SceneryLayout layout = PlaceScenery(*env.terrain, SceneryKeepOut(*env.terrain, LevelsOnEnvironment("offroad")));
    int checked = 0;
    for (const SceneryPatch& p : layout.patches) {
        if (p.copies.size() < 80) continue;
        ++checked;
        // Quadrants of the patch, about its centre.
        auto quadrant = [](const MeshInstance& c) { return (c.position.x > 0 ? 1 : 0) + (c.position.z > 0 ? 2 : 0); };
        for (double share : {0.25, 0.5}) {
            const size_t lead = size_t(double(p.copies.size()) * share);
            double all[4] = {}, first[4] = {};
            for (size_t i = 0; i < p.copies.size(); ++i) {
                all[quadrant(p.copies[i])] += 1.0 / double(p.copies.size());
                if (i < lead) first[quadrant(p.copies[i])] += 1.0 / double(lead);
            }
            for (int q = 0; q < 4; ++q)
                EXPECT_NEAR(first[q], all[q], 0.12) << RuleOf(p.kind).name << " patch at " << p.centre.x << ", "
                                                     << p.centre.z << " quadrant " << q << " share " << share;
        }
    }
    EXPECT_GT(checked, 10);
}

TEST(SceneryPlacement, SpreadOrderTakesFromEveryQuadrantByItsShare) {
    // Eight points bunched in one quadrant, two in each of two others, none in the last: every prefix
    // holds each quadrant's share of it to within one point.
    std::vector<Vector2> pts;
    for (int i = 0; i < 8; ++i) pts.push_back({0.05f + 0.05f * float(i), 0.1f});
    for (int i = 0; i < 2; ++i) pts.push_back({0.7f + 0.1f * float(i), 0.2f});
    for (int i = 0; i < 2; ++i) pts.push_back({0.2f, 0.7f + 0.1f * float(i)});
    const std::vector<size_t> order = SpreadOrder(pts);
    ASSERT_EQ(order.size(), pts.size());
    auto quadrant = [&](size_t i) { return (pts[i].x >= 0.5f ? 1 : 0) + (pts[i].y >= 0.5f ? 2 : 0); };
    const double share[4] = {8.0 / 12, 2.0 / 12, 2.0 / 12, 0};
    int seen[4] = {};
    for (size_t k = 0; k < order.size(); ++k) {
        ++seen[quadrant(order[k])];
        for (int q = 0; q < 4; ++q) EXPECT_LE(std::fabs(seen[q] - share[q] * double(k + 1)), 1.0) << "prefix " << k + 1;
    }
    std::vector<size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], i) << "every point once";
}

}  // namespace
