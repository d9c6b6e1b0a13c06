// The graphics quality levels: medium is the game's own look, low gives up
// what costs most, high draws further and finer, and the table is whole.

#include "app/desktop/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderQuality, LowGivesUpTheCostlyEffectsAndHighDrawsFurther) {
    const RenderQuality low = RenderQualityFor(0), medium = RenderQualityFor(2), high = RenderQualityFor(5);
    const RenderQuality game;  // the look the renderer had before levels chose it
    EXPECT_EQ(medium.blobShadows, game.blobShadows);
    EXPECT_EQ(medium.drawDistance, game.drawDistance);
    EXPECT_EQ(medium.coarseTerrainDistance, game.coarseTerrainDistance);
    EXPECT_EQ(medium.textureRedrawFrames, game.textureRedrawFrames);

    EXPECT_FALSE(low.blobShadows);
    EXPECT_FALSE(low.specular);
    EXPECT_GT(low.drawDistance, 0) << "a short draw distance";
    EXPECT_GT(low.fadeLength, 0) << "that fades out instead of ending in a hard edge";
    EXPECT_LT(low.fadeLength, low.drawDistance);
    EXPECT_GT(low.textureRedrawFrames, medium.textureRedrawFrames);

    EXPECT_TRUE(high.blobShadows && high.specular && high.wheelSpokes && high.sunGlow);
    EXPECT_GT(high.drawDistance, 1000) << "beyond the cameras' own far plane";
    EXPECT_LE(high.textureRedrawFrames, medium.textureRedrawFrames);

    // Each level draws at least as much as the one below it.
    for (int level = 1; level < 6; ++level) {
        SCOPED_TRACE(level);
        const RenderQuality a = RenderQualityFor(level - 1), b = RenderQualityFor(level);
        EXPECT_GE(b.blobShadows, a.blobShadows);
        EXPECT_GE(b.specular, a.specular);
        EXPECT_GE(b.coarseTerrainDistance, a.coarseTerrainDistance);
        EXPECT_LE(b.textureRedrawFrames, a.textureRedrawFrames);
        const float far = [](const RenderQuality& q) { return q.drawDistance > 0 ? q.drawDistance : 1000.0f; }(b);
        const float nearer = a.drawDistance > 0 ? a.drawDistance : 1000.0f;
        EXPECT_GE(far, nearer);
    }
    // Out of range, as a damaged preference could ask: the nearest level.
    EXPECT_EQ(RenderQualityFor(-3).drawDistance, low.drawDistance);
    EXPECT_EQ(RenderQualityFor(9).drawDistance, high.drawDistance);
}

}  // namespace
