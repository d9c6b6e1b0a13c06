/*
 * Keeps a mesh in GPU buffers and draws it whole, in part or as many instanced copies. Upload
 * comes first: it creates the buffers on first use and sets the index count that the draw calls
 * check. InstancedArray builds a second vertex array over the same buffers, so a later Upload
 * shows in instanced drawing too.
 */
#include "app/desktop/GpuMesh.h"

#include <cstddef>

void GpuMesh::Upload(const MeshData& data, bool dynamic) {
    // The GL objects are made on the first upload, so a GpuMesh can be constructed before there is
    // a context.
    if (!vao_) {
        vao_ = MakeVertexArray();
        vertices_ = MakeBuffer();
        indices_ = MakeBuffer();
        glBindVertexArray(vao_.id());
        glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
        // The vertex array records this binding, so it must be made while the array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    } else {
        glBindVertexArray(vao_.id());
        // The GL_ARRAY_BUFFER binding is not part of the vertex array and has to be set again; the
        // index buffer comes back with the array.
        glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    }
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), usage);
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(data.indices.size());
    min_ = data.Min();
    max_ = data.Max();
}

void GpuMesh::Draw() const {
    if (count_ == 0) return;
    glBindVertexArray(vao_.id());
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GpuMesh::DrawRange(uint32_t first, uint32_t count) const {
    // A range past the end draws nothing: with 300 indices, 60 from 240 is drawn and 61 from 240
    // is not.
    if (count == 0 || static_cast<GLsizei>(first + count) > count_) return;
    glBindVertexArray(vao_.id());
    // The offset is in bytes, so first index 240 becomes 960.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

GlVertexArray GpuMesh::InstancedArray(GLuint instances) const {
    GlVertexArray array = MakeVertexArray();
    glBindVertexArray(array.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    // Each attribute keeps the buffer bound when its pointer was set, so 0 to 2 still read the
    // mesh and 3 and 4 read the instances.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto copy = static_cast<GLsizei>(sizeof(InstanceVertex));
    glEnableVertexAttribArray(3);
    // Four floats from position take in scale as well, so scale must stay right behind it in
    // InstanceVertex.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, copy, reinterpret_cast<const void*>(offsetof(InstanceVertex, position)));
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, copy, reinterpret_cast<const void*>(offsetof(InstanceVertex, sinYaw)));
    glVertexAttribDivisor(4, 1);
    glBindVertexArray(0);
    return array;
}

// The index count is this mesh's own, so the array must come from the same mesh.
void GpuMesh::DrawInstanced(const GlVertexArray& array, int copies) const {
    if (count_ == 0 || copies <= 0) return;
    glBindVertexArray(array.id());
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, copies);
    glBindVertexArray(0);
}
