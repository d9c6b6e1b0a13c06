#pragma once
// What the level pieces are drawn with: a model is one mesh per material,
// built once per process and shared by every piece of its kind (and by every
// world), drawn as one child object per material. Pieces are drawn, not
// collided with: nothing here adds a collider.

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

class GameObject;
class World;

namespace pieces {

/// One material of a model and the mesh drawn with it.
struct ModelPart {
    MaterialRef material;
    MeshRef mesh;
};
using Model = std::vector<ModelPart>;

/// A "Standard" material: `gloss` 0..1 (below 0 leaves the default), `glow` its own light
/// (_EmissionColor, linear); see-through when `colour` has alpha below 1.
MaterialRef Paint(const std::string& name, Color colour, float gloss = -1, Color glow = Color(0, 0, 0, 0));
/// An unlit colour (markings that read the same from every side).
MaterialRef Light(const std::string& name, Color colour);

/// Collects one MeshBuilder per material while a model is made.
class ModelBuilder {
public:
    /// The builder of `material`, made on first use (in the order of first use).
    MeshBuilder& operator[](const MaterialRef& material);
    /// Meshes named "<name>.<material name>"; empty builders are left out.
    Model Build(const std::string& name) const;

private:
    std::vector<std::pair<MaterialRef, MeshBuilder>> parts_;
};

/// Draws `model` under `parent`: on `target` itself when the model has one part (and `target` has
/// no renderer), else one child per part named after its material. Returns `target`.
GameObject* Draw(World& world, GameObject* target, const Model& model, bool castShadows = true);
/// A new object `name` under `parent` at `localPos` (turned by `yawDegrees`) drawing `model`.
GameObject* DrawChild(World& world, GameObject* parent, const std::string& name, const Model& model,
                      Vector3 localPos = Vector3::zero, float yawDegrees = 0, bool castShadows = true);

/// A flat ring of light on the ground, outer radius 0.5 m (scale the object to the zone's size):
/// the bright band, a low glowing wall round it and a faint fill. Shared per `name`.
const Model& GroundRing(const std::string& name, Color colour);

}  // namespace pieces
