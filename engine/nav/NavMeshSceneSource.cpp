/*
 * Turns a scene's colliders into input for the navigation mesh build. AddSceneGeometry goes
 * through the terrains, then the boxes, drops those that fail its filters and passes the rest to
 * AddTerrain or AddBox, which work out world-space values and append them. The source is not
 * cleared first, so repeated calls add up.
 */
#include "engine/nav/NavMeshSceneSource.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

// Masking with 31 keeps the shift in range: layer 33 tests bit 1.
bool OnLayer(const Component& c, uint32_t mask) { return (mask & (1u << (c.gameObject().layer & 31))) != 0; }

void AddTerrain(const TerrainCollider& terrain, NavMeshSource& source) {
    const int nx = terrain.samplesX();
    const int nz = terrain.samplesZ();
    const Vector3 size = terrain.size();
    std::vector<float> heights(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    // Sample the collider itself so walkers stand on the same ground the wheels do.
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            // Dividing by nx - 1 puts the last sample on the far edge: 5 samples over 100 m lie 25
            // m apart, from 0 to 100.
            const float lx = size.x * static_cast<float>(x) / static_cast<float>(nx - 1);
            const float lz = size.z * static_cast<float>(z) / static_cast<float>(nz - 1);
            heights[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(x)] =
                terrain.SampleHeight(lx, lz);
        }
    }
    source.AddHeightfield(nx, nz, std::move(heights), terrain.transform().position(), {size.x, size.z});
}

void AddBox(const BoxCollider& box, NavMeshSource& source) {
    const Transform& t = box.transform();
    const Vector3 scale = t.lossyScale();
    // A mirrored object has a negative scale; size 2 at scale -3 still gives a half size of 3.
    const Vector3 half{std::fabs(box.size().x * scale.x) * 0.5f, std::fabs(box.size().y * scale.y) * 0.5f,
                       std::fabs(box.size().z * scale.z) * 0.5f};
    const Vector3 centre = t.TransformPoint(box.center());
    const Vector3 up = t.rotation() * Vector3::up;
    // Up to about 2.6 degrees of tilt, yaw alone describes the box. An upside-down box has up.y
    // near -1 and takes the bounds branch.
    if (up.y > 0.999f) {
        source.AddBoxObstacle(centre, half, t.eulerAngles().y);
    } else {
        const Bounds b = box.bounds();
        source.AddBoxObstacle(b.center, b.extents);
    }
}

}  // namespace

int AddSceneGeometry(World& world, NavMeshSource& source, uint32_t layerMask) {
    int added = 0;
    for (TerrainCollider* terrain : world.FindObjectsOfType<TerrainCollider>()) {
        // AddTerrain divides by samplesX - 1, so a single column is turned away here.
        if (!terrain->enabled() || !OnLayer(*terrain, layerMask) || terrain->samplesX() < 2) continue;
        AddTerrain(*terrain, source);
        ++added;
    }
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
        if (!box->enabled() || box->isTrigger() || box->attachedRigidbody() || !OnLayer(*box, layerMask)) continue;
        AddBox(*box, source);
        ++added;
    }
    return added;
}
