#pragma once
// Turns level geometry into Detour tiles with Recast. Internal to NavMesh:
// use NavMesh::Build.

#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"

class dtNavMesh;

class NavMeshBuilder {
public:
    /// A Detour mesh holding every tile that has walkable ground (free with dtFreeNavMesh),
    /// or null with `error` naming the bad input or the step that failed.
    static dtNavMesh* Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string& error);
    /// Empty when `settings` are usable, else what is wrong with them.
    static std::string CheckSettings(const NavMeshBuildSettings& settings);
};
