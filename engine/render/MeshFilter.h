#pragma once
// The mesh a MeshRenderer on the same object draws.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class MeshFilter : public Component {
public:
    MeshRef sharedMesh;
};
