#pragma once
// MeshBuilder: the toolkit our models are made with. Solids are added in the
// mesh's own frame (metres; +Y up, +Z forward, +X right) and merged into one
// custom Mesh, with a normal and a simple UV per vertex: one builder per
// material of a model (paint, chrome, glass, tyre rubber ...), so a model
// costs one draw per material.
//
// Every closed solid is closed (each edge shared by two of its triangles),
// its triangles wind counter-clockwise seen from outside and its normals
// point outward; hard edges get split vertices, round sides smooth normals.
// The same calls give the same mesh, vertex for vertex.

#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

class MeshBuilder {
public:
    /// A box centred at `centre`, `size` its full extents; `bevel` (m, 0 for sharp) cuts every
    /// edge at 45 degrees, kept below a third of the smallest side.
    void Box(Vector3 centre, Vector3 size, float bevel = 0);
    /// A round solid from `from` to `to`: radius `r0` at `from`, `r1` at `to` (a cylinder when equal,
    /// a cone when one is 0), `segments` round (at least 3), capped at both ends unless `caps` is false.
    void Cylinder(Vector3 from, Vector3 to, float r0, float r1, int segments = 16, bool caps = true);
    /// A cylinder of `radius` from `from` to `to` with half-spheres on both ends (overall length
    /// |to - from| + 2 × radius).
    void Capsule(Vector3 from, Vector3 to, float radius, int segments = 12);
    /// An ellipsoid centred at `centre` with half-extents `radii`.
    void Sphere(Vector3 centre, Vector3 radii, int segments = 12);
    /// A lathed solid about the axis from `from` to `to`: `profile` holds (t, radius) pairs, t running
    /// 0 at `from` to 1 at `to`, in rising t. Ends with a radius above 0 are capped flat.
    void Lathe(Vector3 from, Vector3 to, const std::vector<Vector2>& profile, int segments = 16);
    /// A prism: the closed `outline` in the y-z plane ((z, y) pairs, counter-clockwise seen from +X,
    /// any simple polygon) swept along X from `x0` to `x1`, capped at both ends.
    void Extrude(const std::vector<Vector2>& outline, float x0, float x1);
    /// A tapered section: a box whose bottom rectangle (`bottomSize` x by z, centred at `bottom`) and
    /// top rectangle (`topSize`, centred at `top`) differ: cab roofs, bonnets, fenders, hills.
    void Tapered(Vector3 bottom, Vector2 bottomSize, Vector3 top, Vector2 topSize);
    /// One flat quad (both triangles) facing the side `outward` points to; `twoSided` adds the back face.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, bool twoSided = false);
    /// Appends `other`'s triangles moved by `placement` (rotations and even or mirroring scales:
    /// a mirrored copy is rewound so it still faces outward).
    void Append(const MeshBuilder& other, const Matrix4x4& placement = Matrix4x4::identity);

    /// Everything added after this call is moved by `placement` until PopTransform (nested ones combine).
    void PushTransform(const Matrix4x4& placement);
    void PopTransform();

    bool empty() const { return triangles_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return triangles_.size() / 3; }
    /// Box corners of what was added (m); zero when empty.
    Vector3 min() const;
    Vector3 max() const;
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<int>& triangles() const { return triangles_; }

    /// The mesh so far, named `name`; null when nothing was added.
    MeshRef Build(std::string name) const;

private:
    /// Triangles already wound outward in their own frame, moved in through `placement`.
    void Add(const std::vector<Vector3>& p, const std::vector<Vector3>& n, const std::vector<Vector2>& uv,
             const std::vector<int>& t, const Matrix4x4& placement);
    const Matrix4x4& Current() const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    std::vector<Matrix4x4> stack_;
};
