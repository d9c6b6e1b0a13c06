// The shipped content files: everything validates, levels grow and leave time to
// drive, and stops stand on the route. Bad files are ContentErrorsTest's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/math/Mathf.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/StoreDef.h"
#include "scenes/content/VehicleDef.h"

namespace {

std::string Messages(const ContentErrors& e) { return FormatErrors(e); }

/// Where along the offroad main road (m from its first point) the point nearest `p` lies.
float ArcLength(const std::vector<Vector2>& road, Vector3 p) {
    float best = 1e30f, bestArc = 0, arc = 0;
    for (size_t i = 1; i < road.size(); ++i) {
        const Vector2 a = road[i - 1], b = road[i];
        const float dx = b.x - a.x, dz = b.y - a.y, len = std::hypot(dx, dz);
        const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.y) * dz) / (len * len), 0.0f, 1.0f);
        const float d = std::hypot(a.x + dx * t - p.x, a.y + dz * t - p.z);
        if (d < best) best = d, bestArc = arc + t * len;
        arc += len;
    }
    return bestArc;
}

/// Where the level ends: the destination, the station that completes it, or the drop-off.
std::optional<Vector3> LevelEnd(const LevelDef& l) {
    if (l.finish) return l.finish->at.position;
    if (l.passenger) return l.passenger->dropoff.at.position;
    if (!l.stations.empty() && l.stations.back().isCompleteLevel) return l.stations.back().zone.at.position;
    return std::nullopt;
}

const std::vector<Vector2>& OffroadRoad() {
    static const std::vector<Vector2> road = LoadEnvironmentCached("offroad").terrain->def().roads[0].points;
    return road;
}

/// Road driven from the start marker to the level's end (m).
float RouteLength(const LevelDef& l) {
    const std::optional<Vector3> end = LevelEnd(l);
    return end ? ArcLength(OffroadRoad(), *end) - ArcLength(OffroadRoad(), l.playerposition.position) : 0;
}

}  // namespace

TEST(ContentFiles, EveryShippedFileValidates) {
    ContentErrors errors;
    std::vector<VehicleDef> vehicles;
    EXPECT_TRUE(LoadVehicles(vehicles, errors)) << Messages(errors);
    ASSERT_GE(vehicles.size(), 12u);
    for (size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_EQ(vehicles[i].index, int(i));
        EXPECT_FALSE(vehicles[i].physics.wheels.empty());
    }
    EXPECT_EQ(vehicles[0].price, 0) << "vehicle 0 is always unlocked";
    // The first truck is a few levels' pay away (a level pays 1000 and more); prices rise.
    EXPECT_GE(vehicles[1].price, 1500);
    EXPECT_LE(vehicles[1].price, 3000);
    int videoVehicles = 0;
    for (size_t i = 1; i < vehicles.size(); ++i) {
        EXPECT_GT(vehicles[i].price, vehicles[i - 1].price) << i;
        videoVehicles += vehicles[i].videosToUnlock > 0;
    }
    EXPECT_GE(videoVehicles, 3);
    StoreDef store;
    EXPECT_TRUE(LoadStore(store, errors)) << Messages(errors);
    EXPECT_EQ(store.offers.size(), 3u);

    for (const char* env : {"offroad", "parking"}) {
        EnvironmentDef def;
        EXPECT_TRUE(LoadEnvironment(env, def, errors)) << Messages(errors);
    }
    int withoutTrailer = 0;
    for (int n = 1; n <= kChallangeLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeChallange, n, l, errors)) << Messages(errors);
        EXPECT_EQ(l.environment, "offroad");
        if (!l.properties.isTrailor) {
            ++withoutTrailer;
            EXPECT_TRUE(l.attach.has_value()) << n;
        }
        EXPECT_FALSE(l.checkpoints.empty()) << n;
    }
    EXPECT_GE(withoutTrailer, 8);
    for (int n = 1; n <= kParkingLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeParking, n, l, errors)) << Messages(errors);
        EXPECT_TRUE(l.parkingSpot.has_value());
    }
    LevelDef free;
    EXPECT_TRUE(LoadLevel(kModeFree, 1, free, errors)) << Messages(errors);
    EXPECT_FALSE(free.coins.empty());
    EXPECT_EQ(free.timeForFreeCoin, 300);
}

