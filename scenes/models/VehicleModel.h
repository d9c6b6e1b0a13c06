#pragma once
// A built vehicle model: one mesh per material of the body, the parts of each
// wheel in the wheel's own frame (axle along X), and the points effects come
// out of. Built once per look and shared (the meshes are never changed after
// building); each scene object gets its own materials.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

class GameObject;
class MeshBuilder;
class World;
struct VehicleSettings;

/// How one mesh is painted.
struct ModelLook {
    Color colour;
    /// 0..1: the highlight's strength.
    float gloss = 0.3f;
    /// Added light (clear: none).
    Color emission = Color::clear;
};

struct ModelMesh {
    std::string name;
    MeshRef mesh;
    ModelLook look;
};

struct VehicleModel {
    /// The body's meshes in the body's frame (origin at axle height).
    std::vector<ModelMesh> body;
    /// Parts by wheel index, in each wheel's frame; left wheels are mirrored so the rim faces out.
    std::vector<std::vector<ModelMesh>> wheels;
    /// The body meshes' bounds (m, body frame); wheels not included.
    Vector3 min, max;
    /// The cab view's eye: at the driver's height, just ahead of the windscreen (the cab is a closed
    /// solid, so an eye inside it would see its walls), body frame.
    Vector3 cabEye;
    /// Exhaust outlets and the way the smoke leaves them (body frame).
    std::vector<Vector3> exhausts, exhaustDirections;
};

/// The materials a model is painted with, in a fixed order.
enum class ModelMaterial { Paint, Body, Accent, Chrome, Steel, Trim, Glass, Lamp, TailLamp, Marker, Count };

/// The looks of every ModelMaterial in order: the three paints given, the trim's colour, and the
/// chrome, steel, glass and lamps every rig shares.
std::vector<ModelLook> RigLooks(ModelLook paint, ModelLook body, ModelLook accent, Color trim);

/// One builder per ModelMaterial, turned into a model's body meshes.
class ModelKit {
public:
    ModelKit();
    ~ModelKit();
    MeshBuilder& operator[](ModelMaterial m);
    /// Meshes named `prefix` + the material, painted from `looks` (ModelMaterial order); empty ones left out.
    std::vector<ModelMesh> Build(const std::string& prefix, const std::vector<ModelLook>& looks) const;

private:
    std::vector<std::unique_ptr<MeshBuilder>> builders_;
};

/// Sets `model`'s min and max from its body meshes.
void FitBounds(VehicleModel& model);
/// Children of `parent` drawing `model`'s body, one per mesh, each with its own material.
void AddModelObjects(World& w, GameObject* parent, const VehicleModel& model);
/// A WheelModel on `body` (which has the VehicleController or Trailer) with `model`'s wheels.
void AddWheelModel(GameObject& body, const VehicleModel& model);
/// For bodies without a wheel controller: one "Wheel<n>" child per wheel of `settings` at axle
/// height, drawing the model's parts of that wheel.
void AddStaticWheels(World& w, GameObject* parent, const VehicleModel& model, const VehicleSettings& settings);
