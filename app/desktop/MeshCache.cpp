/*
 * Keeps one GPU mesh per built-in shape and size, per custom Mesh and per TerrainData, building
 * and uploading each when it is first asked for. Custom and terrain entries are keyed by raw
 * address and hold a weak pointer, so a stale entry is noticed on lookup and the entries keep no
 * source alive. Pointers handed out lead into the maps' nodes: inserting others leaves them valid,
 * erasing their own entry does not.
 */
#include "app/desktop/MeshCache.h"

#include <algorithm>

#include "app/desktop/TerrainMesh.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"

const GpuMesh& MeshCache::Primitive(PrimitiveType kind, Vector3 size) {
    const PrimitiveKey key{static_cast<int>(kind), size.x, size.y, size.z};
    auto it = primitives_.find(key);
    if (it == primitives_.end()) {
        it = primitives_.emplace(key, GpuMesh{}).first;
        it->second.Upload(BuildPrimitive(kind, size));
    }
    return it->second;
}

const GpuMesh* MeshCache::Get(const MeshRef& mesh) {
    if (!mesh) return nullptr;
    if (mesh->kind != PrimitiveType::Custom) return &Primitive(mesh->kind, mesh->size);
    auto it = custom_.find(mesh.get());
    // A new Mesh may reuse a freed one's address: the weak pointer tells them apart.
    if (it != custom_.end() && it->second.source.lock() != mesh) {
        custom_.erase(it);
        it = custom_.end();
    }
    if (it == custom_.end()) {
        it = custom_.emplace(mesh.get(), Custom{mesh, GpuMesh{}}).first;
        // Uploaded once per Mesh object, so vertices changed in place later are not picked up.
        it->second.gpu.Upload(BuildCustom(*mesh));
    }
    return it->second.gpu.empty() ? nullptr : &it->second.gpu;
}

MeshCache::GroundMesh MeshCache::TerrainGround(const Terrain& terrain, float waterLevel) {
    const TerrainDataRef& data = terrain.terrainData;
    Ground& g = terrains_[data.get()];
    // A fresh entry has an empty weak pointer and takes this path too; -1 matches no sample count,
    // which forces a build below.
    if (g.source.lock() != data) g = Ground{data, -1, GpuMesh{}, {}};
    const TerrainCollider* collider = terrain.GetComponent<TerrainCollider>();
    const int samples = collider ? collider->samplesX() * collider->samplesZ() : 0;
    // Only the sample count is compared, 0 until the collider has heights. A changed waterLevel or
    // road paint alone does not rebuild.
    if (g.samples == samples) return {&g.gpu, &g.chunks};

    TerrainMeshSettings s;
    s.size = samples > 0 ? collider->size() : data->size;
    s.waterLevel = waterLevel;
    const int res = data->heightmapResolution;
    if (res > 1 && data->roadPaint.size() == static_cast<size_t>(res) * static_cast<size_t>(res)) {
        // Bilinear over the paint grid, which spans the same size as the heights.
        const Vector3 size = s.size;
        s.roadPaint = [data, res, size](float x, float z) {
            const float fx = std::clamp(x / std::max(1e-3f, size.x), 0.0f, 1.0f) * static_cast<float>(res - 1);
            const float fz = std::clamp(z / std::max(1e-3f, size.z), 0.0f, 1.0f) * static_cast<float>(res - 1);
            // The cell index stops at res - 2 so that x0 + 1 stays in the grid. With res 5 and
            // width 100, x = 100 gives fx 4, x0 3 and tx 1, exactly the last column.
            const int x0 = std::min(res - 2, static_cast<int>(fx)), z0 = std::min(res - 2, static_cast<int>(fz));
            const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
            const auto at = [&](int xi, int zi) { return data->roadPaint[static_cast<size_t>(zi * res + xi)]; };
            const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
            const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
            return a + (b - a) * tz;
        };
    }
    TerrainHeightFn height;
    if (samples > 0) {
        // The collider's heights, on the same triangles the wheels roll on.
        height = [collider](float x, float z) { return collider->SampleHeight(x, z); };
        // Cells are one fewer than samples: 129 by 65 samples give 128, while 513 are held to 256.
        s.maxCells = std::min(256, std::max(collider->samplesX(), collider->samplesZ()) - 1);
    } else {
        s.maxCells = 1;
    }
    g.chunks.clear();
    g.gpu.Upload(BuildTerrainMesh(height, s, &g.chunks));
    g.samples = samples;
    return {&g.gpu, &g.chunks};
}

void MeshCache::Prune() {
    std::erase_if(custom_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(terrains_, [](const auto& e) { return e.second.source.expired(); });
}
