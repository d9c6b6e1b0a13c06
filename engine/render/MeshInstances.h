#pragma once
// Many copies of one mesh in one material, drawn together (trees, rocks,
// grass): one component per kind and patch of land, so the front end culls a
// patch at a time and draws its copies in one call.
//
// The copies are listed in an order in which any leading part is spread
// evenly over the patch: a lower graphics quality draws only the first
// `density` share of them.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

/// One copy: where it stands in the object's space, turned about +Y and scaled evenly.
struct MeshInstance {
    Vector3 position;
    /// Degrees about +Y.
    float yaw = 0;
    float scale = 1;
};

class MeshInstances : public Renderer {
public:
    MeshRef mesh;
    std::vector<MeshInstance> instances;
    /// Copies further than this from the camera are not drawn (m); 0: as far as the camera sees.
    float drawDistance = 0;
    /// Drawn at every quality level when false; when true the quality's scenery density thins it.
    bool thinned = true;
};
