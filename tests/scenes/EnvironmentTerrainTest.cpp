// The terrain made from an environment description: the same every time, roads
// drivable (level across, within their grade along), water under the lakes and
// bridges wherever a road crosses one.

#include <gtest/gtest.h>

#include <cmath>

#include "scenes/content/EnvironmentSpec.h"

namespace {

EnvironmentSpec Offroad() {
    EnvironmentSpec spec;
    ContentErrors errors;
    EXPECT_TRUE(LoadEnvironment("offroad", spec, errors)) << FormatErrors(errors);
    return spec;
}

}  // namespace

TEST(EnvironmentTerrain, SameDescriptionGivesSameHeights) {
    const EnvironmentSpec spec = Offroad();
    EXPECT_EQ(EnvironmentTerrain(spec).heights(), EnvironmentTerrain(spec).heights());
}

TEST(EnvironmentTerrain, RoadsAreDrivableAndCrossWaterOnBridges) {
    const EnvironmentTerrain t(Offroad());
    const EnvironmentSpec& s = t.spec();
    ASSERT_FALSE(s.roads.empty());
    const RoadSpec& road = s.roads[0];
    float previous = NAN;
    int onBridge = 0;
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
            EXPECT_LE(std::fabs(h - previous), road.maxGrade * seg + 0.35f) << "too steep at point " << i;
        }
        previous = h;
        EXPECT_GT(h, s.waterLevel + 1.0f) << "road under water at point " << i;
        if (t.TerrainHeight(a.x, a.y) < s.waterLevel) ++onBridge;
    }
    EXPECT_GT(onBridge, 0) << "the road never crosses water";
    EXPECT_FALSE(t.bridges().empty());
    for (const LakeSpec& lake : s.lakes) EXPECT_LT(t.TerrainHeight(lake.centre.x, lake.centre.y), s.waterLevel);
}