TEST(ContentFiles, LevelsGrowAndLeaveTimeToDrive) {
    float previous = 0;
    int reward = 0;
    ContentErrors errors;
    for (int n = 1; n <= kChallangeLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeChallange, n, l, errors)) << Messages(errors);
        const float route = RouteLength(l);
        ASSERT_GT(route, 0) << "level " << n << " has no end";
        EXPECT_GE(route, previous * 0.9f) << "level " << n << " is much shorter than the one before";
        previous = std::max(previous, route);
        // Driven at 60 % of the limit the route must fit with 40 % and 30 s to spare, plus
        // the time each stop takes: a coupling or a station 20 s, the passenger's two rings 15 s.
        const float drive = route / (0.6f * l.properties.speedLimiter / 3.6f);
        const float stops = (l.attach ? 20.0f : 0.0f) + 20.0f * float(l.stations.size()) + (l.passenger ? 15.0f : 0.0f);
        EXPECT_GE(l.properties.levelTime, drive * 1.4f + 30 + stops - 1) << "level " << n;
        if (n > 1) {
            EXPECT_GT(l.properties.Reward, reward) << "level " << n << " pays no more than the one before";
        }
        reward = l.properties.Reward;
    }
    LevelDef first, last;
    ASSERT_TRUE(LoadLevel(kModeChallange, 1, first, errors));
    ASSERT_TRUE(LoadLevel(kModeChallange, 25, last, errors));
    EXPECT_NEAR(RouteLength(first), 300, 80);
    EXPECT_NEAR(RouteLength(last), 1500, 250);
}

namespace {

/// Largest rise across the footprint of `v`, along its length or its width (fraction).
float Grade(const EnvironmentTerrain& t, const LevelVolume& v) {
    const float rad = v.at.yaw * Mathf::Deg2Rad;
    const Vector3 fwd{std::sin(rad), 0, std::cos(rad)}, right{std::cos(rad), 0, -std::sin(rad)};
    const Vector3 c = v.at.position;
    auto h = [&](Vector3 p) { return t.GroundHeight(p.x, p.z); };
    const float halfL = v.size.z * 0.5f, halfW = v.size.x * 0.5f - 1;  // the edge metre is shoulder
    const float along = std::fabs(h(c + fwd * halfL) - h(c - fwd * halfL)) / (2 * halfL);
    const float across = std::fabs(h(c + right * halfW) - h(c - right * halfW)) / (2 * halfW);
    return std::max(along, across);
}

/// On the painted road surface, not on a bridge deck.
bool OnRoad(const EnvironmentTerrain& t, Vector3 p) {
    const EnvironmentDef& d = t.def();
    const int n = t.samples();
    const int ix = int(std::lround((p.x - d.origin.x) / d.size.x * float(n - 1)));
    const int iz = int(std::lround((p.z - d.origin.z) / d.size.z * float(n - 1)));
    if (ix < 0 || iz < 0 || ix >= n || iz >= n) return false;
    return t.roadPaint()[size_t(iz * n + ix)] > 0.99f && std::fabs(t.GroundHeight(p.x, p.z) - t.TerrainHeight(p.x, p.z)) < 0.01f;
}

/// Each stop zone stands on the road, level enough to stop a loaded rig in, along and across.
void ExpectStopGround(const EnvironmentTerrain& t, const LevelVolume& v, const std::string& what) {
    const float rad = v.at.yaw * Mathf::Deg2Rad;
    const Vector3 fwd{std::sin(rad), 0, std::cos(rad)};
    for (float along : {-0.5f, 0.0f, 0.5f}) {
        const Vector3 p = v.at.position + fwd * (along * (v.size.z - 2));
        EXPECT_TRUE(OnRoad(t, p)) << what << " leaves the road at (" << p.x << ", " << p.z << ")";
    }
    EXPECT_LT(Grade(t, v), 0.035f) << what << " is on a slope";
}

}  // namespace

