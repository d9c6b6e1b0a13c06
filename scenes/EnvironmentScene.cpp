/*
 * Builds one environment as a single object tree, with terrain, bridge colliders, lakes and
 * scenery under a root that is returned switched off. The cached environment data supplies the
 * parts, and its terrain is also handed to the caller, which places the levels on it. Navigation
 * is only prepared here: the root's component receives its source and cache path and builds when
 * the root is enabled.
 */
#include "scenes/GameplayScene.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "game/common/SceneNames.h"
#include "scenes/EnvironmentNavMesh.h"
#include "scenes/content/ContentCache.h"
#include "scenes/scenery/SceneryBuilder.h"
#include "scenes/scenery/WorldModels.h"

GameObject* BuildEnvironment(World& w, const std::string& name, const std::string& objectName,
                             EnvironmentTerrainRef& terrainOut) {
    const LoadedEnvironment env = LoadEnvironmentCached(name);
    terrainOut = env.terrain;
    const EnvironmentTerrain& t = *env.terrain;
    const EnvironmentDef& s = t.def();
    w.Service<PhysicsWorld>();  // names the "Ground" layer
    const int ground = LayerMask::NameToLayer(Layers::Ground);

    GameObject* root = w.CreateGameObject(objectName);
    // Off before the component goes on, so that its OnEnable, which builds the navigation mesh,
    // waits until this environment is chosen.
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
    // Takes the same resolution and size as the drawn terrain above, so the two surfaces cover the
    // same ground.
    terrain->AddComponent<TerrainCollider>()->SetHeights(s.resolution, s.resolution, t.NormalisedHeights(), s.size);

    if (!t.bridges().empty()) {
        // Colliders only: the decks and railings are drawn by the bridge model (scenery).
        GameObject* bridges = w.CreateGameObject("Bridges", root);
        for (const BridgeBox& b : t.bridges()) {
            GameObject* go = w.CreateGameObject(b.deck ? "Deck" : "Rail", bridges);
            go->layer = ground;
            go->transform().SetPositionAndRotation(b.centre, b.rotation);
            go->AddComponentWith<BoxCollider>([&](BoxCollider& c) { c.SetSize(b.size); });
        }
    }
    if (!s.lakes.empty()) {
        // One disc per lake, each drawn once; the front end shades the "Water" material as water.
        GameObject* water = w.CreateGameObject("Water", root);
        auto mat = std::make_shared<Material>("Water");
        mat->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 0.8f));
        mat->SetFloat("_Glossiness", 0.9f);
        mat->renderQueue = 3000;
        const std::vector<SceneryPart>& discs = LakeParts(env.terrain);
        // Stops at the shorter list: with three lakes and two discs, the third lake gets no
        // object.
        for (size_t i = 0; i < s.lakes.size() && i < discs.size(); ++i) {
            const LakeDef& lake = s.lakes[i];
            // VehicleEffects::Start searches for this exact name and reads the object's height as
            // the water level, so renaming or moving it would stop or shift the wheel spray.
            GameObject* go = w.CreateGameObject("Lake", water);
            // The centre is a flat map position, so its y becomes the world's z.
            go->transform().SetPosition({lake.centre.x, s.waterLevel, lake.centre.y});
            go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = discs[i].mesh; });
            MeshRenderer* r = go->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(mat);
            r->shadowCastingMode = ShadowCastingMode::Off;
        }
    }
    BuildScenery(w, root, env.terrain);
    return root;
}
