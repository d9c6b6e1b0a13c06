/*
 * Turns level-file placements into scene objects: Marker takes its position from Grounded and its
 * rotation from yaw alone, without pitch or roll.
 */
#include "scenes/LevelPlacing.h"

#include <cstdio>

#include "engine/core/Core.h"
#include "scenes/content/EnvironmentDef.h"

// A height from the file wins outright; neither the terrain nor `above` is then consulted.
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

std::string Numbered(const char* stem, int n) {
    // snprintf cuts a longer name to 47 characters plus the terminator.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %02d", stem, n);
    return buf;
}
