/*
 * Owns the scene's active mesh and forwards queries to it. Every change of mesh, clearing
 * included, goes through SetNavMesh, which also raises the version.
 */
#include "engine/nav/NavigationWorld.h"

#include <utility>

#include "engine/core/Log.h"

NavigationWorld::NavigationWorld(World& /*world*/) {}

NavigationWorld::~NavigationWorld() = default;

// The previous mesh is destroyed here, so pointers taken from navMesh() before the call dangle.
// The version rises even when null replaces null.
void NavigationWorld::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    ++version_;
}

bool NavigationWorld::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                            const std::string& cachePath) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = cachePath.empty() ? NavMesh::Build(source, settings, error)
                                                      : NavMesh::BuildCached(source, settings, cachePath, error);
    if (!mesh) {
        Log::Error("Navigation: " + error);
        return false;
    }
    // Reached only with a finished mesh, so a failed build changes neither the mesh nor the
    // version.
    SetNavMesh(std::move(mesh));
    return true;
}

bool NavigationWorld::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    // Reset first, so without a mesh the caller does not read the result of an earlier query.
    hit = NavMeshHit{};
    return mesh_ && mesh_->SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    return mesh_ && mesh_->CalculatePath(from, to, areaMask, path);
}

void NavigationWorld::OnSceneUnloaded(World& /*world*/) { Clear(); }
