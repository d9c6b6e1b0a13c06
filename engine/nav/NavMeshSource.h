#pragma once
// Geometry a navigation mesh is built from: the level's terrain and static
// props, gathered when the scene is built.
//
// Coordinates are world coordinates (left-handed, Y up, Z forward, metres)
// and go to Recast unchanged. Winding matters: a triangle is ground when its
// corners run CLOCKWISE seen from above (the engine's front-face rule), i.e.
// Cross(b - a, c - a) points up. A triangle wound the other way faces down:
// it still blocks (it is solid) but nobody walks on it. AddHeightfield and
// the built-in shapes wind correctly.
//
// Add* never fail: bad input is kept and reported by NavMesh::Build, which
// names the soup or heightfield and the problem.

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct NavMeshBuildSettings;

class NavMeshSource {
public:
    /// A triangle list; every 3 indices make one triangle.
    struct Soup {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        /// Navigation area of every triangle (0..15; see NavMesh::GetAreaFromName).
        int area = 0;
    };
    /// A regular height grid, triangulated at build time.
    struct Heightfield {
        int samplesX = 0;
        int samplesZ = 0;
        /// Row-major heights (m): heights[z * samplesX + x], added to origin.y.
        std::vector<float> heights;
        /// World position of sample (0, 0), the grid's minimum corner.
        Vector3 origin;
        /// Extent along X and Z (m): sample samplesX-1 lies at origin.x + size.x.
        Vector2 size;
        int area = 0;
    };
    /// A solid box cut out of the walkable ground (plus the agent radius around it).
    struct Box {
        Vector3 centre;
        /// Half sizes along the box's own axes (m).
        Vector3 halfExtents;
        /// Turn about the world Y axis (degrees, clockwise seen from above like every yaw).
        float yawDegrees = 0;
    };

    /// Adds a triangle soup in `area`.
    void AddTriangles(std::vector<Vector3> vertices, std::vector<int> indices, int area = 0);
    /// Adds a terrain height grid in `area`.
    void AddHeightfield(int samplesX, int samplesZ, std::vector<float> heights, Vector3 origin, Vector2 size,
                        int area = 0);
    /// A flat rectangle at height y from (minX, minZ) to (maxX, maxZ), wound as ground.
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int area = 0);
    /// Cuts a static box obstacle out of the mesh.
    void AddBoxObstacle(Vector3 centre, Vector3 halfExtents, float yawDegrees = 0);

    const std::vector<Soup>& soups() const { return soups_; }
    const std::vector<Heightfield>& heightfields() const { return heightfields_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    bool empty() const { return soups_.empty() && heightfields_.empty(); }
    void Clear();

    /// 64-bit hash of every input and of `settings`, for keying a cache file.
    uint64_t Hash(const NavMeshBuildSettings& settings) const;

private:
    std::vector<Soup> soups_;
    std::vector<Heightfield> heightfields_;
    std::vector<Box> boxes_;
};
