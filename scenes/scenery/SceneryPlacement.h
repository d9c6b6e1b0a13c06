#pragma once
// Where the trees, rocks, bushes and grass of an environment stand: scattered
// over its terrain from the environment's seed (never the game's shared random
// source: headless runs stay identical), off everything the keep-out lists,
// thinner on steep slopes, woods and meadows from a smooth noise field.
//
// The copies are grouped by kind and by square patch of land, and each patch
// lists its copies in an order in which any leading share is spread evenly
// over it (a lower quality draws only a share).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/MeshInstances.h"
#include "scenes/content/EnvironmentDef.h"

class SceneryKeepOut;

/// Growing things and stones first, then what people put along roads and round the parking yard.
enum class SceneryKind : uint8_t {
    Pine, Broadleaf, Birch, Rock, Bush, Grass,
    Fence, Chevron, DirectionBoard, LightPole, YardFence
};
inline constexpr int kSceneryKinds = 11;

/// Side of a patch of land (m): one drawn component per kind and patch.
inline constexpr float kSceneryPatch = 128;

/// How a kind is placed.
struct SceneryRule {
    SceneryKind kind;
    const char* name;
    /// The footprint kept off roads, routes and pieces at scale 1 (m): trunks and canopies, a rock's width.
    float radius;
    /// Copies are scaled evenly in this range.
    float minScale, maxScale;
    /// Not drawn beyond this distance from the camera (m); 0 for as far as the camera sees.
    float drawDistance;
    /// Thinned by the quality's scenery density (a fence or a sign is whole or not there).
    bool thinned;
};

/// The rule of `kind`.
const SceneryRule& RuleOf(SceneryKind kind);

/// One copy placed, in world metres, before it is grouped into patches.
struct ScenerySpot {
    SceneryKind kind;
    Vector3 position;
    /// Degrees about +Y.
    float yaw;
    float scale;
    /// Breaks ties in the spread order.
    uint64_t tie;
};

/// The copies of one kind on one patch.
struct SceneryPatch {
    SceneryKind kind;
    /// The patch's centre on the ground (world m); the copies stand relative to it.
    Vector3 centre;
    /// In spread order.
    std::vector<MeshInstance> copies;
};

struct SceneryLayout {
    std::vector<SceneryPatch> patches;
    /// Copies of `kind` on every patch.
    size_t Count(SceneryKind kind) const;
};

/// The scenery of `terrain`, kept off `keepOut`: the same inputs give the same layout, copy for copy.
SceneryLayout PlaceScenery(const EnvironmentTerrain& terrain, const SceneryKeepOut& keepOut);
/// PlaceScenery, kept for the process while the terrain and the keep-out are the same.
std::shared_ptr<const SceneryLayout> SceneryLayoutCached(const EnvironmentTerrainRef& terrain,
                                                         const SceneryKeepOut& keepOut);

/// Fences in stretches along the roads, chevrons on the outside of bends, a few direction boards;
/// the parking yard's light poles and its fence. Beside the roads' running surfaces, never on them, and
/// off everything else the keep-out lists.
void PlaceRoadside(const EnvironmentTerrain& terrain, const SceneryKeepOut& keepOut, std::vector<ScenerySpot>& out);

/// An order of `points` (0..1 across a patch on each side) in which any leading share is spread over the
/// patch as the whole is: split in quadrants, each ordered the same way, then taken from in turn by
/// their share, so every prefix holds each quadrant's share to within one point, and so on down.
std::vector<size_t> SpreadOrder(const std::vector<Vector2>& points);

/// Rise over run of the land at (x, z) (0 flat, 1 at 45 degrees).
float TerrainSlope(const EnvironmentTerrain& terrain, float x, float z);
