#pragma once
// One painted texture of a terrain.

#include <memory>
#include <string>

#include "engine/math/Vector2.h"

struct TerrainLayer {
    std::string name;
    /// Content path or name of the colour texture.
    std::string diffuseTexture;
    /// Metres one repeat of the texture covers on the ground.
    Vector2 tileSize{15, 15};
    Vector2 tileOffset;
};

using TerrainLayerRef = std::shared_ptr<TerrainLayer>;
