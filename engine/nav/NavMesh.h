#pragma once
// A built navigation mesh and the queries characters and route lines use.
//
// Built with Recast, tile by tile, and queried with Detour. Coordinates are
// world coordinates (metres) unchanged: both sides are Y up, so only the
// winding of input triangles matters (see NavMeshSource).
//
// AREAS: every polygon belongs to one area 0..15. Areas 0 "Walkable",
// 1 "Not Walkable" and 2 "Jump" have names; 3..15 are free for levels.
// "Not Walkable" geometry never becomes mesh (it still blocks what is under
// and around it). Queries take an area mask with bit (1 << area) set for
// each area they may use; AllAreas (-1) allows every area. Each area has a
// cost per metre walked (1 by default, 2 for "Jump"); paths prefer cheap areas.
//
// CACHE: a large terrain takes a noticeable time to build, so BuildCached
// keeps the Detour data in a file stamped with NavMeshSource::Hash of the
// inputs and settings; a stamp that does not match means a rebuild.
//
// Queries are for the main thread (they share one search buffer).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSource.h"

class dtNavMesh;
class dtNavMeshQuery;

class NavMesh {
public:
    static constexpr int kAreaCount = 16;
    /// Mask allowing every area.
    static constexpr int AllAreas = -1;

    /// Index of a named area ("Walkable" 0, "Not Walkable" 1, "Jump" 2), or -1 when unknown.
    static int GetAreaFromName(std::string_view name);
    /// Name of `area`, or "" when it has none.
    static std::string_view GetAreaName(int area);

    /// Builds a mesh from `source`; null with `error` set when the input is bad or nothing is walkable.
    static std::unique_ptr<NavMesh> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                          std::string& error);
    /// Loads the mesh cached at `cachePath` when its stamp matches the inputs, else builds
    /// and writes the cache (a cache that cannot be written is logged, the mesh is still returned).
    static std::unique_ptr<NavMesh> BuildCached(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                                const std::string& cachePath, std::string& error);
    /// Reads a mesh written by Save; null with `error` naming the file and problem.
    static std::unique_ptr<NavMesh> Load(const std::string& path, std::string& error);
    /// Writes the mesh and its input stamp; false with `error` on failure.
    bool Save(const std::string& path, std::string& error) const;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // ---- queries ----
    /// Nearest point of the mesh in `areaMask` within `maxDistance` (m) of `source`.
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    /// Path from `from` to `to` over areas in `areaMask`. Both ends are first placed on the
    /// mesh within queryExtents(); when either cannot be, the path is invalid (no corners).
    /// True when the path has corners (complete or partial).
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;
    /// Walks a straight line over the mesh surface from `from` towards `to`; true when an
    /// edge of the mesh stops it first, with `hit` at the stop. False (hit at `to`) when clear.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const;
    /// The mesh border nearest to `source` within 50 m; false when `source` is off the mesh.
    bool FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask) const;
    /// Moves from `from` towards `to` sliding along the mesh, never leaving it; `result`
    /// lies on the surface (detail-mesh height). False when `from` is off the mesh.
    bool MoveAlongSurface(Vector3 from, Vector3 to, int areaMask, Vector3& result) const;

    /// Half sizes (m) of the box in which path ends and moves are placed on the mesh.
    Vector3 queryExtents() const { return queryExtents_; }
    void SetQueryExtents(Vector3 halfExtents) { queryExtents_ = halfExtents; }

    /// Cost per metre of `area` (1 by default); values below 1 are raised to 1 so paths stay shortest-first.
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // ---- facts ----
    /// Stamp of the inputs this mesh was built from (NavMeshSource::Hash).
    uint64_t inputHash() const { return inputHash_; }
    int tileCount() const;
    int polygonCount() const;
    /// The Detour mesh, for debug drawing.
    const dtNavMesh* detourMesh() const { return mesh_; }

private:
    NavMesh();
    bool Init(dtNavMesh* mesh, std::string& error);
    bool Nearest(Vector3 p, Vector3 halfExtents, int areaMask, unsigned int& ref, Vector3& onMesh) const;
    float SurfaceHeight(unsigned int ref, Vector3 p) const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    uint64_t inputHash_ = 0;
    Vector3 queryExtents_{2.0f, 4.0f, 2.0f};
    std::array<float, kAreaCount> areaCosts_{};
};
