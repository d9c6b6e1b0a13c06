#pragma once
// Draws the MeshFilter's mesh on the same object with this renderer's materials.

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

class MeshRenderer : public Renderer {
public:
    /// The mesh drawn, from the MeshFilter on the same object; null without one.
    MeshRef mesh() const {
        const MeshFilter* f = GetComponent<MeshFilter>();
        return f ? f->sharedMesh : nullptr;
    }
};