TEST(ContentFiles, StationsAndPassengersStandOnTheRouteWithTheChainThroughThem) {
    const EnvironmentTerrain& t = *LoadEnvironmentCached("offroad").terrain;
    const std::vector<Vector2>& road = OffroadRoad();
    auto arc = [&](Vector3 p) { return ArcLength(road, p); };
    ContentErrors errors;
    int stationLevels = 0, park = 0, fuelPark = 0, endAtStation = 0, passengerLevels = 0;
    for (int n = 1; n <= kChallangeLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeChallange, n, l, errors)) << Messages(errors);
        const float start = arc(l.playerposition.position);
        const float end = arc(*LevelEnd(l));
        std::vector<float> chain;
        for (const LevelPlacement& c : l.checkpoints) chain.push_back(arc(c.position));
        EXPECT_TRUE(std::is_sorted(chain.begin(), chain.end())) << "the chain doubles back";
        if (!l.stations.empty()) ++stationLevels;
        for (size_t i = 0; i < l.stations.size(); ++i) {
            const LevelStationDef& st = l.stations[i];
            const std::string what = "station " + std::to_string(i);
            (st.kind == kStationPark ? park : fuelPark)++;
            ExpectStopGround(t, st.zone, what);
            EXPECT_TRUE(OnRoad(t, st.position.position)) << what;
            const float zone = arc(st.zone.at.position), parked = arc(st.position.position);
            const float halfLength = st.zone.size.z * 0.5f;
            EXPECT_GE(st.zone.size.x, 10.0f) << what << " is narrower than the road";
            // The parked rig, its nose 4.4 m ahead of the truck and the tanker's tail 11.1 m behind, is in the zone.
            EXPECT_LE(parked + 4.4f, zone + halfLength) << what;
            EXPECT_GE(parked - 11.1f, zone - halfLength) << what;
            EXPECT_LT(std::fabs(Mathf::DeltaAngle(st.position.yaw, st.zone.at.yaw)), 10.0f) << what << " parks across the road";
            EXPECT_GT(zone, start + (l.attach ? 60.0f : 0.0f)) << what << " comes before the start or the coupling";
            // The cut-scene moves the truck from the zone's edge to its marker: no checkpoint may sit there.
            for (float c : chain)
                EXPECT_FALSE(c > zone - halfLength - 5 && c < parked + 6) << what << " hides checkpoint at " << c;
            if (st.isCompleteLevel) {
                ++endAtStation;
                EXPECT_FALSE(l.finish.has_value());
                EXPECT_TRUE(chain.empty() || chain.back() < zone - halfLength) << "the chain runs past the last station";
            } else {
                const bool next = std::any_of(chain.begin(), chain.end(), [&](float c) { return c > parked + 6 && c < parked + 40; });
                EXPECT_TRUE(next) << what << ": no checkpoint just after it leads the route on";
                EXPECT_LT(zone + halfLength, end) << what << " is past the level's end";
            }
        }
        if (l.passenger) {
            ++passengerLevels;
            ExpectStopGround(t, l.passenger->pickup, "pick-up");
            ExpectStopGround(t, l.passenger->dropoff, "drop-off");
            const float pickup = arc(l.passenger->pickup.at.position);
            EXPECT_GT(pickup, start + 100);
            EXPECT_GT(end, pickup + 200) << "the drop-off is not a drive away";
            EXPECT_TRUE(chain.empty() || chain.back() < pickup - l.passenger->pickup.size.z) << "the chain runs past the pick-up";
            EXPECT_LT(Vector3::Distance(l.passenger->passenger.position, l.passenger->pickup.at.position), 12.0f)
                << "the passenger waits away from the pick-up";
        }
    }
    EXPECT_GE(stationLevels, 10);
    EXPECT_GE(park, 4);
    EXPECT_GE(fuelPark, 4);
    EXPECT_GE(endAtStation, 3);
    EXPECT_EQ(passengerLevels, 3);
}
