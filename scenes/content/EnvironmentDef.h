#pragma once
// An environment: the terrain every level of one kind shares (the offroad hills
// with their lakes, roads and bridges; the parking yard). The file is a compact
// description; EnvironmentTerrain turns it into heights the same way every time.
//
// World frame: x and z in metres, the terrain's minimum corner at `origin`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "scenes/content/ContentError.h"

struct HillsDef {
    int count = 0;
    /// m; each hill is a smooth bump reaching zero at its radius.
    float minRadius = 50, maxRadius = 150;
    /// m; negative heights make hollows.
    float minHeight = 0, maxHeight = 10;
};

struct LakeDef {
    Vector2 centre;  ///< x, z (m)
    float radius = 20;
    /// m below the water level at the centre.
    float depth = 4;
};

struct RoadDef {
    std::string name;
    /// Flat width (m) and the width beyond it over which the road blends into the land (m).
    float width = 10, shoulder = 10;
    /// Steepest rise or fall along the road (fraction, 0.07 = 7 %).
    float maxGrade = 0.08f;
    /// Centre line (x, z), at least two points.
    std::vector<Vector2> points;
};

struct BridgeStyle {
    float width = 10;
    float thickness = 1;
    /// Height of the rails along both edges (m); 0 for none.
    float railHeight = 1;
};

struct EnvironmentDef {
    std::string name;
    Vector3 origin;
    /// x, greatest height, z (m).
    Vector3 size{1000, 100, 1000};
    /// Samples per side.
    int resolution = 257;
    float baseHeight = 10;
    uint32_t seed = 1;
    HillsDef hills;
    /// Height of the water surface (m); lakes are carved below it.
    float waterLevel = 0;
    std::vector<LakeDef> lakes;
    std::vector<RoadDef> roads;
    BridgeStyle bridges;
};

/// Reads environments/<name>.json; false with the problems added to `errors`.
bool LoadEnvironment(const std::string& name, EnvironmentDef& out, ContentErrors& errors);

/// A static box of a bridge: a deck segment or a rail.
struct BridgeBox {
    Vector3 centre;
    Vector3 size;
    Quaternion rotation;
    bool deck = true;
};

/// The heights and bridges of an environment, built once and shared.
class EnvironmentTerrain {
public:
    explicit EnvironmentTerrain(EnvironmentDef def);

    const EnvironmentDef& def() const { return def_; }
    int samples() const { return def_.resolution; }
    /// Metres above the origin, index z * samples + x.
    const std::vector<float>& heights() const { return heights_; }
    /// The same as 0..1 of size.y, for the terrain collider.
    std::vector<float> NormalisedHeights() const;
    const std::vector<BridgeBox>& bridges() const { return bridges_; }
    /// 1 on a road's running surface, fading to 0 over a metre beyond it; 0 under
    /// bridges and off the roads. Same indexing as heights().
    const std::vector<float>& roadPaint() const { return roadPaint_; }

    /// World height of the land at (x, z), bilinear; the nearest edge outside.
    float TerrainHeight(float x, float z) const;
    /// World height a vehicle stands on at (x, z): the land or a bridge deck.
    float GroundHeight(float x, float z) const;
    /// Inside the terrain's x/z extent.
    bool Contains(float x, float z) const;

private:
    void Generate();
    EnvironmentDef def_;
    std::vector<float> heights_;
    std::vector<float> roadPaint_;
    std::vector<BridgeBox> bridges_;
};

using EnvironmentTerrainRef = std::shared_ptr<const EnvironmentTerrain>;
