/*
 * Filters a triangle list and builds either a convex hull or a triangle mesh shape from it.
 * SetMesh stores what passes and refreshes the shape; BuildShape then chooses the kind. Vertices
 * are stored unscaled, and scale is applied to the Bullet shape.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetConvex(bool on) {
    convex_ = on;
    RefreshShape();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(triangles.size());
    size_t dropped = 0;
    // Testing i + 2 stops before an incomplete triangle: with 7 indices it reads 0 to 5 and leaves
    // the last. It also avoids the unsigned wrap of size() - 2 on an empty list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Bullet reads vertices through these indices without a range check.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (triangles.size() % 3 != 0)
        Log::Warning("MeshCollider on '" + name() + "': triangles has " + std::to_string(triangles.size()) +
                     " indices, not a multiple of 3; the rest is ignored");
    if (dropped > 0)
        Log::Warning("MeshCollider on '" + name() + "': " + std::to_string(dropped) +
                     " triangles name vertices out of range and were dropped");
    vertices_ = std::move(vertices);
    // If no triangle was kept, BuildShape falls back to a hull of the vertices.
    triangles_ = std::move(kept);
    RefreshShape();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) {
    if (vertices_.empty()) return nullptr;
    if (convex_ || triangles_.empty()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the loop instead of
        // for each point.
        for (const Vector3& v : vertices_) hull->addPoint(ToBt(v), false);
        hull->setLocalScaling(ToBt(scale));
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    packedVertices_.clear();
    packedVertices_.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) packedVertices_.insert(packedVertices_.end(), {v.x, v.y, v.z});
    // Bullet keeps pointers to the index and vertex data instead of copying them, so the arrays
    // and mesh_ are members; locals would be gone when the shape is used.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), packedVertices_.data(), static_cast<int>(3 * sizeof(float)));
    // The flag turns on quantized bounds in the tree, which take less memory.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    shape->setLocalScaling(ToBt(scale));
    return shape;
}
