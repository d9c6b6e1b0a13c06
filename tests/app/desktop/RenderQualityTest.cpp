// The graphics quality levels: low gives up what costs most and keeps the
// prototype's cost, medium has the sun's shadow map and the sky's clouds,
// high draws further, finer and softer, and the table is whole.

#include "app/desktop/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderQuality, LowGivesUpTheCostlyEffectsAndHighDrawsFurther) {
    const RenderQuality low = RenderQualityFor(0), medium = RenderQualityFor(2), high = RenderQualityFor(5);

    EXPECT_FALSE(low.blobShadows);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_FALSE(low.specular);
    EXPECT_FALSE(low.cloudLayers > 0 || low.ripples || low.particles) << "no effects at the prototype's cost";
    EXPECT_GT(low.drawDistance, 0) << "a short draw distance";
    EXPECT_GT(low.fadeLength, 0) << "that fades out instead of ending in a hard edge";
    EXPECT_LT(low.fadeLength, low.drawDistance);
    EXPECT_GT(low.textureRedrawFrames, medium.textureRedrawFrames);
    EXPECT_TRUE(RenderQualityFor(1).blobShadows) << "blob shadows where there is no shadow map";

    EXPECT_GT(medium.shadowMapSize, 0);
    EXPECT_FALSE(medium.blobShadows) << "a blob under a mapped shadow would darken it twice";
    EXPECT_TRUE(medium.cloudLayers > 0 && medium.ripples && medium.particles);

    EXPECT_TRUE(high.specular && high.wheelSpokes && high.sunGlow);
    EXPECT_GT(high.drawDistance, 1000) << "beyond the cameras' own far plane";
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
    EXPECT_GT(high.shadowTaps, medium.shadowTaps);
    EXPECT_TRUE(high.sceneryShadows && high.pieceShadows && high.shadowOnEverything);
    EXPECT_EQ(high.sceneryDensity, 1.0f);
    EXPECT_LE(high.textureRedrawFrames, medium.textureRedrawFrames);

    // Each level draws at least as much as the one below it.
    auto far = [](float d) { return d > 0 ? d : 1000.0f; };
    for (int level = 1; level < 6; ++level) {
        SCOPED_TRACE(level);
        const RenderQuality a = RenderQualityFor(level - 1), b = RenderQualityFor(level);
        EXPECT_GE(b.blobShadows || b.shadowMapSize > 0, a.blobShadows || a.shadowMapSize > 0);
        EXPECT_GE(b.shadowMapSize, a.shadowMapSize);
        EXPECT_GE(b.cloudLayers, a.cloudLayers);
        EXPECT_GE(b.pieceShadows, a.pieceShadows);
        EXPECT_LE(b.smallestDrawn, a.smallestDrawn) << "higher levels keep smaller far things";
        EXPECT_GE(b.shadowOnEverything, a.shadowOnEverything);
        EXPECT_GE(b.sceneryShadows, a.sceneryShadows);
        EXPECT_GE(b.specular, a.specular);
        EXPECT_GE(b.coarseTerrainDistance, a.coarseTerrainDistance);
        EXPECT_LE(b.textureRedrawFrames, a.textureRedrawFrames);
        EXPECT_GE(b.sceneryDensity, a.sceneryDensity);
        EXPECT_GE(far(b.sceneryDistance), far(a.sceneryDistance));
        EXPECT_GE(far(b.drawDistance), far(a.drawDistance));
        EXPECT_GT(b.sceneryDensity, 0);
        EXPECT_LE(b.sceneryDensity, 1);
    }
    // Out of range, as a damaged preference could ask: the nearest level.
    EXPECT_EQ(RenderQualityFor(-3).drawDistance, low.drawDistance);
    EXPECT_EQ(RenderQualityFor(9).drawDistance, high.drawDistance);
}

}  // namespace
