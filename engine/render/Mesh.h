#pragma once
// Mesh handle: a built-in shape of a size, or custom triangles. The front
// end builds the GPU buffers; the engine keeps only what shapes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Custom };

struct Mesh {
    std::string name;
    PrimitiveType kind = PrimitiveType::Box;
    /// Full extents in metres (a sphere's diameter on each axis; a plane lies in x-z).
    Vector3 size = Vector3::one;
    /// Custom meshes only: vertices in metres, three indices per triangle, optional normals and UVs.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;

    /// A built-in shape.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType kind, Vector3 size = Vector3::one, std::string name = {});
    /// Custom triangles; false (and `error` says why) when an index is out of range or the count is not a multiple of 3.
    static std::shared_ptr<Mesh> Custom(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles,
                                        std::string& error);
};

using MeshRef = std::shared_ptr<Mesh>;
