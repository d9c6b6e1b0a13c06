#pragma once
// The ground mesh of a terrain: a grid over its heights, coloured by height
// and slope (sand by the water, grass, dry grass, rock on steep faces and
// high up), in the terrain's own frame (origin at its minimum corner).

#include <functional>

#include "app/desktop/MeshData.h"
#include "engine/math/Vector3.h"

struct TerrainMeshSettings {
    /// Terrain size (m): width x, greatest height y, length z.
    Vector3 size{1000, 600, 1000};
    /// Grid cells per side at most; the heights are sampled at the cell corners.
    int maxCells = 256;
    /// Height of the water surface above the terrain's origin (m), or below 0 for none;
    /// ground just above it turns to sand.
    float waterLevel = -1;
    /// Road paint 0..1 at local (x, z) in metres; unset for none.
    std::function<float(float x, float z)> roadPaint;
};

/// Height above the terrain's origin (m) at local (x, z) in metres.
using TerrainHeightFn = std::function<float(float x, float z)>;

/// The colour of a dirt road's running surface.
inline constexpr Color kRoadColor{0.52f, 0.46f, 0.38f, 1};

/// Detail levels of a chunk: every grid corner, then every second one.
inline constexpr int kTerrainLods = 2;

/// A square block of the grid: a run of indices per detail level (each with the
/// block's skirts) and its bounds (m, terrain frame, skirts included), so blocks
/// out of view are not drawn and far ones draw coarse.
struct TerrainChunk {
    struct Range {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    Range lods[kTerrainLods];
    Vector3 min, max;
};

/// Cells per side of a chunk.
inline constexpr int kTerrainChunkCells = 32;

/// The grid, its indices ordered chunk by chunk and level by level; `chunks` (when
/// given) receives them. Skirt vertices follow the grid's (nx+1)×(nz+1) corners.
MeshData BuildTerrainMesh(const TerrainHeightFn& height, const TerrainMeshSettings& settings,
                          std::vector<TerrainChunk>* chunks = nullptr);
/// The ground colour at a height fraction (0 lowest, 1 highest of this terrain), a slope
/// (0 flat, 1 vertical) and a height above the water (m, large when there is none).
Color TerrainColor(float heightFraction, float slope, float aboveWater);
