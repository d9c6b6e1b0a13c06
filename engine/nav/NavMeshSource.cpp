/*
 * Collects build input in three lists, one per kind of geometry, and boils them down to one number
 * together with the settings. The Add methods append without checking anything, and Clear empties
 * all three lists. Hash reads the lists in insertion order, so the same geometry added in another
 * order gives another cache key.
 */
#include "engine/nav/NavMeshSource.h"

#include <cstring>
#include <utility>

#include "engine/nav/NavMeshBuildSettings.h"

// Both vectors are taken by value and moved on, so a caller that moves its own in pays for no copy
// of the vertices.
void NavMeshSource::AddTriangles(std::vector<Vector3> vertices, std::vector<int> indices, int area) {
    soups_.push_back(Soup{std::move(vertices), std::move(indices), area});
}

void NavMeshSource::AddHeightfield(int samplesX, int samplesZ, std::vector<float> heights, Vector3 origin,
                                   Vector2 size, int area) {
    heightfields_.push_back(Heightfield{samplesX, samplesZ, std::move(heights), origin, size, area});
}

// Needs minX < maxX and minZ < maxZ. The first triangle's cross product has y = (maxX - minX) *
// (maxZ - minZ), 12 for a 4 by 3 m quad; swapping one pair makes it negative and the quad faces
// down.
void NavMeshSource::AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int area) {
    // Clockwise from above: (minX,minZ) → (minX,maxZ) → (maxX,minZ), then the other half.
    AddTriangles({{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, minZ}, {maxX, y, maxZ}}, {0, 1, 2, 2, 1, 3}, area);
}

// Boxes only cut ground away, so a source holding nothing but boxes still counts as empty().
void NavMeshSource::AddBoxObstacle(Vector3 centre, Vector3 halfExtents, float yawDegrees) {
    boxes_.push_back(Box{centre, halfExtents, yawDegrees});
}

void NavMeshSource::Clear() {
    soups_.clear();
    heightfields_.clear();
    boxes_.clear();
}

namespace {
// FNV-1a over raw bytes: stable across runs, quick enough for a million vertices.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so T must have no padding, whose content is undefined. Sizes
    // go in as size_t, which makes its width part of the result.
    template <class T> void Value(const T& v) { Bytes(&v, sizeof(T)); }
    // Works on bit patterns: 0.0 and -0.0 compare equal but hash differently.
    void Floats(const float* f, size_t n) { Bytes(f, n * sizeof(float)); }
};
}  // namespace

uint64_t NavMeshSource::Hash(const NavMeshBuildSettings& s) const {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices hash as packed floats");
    Hasher h;
    // A new build setting has to be added to the hash, or changing it would leave the cache key
    // the same.
    const float numbers[] = {s.cellSize,        s.cellHeight,      s.agentHeight,         s.agentRadius,
                             s.agentMaxClimb,   s.agentMaxSlope,   s.regionMinSize,       s.regionMergeSize,
                             s.edgeMaxLength,   s.edgeMaxError,    s.detailSampleDistance, s.detailSampleMaxError};
    h.Floats(numbers, std::size(numbers));
    h.Value(s.vertsPerPoly);
    h.Value(s.tileSize);
    h.Value(static_cast<int>(s.partition));
    h.Value(soups_.size());
    for (const Soup& soup : soups_) {
        h.Value(soup.area);
        // Each list's length goes in before its content, so the border between vertices and
        // indices, or between two soups, affects the hash too.
        h.Value(soup.vertices.size());
        h.Floats(reinterpret_cast<const float*>(soup.vertices.data()), soup.vertices.size() * 3);
        h.Value(soup.indices.size());
        h.Bytes(soup.indices.data(), soup.indices.size() * sizeof(int));
    }
    h.Value(heightfields_.size());
    for (const Heightfield& f : heightfields_) {
        h.Value(f.samplesX);
        h.Value(f.samplesZ);
        h.Value(f.area);
        // Copied to a plain float array, so no struct padding gets into the hash.
        const float placement[] = {f.origin.x, f.origin.y, f.origin.z, f.size.x, f.size.y};
        h.Floats(placement, 5);
        h.Value(f.heights.size());
        h.Floats(f.heights.data(), f.heights.size());
    }
    h.Value(boxes_.size());
    for (const Box& b : boxes_) {
        const float box[] = {b.centre.x,      b.centre.y,      b.centre.z,      b.halfExtents.x,
                             b.halfExtents.y, b.halfExtents.z, b.yawDegrees};
        h.Floats(box, 7);
    }
    return h.h;
}
