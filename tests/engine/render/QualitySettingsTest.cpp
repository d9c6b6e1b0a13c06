// A level held for the run (the command line's) outlasts the menu applying
// the player's saved one; out-of-range levels are clamped either way.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/QualitySettings.h"

TEST(QualitySettingsTest, AHeldLevelOutlastsLaterSetsAndIsClampedLikeThem) {
    World w;
    QualitySettings& q = w.Service<QualitySettings>();
    q.SetQualityLevel(0);
    EXPECT_EQ(q.GetQualityLevel(), 0);
    EXPECT_FALSE(q.isHeld());
    q.HoldQualityLevel(5);
    q.SetQualityLevel(2);  // the menu applying the saved preference
    EXPECT_EQ(q.GetQualityLevel(), 5);
    EXPECT_TRUE(q.isHeld());
    q.HoldQualityLevel(-4);
    EXPECT_EQ(q.GetQualityLevel(), 0);
}
