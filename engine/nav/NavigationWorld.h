#pragma once
// The world's navigation: holds the active navigation mesh of the scene.
// The scene builder builds the mesh from the level's terrain and static props
// and hands it over; the mesh goes with the scene when the scene is switched.
// Agents and route lines reach it as world.Service<NavigationWorld>().

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

class NavigationWorld final : public WorldService, public WorldSystem {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    /// Makes `mesh` the active one (null clears it).
    void SetNavMesh(std::unique_ptr<NavMesh> mesh);
    /// Builds and activates a mesh; with `cachePath` through NavMesh::BuildCached.
    /// False with the problem logged ("Navigation: ...") and the old mesh kept on failure.
    bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, const std::string& cachePath = "");
    void Clear() { SetNavMesh(nullptr); }
    /// The active mesh, or null.
    NavMesh* navMesh() const { return mesh_.get(); }
    /// Counts mesh changes, so users of a mesh can tell it was replaced.
    int version() const { return version_; }

    /// NavMesh::SamplePosition on the active mesh; false without one.
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    /// NavMesh::CalculatePath on the active mesh; an invalid path without one.
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;

    void OnSceneUnloaded(World& world) override;

private:
    std::unique_ptr<NavMesh> mesh_;
    int version_ = 0;
};
