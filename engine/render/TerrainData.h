#pragma once
// The shared description of a terrain: its size, its heightmap and its
// painted layers. Several terrains may draw the same data.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/TerrainLayer.h"

struct TerrainData {
    std::string name;
    /// Metres: width (x), greatest height (y), length (z).
    Vector3 size{1000, 600, 1000};
    /// Content path or name of the heightmap the physics and the front end load.
    std::string heightmap;
    /// Samples per side of the heightmap.
    int heightmapResolution = 513;
    /// Painted layers, first is the base.
    std::vector<TerrainLayerRef> terrainLayers;
    /// Road paint, 0..1 per heightmap sample (index z * heightmapResolution + x); empty: none.
    std::vector<float> roadPaint;
};

using TerrainDataRef = std::shared_ptr<TerrainData>;
