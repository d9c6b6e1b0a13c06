// The terrain made from an environment description: the same every time, roads
// drivable (level across, within their grade along), water under the lakes and
// bridges wherever a road crosses one.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "scenes/content/EnvironmentDef.h"

namespace {

// A load failure is recorded with EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion
// can't be used in a function that returns a value. The definition is therefore returned even
// after a failed load, and the test goes on with it.
EnvironmentDef Offroad() {
    EnvironmentDef def;
    ContentErrors errors;
    EXPECT_TRUE(LoadEnvironment("offroad", def, errors)) << FormatErrors(errors);
    return def;
}

}  // namespace

TEST(EnvironmentTerrain, SameDescriptionGivesSameHeights) {
    const EnvironmentDef def = Offroad();
    EXPECT_EQ(EnvironmentTerrain(def).heights(), EnvironmentTerrain(def).heights());
}

TEST(EnvironmentTerrain, RoadsAreDrivableAndCrossWaterOnBridges) {
    const EnvironmentTerrain t(Offroad());
    const EnvironmentDef& s = t.def();
    ASSERT_FALSE(s.roads.empty());
    const RoadDef& road = s.roads[0];
    // NaN stands for "no earlier point", so the grade check is skipped at the first point.
    float previous = NAN;
    int onBridge = 0;
    // Stops one short of the end because each step needs a next point for its direction. Writing
    // `i + 1 < size` also keeps an empty road from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vector2 a = road.points[i], b = road.points[i + 1];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // Right of travel, for the cross-slope.
        const Vector2 right{(b.y - a.y) / len, -(b.x - a.x) / len};
        const float h = t.GroundHeight(a.x, a.y);
        for (float side : {-3.0f, 3.0f})
            EXPECT_NEAR(t.GroundHeight(a.x + right.x * side, a.y + right.y * side), h, 0.4f)
                << "road tilts across at point " << i;
        if (!std::isnan(previous)) {
            const float seg = std::hypot(a.x - road.points[i - 1].x, a.y - road.points[i - 1].y);
            // The 0.35 m is slack on top of the allowed climb: with a maxGrade of 0.1 and 20 m
            // between points, a difference of up to 2.35 m passes.
            EXPECT_LE(std::fabs(h - previous), road.maxGrade * seg + 0.35f) << "too steep at point " << i;
        }
        previous = h;
        EXPECT_GT(h, s.waterLevel + 1.0f) << "road under water at point " << i;
        // The running surface was just required to be over 1 m above the water. If the terrain at
        // the same spot lies below the water, something else carries the road, so the point counts
        // as a bridge.
        if (t.TerrainHeight(a.x, a.y) < s.waterLevel) ++onBridge;
    }
    EXPECT_GT(onBridge, 0) << "the road never crosses water";
    // Road paint: on the running surface of dry road points, nowhere near the lake centres.
    const int n = t.samples();
    const auto paintAt = [&](float x, float z) {
        // Maps a world position to the nearest sample: with 101 samples, a point halfway across
        // gives 0.5 * 100 = 50. The clamp keeps points on or past the edge inside the grid.
        const int ix = std::clamp(static_cast<int>(std::lround((x - s.origin.x) / s.size.x * (n - 1))), 0, n - 1);
        const int iz = std::clamp(static_cast<int>(std::lround((z - s.origin.z) / s.size.z * (n - 1))), 0, n - 1);
        return t.roadPaint()[static_cast<size_t>(iz * n + ix)];
    };
    ASSERT_EQ(t.roadPaint().size(), t.heights().size());
    int painted = 0, dry = 0;
    for (const Vector2& p : road.points)
        if (t.TerrainHeight(p.x, p.y) > s.waterLevel + 1) {
            ++dry;
            painted += paintAt(p.x, p.y) > 0.5f;
        }
    // Integer arithmetic: 25 dry points give a bound of 22, so at least 23 must be painted. With
    // no dry points the check fails, since 0 is not greater than 0.
    EXPECT_GT(painted, dry * 9 / 10) << painted << " of " << dry << " dry road points painted";
    for (const LakeDef& lake : s.lakes) EXPECT_EQ(paintAt(lake.centre.x, lake.centre.y), 0.0f);
    EXPECT_FALSE(t.bridges().empty());
    for (const LakeDef& lake : s.lakes) EXPECT_LT(t.TerrainHeight(lake.centre.x, lake.centre.y), s.waterLevel);
}
