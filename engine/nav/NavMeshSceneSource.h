#pragma once
// Gathers what a level's navigation mesh is built from out of its scene: the
// terrain colliders as ground and the static solid box colliders as obstacles,
// so scene builders need not list the geometry twice.

#include <cstdint>

#include "engine/core/LayerMask.h"
#include "engine/nav/NavMeshSource.h"

class World;

/// Adds to `source` every enabled TerrainCollider on an active object in `world`
/// (as a height grid at its object's position; terrains are not rotated) and every
/// enabled static, non-trigger BoxCollider (as an obstacle; a box tilted off the
/// horizontal is cut out as its world bounds). Only objects on layers in `layerMask`.
/// Returns how many colliders were added.
int AddSceneGeometry(World& world, NavMeshSource& source, uint32_t layerMask = LayerMask::Everything);
