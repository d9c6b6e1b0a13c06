/*
 * Builds a terrain object in one call, filling in the component's data as the component is added.
 */
#include "engine/render/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

GameObject* Terrain::CreateTerrainGameObject(World& world, TerrainDataRef data) {
    GameObject* go = world.CreateGameObject("Terrain");
    go->AddComponentWith<Terrain>([&](Terrain& t) { t.terrainData = std::move(data); });
    return go;
}
