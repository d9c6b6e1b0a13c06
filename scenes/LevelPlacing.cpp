#include "scenes/LevelPlacing.h"

#include "engine/core/Core.h"
#include "scenes/content/EnvironmentDef.h"

Vector3 Grounded(const EnvironmentTerrain& t, const LevelPlacement& p, float above) {
    if (p.hasY) return p.position;
    return {p.position.x, t.GroundHeight(p.position.x, p.position.z) + above, p.position.z};
}

GameObject* Marker(World& w, GameObject* parent, const std::string& name, const EnvironmentTerrain& t,
                   const LevelPlacement& p, float above) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetPositionAndRotation(Grounded(t, p, above), Quaternion::Euler(0, p.yaw, 0));
    return go;
}
