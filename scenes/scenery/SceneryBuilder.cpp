#include "scenes/scenery/SceneryBuilder.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/content/ContentCache.h"
#include "scenes/scenery/SceneryKeepOut.h"
#include "scenes/scenery/SceneryModels.h"
#include "scenes/scenery/SceneryPlacement.h"
#include "scenes/scenery/WorldModels.h"

namespace {

void Drawn(World& w, GameObject* parent, const SceneryPart& part, bool castsShadow = true) {
    GameObject* go = w.CreateGameObject(part.mesh->name, parent);
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = part.mesh; });
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(part.material);
    if (!castsShadow) r->shadowCastingMode = ShadowCastingMode::Off;
}

}  // namespace

void BuildScenery(World& w, GameObject* parent, const EnvironmentTerrainRef& terrain) {
    const EnvironmentDef& d = terrain->def();
    const SceneryKeepOut keepOut(*terrain, LevelsOnEnvironment(d.name));
    const std::shared_ptr<const SceneryLayout> layout = SceneryLayoutCached(terrain, keepOut);

    GameObject* scenery = w.CreateGameObject("Scenery", parent);
    GameObject* patch = nullptr;
    Vector3 patchAt;
    for (const SceneryPatch& p : layout->patches) {
        const SceneryRule& rule = RuleOf(p.kind);
        // One object per patch of land, its kinds and their materials below it.
        if (!patch || !(patchAt == p.centre)) {
            patchAt = p.centre;
            patch = w.CreateGameObject("Patch", scenery);
            patch->transform().SetPosition(p.centre);
        }
        // Every kind and material of a patch on the patch's one object: thousands of objects
        // would cost more to build and tear down than the copies cost to draw.
        for (const SceneryPart& part : SceneryParts(p.kind)) {
            patch->AddComponentWith<MeshInstances>([&](MeshInstances& m) {
                m.mesh = part.mesh;
                m.instances = p.copies;
                m.drawDistance = rule.drawDistance;
                m.thinned = rule.thinned;
                m.SetSharedMaterial(part.material);
                // Grass is too small and too many to cast a shadow worth its cost.
                if (p.kind == SceneryKind::Grass) m.shadowCastingMode = ShadowCastingMode::Off;
            });
        }
    }

    GameObject* hills = w.CreateGameObject("DistantHills", parent);
    // Beyond the terrain's edge and kilometres wide: nothing there is near enough to shade.
    for (const SceneryPart& part : DistantHillParts(terrain)) Drawn(w, hills, part, false);
    if (!terrain->bridges().empty()) {
        GameObject* bridges = w.CreateGameObject("BridgeModel", parent);
        for (const SceneryPart& part : BridgeParts(terrain)) Drawn(w, bridges, part);
    }
}
