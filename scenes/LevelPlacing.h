#pragma once
// Putting a level file's markers into the scene: a position given as (x, z)
// stands on the terrain, one with a height is used as given; and the names of
// numbered pieces.

#include <string>

#include "engine/math/Vector3.h"
#include "scenes/content/ParkingCourseDef.h"

class EnvironmentTerrain;
class GameObject;
class World;

/// Where `p` stands: on the ground `above` m up when the file gave no height.
Vector3 Grounded(const EnvironmentTerrain& terrain, const LevelPlacement& p, float above);
/// An empty object `name` under `parent` at `p` (grounded as above), turned to its heading.
GameObject* Marker(World& world, GameObject* parent, const std::string& name, const EnvironmentTerrain& terrain,
                   const LevelPlacement& p, float above);
/// "Checkpoint 03": `stem`, a space and `n` with at least two digits.
std::string Numbered(const char* stem, int n);
