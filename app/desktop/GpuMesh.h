#pragma once
// A mesh on the GPU: vertex array, vertex and index buffers, drawn as triangles
// by the surface shader (attributes 0 position, 1 normal, 2 colour).

#include <cstdint>

#include "app/desktop/GlObjects.h"
#include "app/desktop/MeshData.h"

/// One copy of an instanced mesh as the surface shader reads it.
struct InstanceVertex {
    float position[3];  // in the object's space (m)
    float scale;
    float sinYaw, cosYaw;
};

class GpuMesh {
public:
    /// Replaces the buffers' contents. `dynamic` for data rewritten each frame (lines).
    void Upload(const MeshData& data, bool dynamic = false);
    void Draw() const;
    /// Draws `count` indices from `first` (a terrain chunk).
    void DrawRange(uint32_t first, uint32_t count) const;
    /// A vertex array drawing this mesh's vertices with per-copy attributes from `instances`
    /// (InstanceVertex records: attributes 3 and 4, advancing once per copy).
    GlVertexArray InstancedArray(GLuint instances) const;
    /// Draws `copies` copies through a vertex array made by InstancedArray.
    void DrawInstanced(const GlVertexArray& array, int copies) const;
    bool empty() const { return count_ == 0; }
    GLsizei count() const { return count_; }
    /// Bounds of the uploaded vertices (m, mesh space).
    Vector3 min() const { return min_; }
    Vector3 max() const { return max_; }

private:
    GlVertexArray vao_;
    GlBuffer vertices_;
    GlBuffer indices_;
    GLsizei count_ = 0;
    Vector3 min_, max_;
};
