#pragma once
// Triangles on the CPU side, as the renderer uploads them: built-in shapes
// made to their size, custom meshes with normals filled in, and the terrain.
// Pure geometry, so it is tested without a GL context.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

struct MeshVertex {
    float position[3];
    float normal[3];
    /// Linear RGBA multiplied into the material colour (white for plain meshes).
    float color[4];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    void AddVertex(Vector3 p, Vector3 n, Color c = Color::white);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Box corners of the data (m); zero when empty.
    Vector3 Min() const;
    Vector3 Max() const;
};

/// A built-in shape centred on the origin at `size` (full extents, m). Cylinders
/// and capsules stand along Y; a plane lies in x-z facing +Y.
MeshData BuildPrimitive(PrimitiveType kind, Vector3 size);
/// A custom mesh; normals are made per vertex from the faces when the mesh has none
/// (or not one per vertex). Bad indices were refused when the Mesh was made; any
/// left over are skipped here.
MeshData BuildCustom(const Mesh& mesh);
/// A flat disc of `segments` in x-z facing +Y, alpha 1 at the centre and 0 at the rim
/// (blob shadows, ring glows).
MeshData BuildSoftDisc(int segments);
