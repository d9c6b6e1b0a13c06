#pragma once
// The drawn world round the roads: trees, rocks, bushes and grass, fences and
// signs, the parking yard's lights and fence (instanced copies, one component
// per kind, material and patch of land), the distant hills beyond the terrain's
// edge and the bridges' decks and railings.
//
// Nothing here collides: the scenery is drawn, not driven into, and the bridges'
// colliders stay the plain boxes the terrain gives. Placements and meshes are
// made once per process (per environment, while its levels are the same).

#include "scenes/content/EnvironmentDef.h"

class GameObject;
class World;

/// Builds the scenery of `terrain` under `parent` ("Scenery", "DistantHills" and "BridgeModel").
void BuildScenery(World& world, GameObject* parent, const EnvironmentTerrainRef& terrain);
