#pragma once
// Mesh collider: a triangle mesh for static scenery, or its convex hull
// (convex = true), which is also what a body uses.

#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Hull of the vertices instead of the triangles; required on moving bodies.
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    /// Vertices in the object's local frame (m) and three indices per triangle.
    /// Indices out of range drop their triangle (logged).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    bool staticOnly() const override { return !convex_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<float> packedVertices_;  // what the triangle mesh reads from
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    bool convex_ = false;
};
