#pragma once
// GPU meshes made once and kept: built-in shapes per kind and size, custom
// meshes per Mesh (uploaded the first time they are drawn), terrains per
// TerrainData. Entries whose Mesh or TerrainData is gone are dropped on
// Prune (after a scene switch).

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "app/desktop/GpuMesh.h"
#include "app/desktop/TerrainMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/TerrainData.h"

class Terrain;

class MeshCache {
public:
    /// The GPU mesh for `mesh` (built-in or custom); null for an empty custom mesh.
    const GpuMesh* Get(const MeshRef& mesh);
    const GpuMesh& Primitive(PrimitiveType kind, Vector3 size);
    /// The ground of `terrain` (built from the TerrainCollider on its object when it has
    /// heights, flat otherwise); rebuilt only when those heights first arrive.
    struct GroundMesh {
        const GpuMesh* mesh;
        const std::vector<TerrainChunk>* chunks;
    };
    GroundMesh TerrainGround(const Terrain& terrain, float waterLevel);
    /// Forgets entries whose Mesh or TerrainData no longer exists.
    void Prune();
    size_t size() const { return primitives_.size() + custom_.size() + terrains_.size(); }

private:
    struct Custom {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };
    struct Ground {
        std::weak_ptr<TerrainData> source;
        int samples = -1;  // heights it was built from; -1 never built
        GpuMesh gpu;
        std::vector<TerrainChunk> chunks;
    };
    using PrimitiveKey = std::tuple<int, float, float, float>;
    std::map<PrimitiveKey, GpuMesh> primitives_;
    std::unordered_map<const Mesh*, Custom> custom_;
    std::unordered_map<const TerrainData*, Ground> terrains_;
};
