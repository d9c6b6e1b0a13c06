#pragma once
// The one-off drawn models of an environment, in world metres: its bridges'
// decks and railings over the colliders the terrain gives (which stay exactly
// as they are), and the distant hills round the terrain's edge. Made once per
// terrain per process.

#include <vector>

#include "scenes/content/EnvironmentDef.h"
#include "scenes/scenery/SceneryModels.h"

/// Planks, girders, piers and railings of every bridge of `terrain`, one mesh per material; empty without bridges.
const std::vector<SceneryPart>& BridgeParts(const EnvironmentTerrainRef& terrain);
/// A ring of low hills from the terrain's edge (meeting its heights there) out to `kHillsReach` beyond it.
const std::vector<SceneryPart>& DistantHillParts(const EnvironmentTerrainRef& terrain);
/// One disc of water per lake, a little wider than the lake's bank, at the water level.
const std::vector<SceneryPart>& LakeParts(const EnvironmentTerrainRef& terrain);

/// The same, made afresh (what the first use costs).
std::vector<SceneryPart> MakeBridgeParts(const EnvironmentTerrain& terrain);
std::vector<SceneryPart> MakeDistantHillParts(const EnvironmentTerrain& terrain);

/// How far past the terrain's edge the distant hills reach (m).
inline constexpr float kHillsReach = 700;
