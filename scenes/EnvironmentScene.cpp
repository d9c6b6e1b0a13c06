#include "scenes/GameplayScene.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "game/common/SceneNames.h"
#include "scenes/EnvironmentNavMesh.h"
#include "scenes/content/ContentCache.h"

GameObject* BuildEnvironment(World& w, const std::string& name, const std::string& objectName,
                             EnvironmentTerrainRef& terrainOut) {
    const LoadedEnvironment env = LoadEnvironmentCached(name);
    terrainOut = env.terrain;
    const EnvironmentTerrain& t = *env.terrain;
    const EnvironmentDef& s = t.def();
    w.Service<PhysicsWorld>();  // names the "Ground" layer
    const int ground = LayerMask::NameToLayer(Layers::Ground);

    GameObject* root = w.CreateGameObject(objectName);
    root->SetActive(false);
    root->AddComponentWith<EnvironmentNavMesh>([&](EnvironmentNavMesh& n) {
        n.source = env.navSource;
        n.cachePath = env.navCachePath;
    });

    auto data = std::make_shared<TerrainData>();
    data->name = s.name;
    data->size = s.size;
    data->heightmap = "environments/" + s.name + ".json";
    data->heightmapResolution = s.resolution;
    data->roadPaint = t.roadPaint();
    GameObject* terrain = w.CreateGameObject("Terrain", root);
    terrain->layer = ground;
    terrain->transform().SetPosition(s.origin);
    terrain->AddComponentWith<Terrain>([&](Terrain& tr) { tr.terrainData = data; });
    terrain->AddComponent<TerrainCollider>()->SetHeights(s.resolution, s.resolution, t.NormalisedHeights(), s.size);

    if (!t.bridges().empty()) {
        GameObject* bridges = w.CreateGameObject("Bridges", root);
        auto mat = std::make_shared<Material>("Bridge");
        mat->SetColor("_Color", Color(0.45f, 0.4f, 0.35f));
        for (const BridgeBox& b : t.bridges()) {
            GameObject* go = w.CreateGameObject(b.deck ? "Deck" : "Rail", bridges);
            go->layer = ground;
            go->transform().SetPositionAndRotation(b.centre, b.rotation);
            go->AddComponentWith<BoxCollider>([&](BoxCollider& c) { c.SetSize(b.size); });
            go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = Mesh::Primitive(PrimitiveType::Box, b.size); });
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
    }
    if (!s.lakes.empty()) {
        GameObject* water = w.CreateGameObject("Water", root);
        auto mat = std::make_shared<Material>("Water");
        mat->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 0.8f));
        mat->renderQueue = 3000;
        for (const LakeDef& lake : s.lakes) {
            GameObject* go = w.CreateGameObject("Lake", water);
            go->transform().SetPosition({lake.centre.x, s.waterLevel, lake.centre.y});
            go->AddComponentWith<MeshFilter>([&](MeshFilter& f) {
                f.sharedMesh = Mesh::Primitive(PrimitiveType::Plane, {lake.radius * 2 + 20, 0, lake.radius * 2 + 20});
            });
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
    }
    return root;
}
