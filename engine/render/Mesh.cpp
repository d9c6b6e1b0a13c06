/*
 * Makes mesh handles: a built-in shape carries just a kind and a size, while custom triangles are
 * checked before a mesh is allocated, so bad input yields null and a message.
 */
#include "engine/render/Mesh.h"

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType kind, Vector3 size, std::string name) {
    auto m = std::make_shared<Mesh>();
    // Indexed by the enum's value, so the order must follow PrimitiveType: Box is 0 and gives
    // "Cube".
    static const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Mesh"};
    m->name = name.empty() ? kNames[static_cast<int>(kind)] : std::move(name);
    m->kind = kind;
    m->size = size;
    return m;
}

std::shared_ptr<Mesh> Mesh::Custom(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles,
                                   std::string& error) {
    if (triangles.size() % 3 != 0) {
        error = "mesh '" + name + "': triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
        return nullptr;
    }
    // With 4 vertices, index 3 passes and 4 is refused; an empty list passes both checks.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            error = "mesh '" + name + "': triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
                    " is outside the " + std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->kind = PrimitiveType::Custom;
    m->vertices = std::move(vertices);
    m->triangles = std::move(triangles);
    // Normals and UVs are still empty here; MeshBuilder::Build fills them in afterwards.
    return m;
}
