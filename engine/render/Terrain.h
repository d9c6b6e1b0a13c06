#pragma once
// A terrain in the scene, drawing its TerrainData at its object's position
// (the data's minimum corner).

#include <string>

#include "engine/core/Component.h"
#include "engine/render/TerrainData.h"

class Terrain : public Component {
public:
    TerrainDataRef terrainData;
    /// Metres beyond which detail objects and trees are not drawn.
    float detailObjectDistance = 80;
    bool drawTreesAndFoliage = true;

    /// A new object named "Terrain" at the origin carrying a Terrain with `data`.
    static GameObject* CreateTerrainGameObject(World& world, TerrainDataRef data);
};
