#pragma once
// A small level for the walking tests: 40 m of flat ground with an optional
// 6 m box in the middle, handed to the world's navigation.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/nav/NavigationWorld.h"

inline void BuildTestLevel(World& w, bool withBox) {
    NavMeshSource source;
    source.AddQuad(-20, -20, 20, 20, 0);
    if (withBox) source.AddBoxObstacle({0, 1, 0}, {3, 1, 3});
    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    settings.tileSize = 64;
    ASSERT_TRUE(w.Service<NavigationWorld>().Build(source, settings));
}

/// True when p is over the test box's footprint.
inline bool OverTheBox(Vector3 p) { return std::fabs(p.x) < 3 && std::fabs(p.z) < 3; }
