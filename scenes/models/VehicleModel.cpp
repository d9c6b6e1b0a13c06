/*
 * Turns geometry gathered per material into named meshes, and puts finished models into a world. A
 * ModelKit holds one mesh builder for each ModelMaterial; Build pairs each builder with a name and
 * a look by index, so the enum, the name table and the list from RigLooks must share one order.
 * The Add functions then create objects or wheel parts that share the model's meshes but get
 * materials of their own.
 */
#include "scenes/models/VehicleModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "sdk/vehicle/VehicleSettings.h"
#include "sdk/vehicle/WheelModel.h"

namespace {

const char* const kMaterialNames[] = {"Paint", "Body", "Accent", "Chrome", "Steel",
                                      "Trim",  "Glass", "Lamp", "TailLamp", "Marker"};
// This catches a missing or extra name, but not two names swapped.
static_assert(sizeof(kMaterialNames) / sizeof(kMaterialNames[0]) == static_cast<size_t>(ModelMaterial::Count));

// Makes a new material on each call, so recolouring one placed vehicle leaves others built from
// the same model alone.
MaterialRef MaterialOf(const ModelMesh& m) {
    auto mat = std::make_shared<Material>(m.name);
    mat->SetColor("_Color", m.look.colour);
    mat->SetFloat("_Glossiness", m.look.gloss);
    if (m.look.emission.a > 0) mat->SetColor("_EmissionColor", m.look.emission);
    return mat;
}

void Draw(GameObject* go, const ModelMesh& m) {
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = m.mesh; });
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialOf(m));
}

void AddMeshObject(World& w, GameObject* parent, const ModelMesh& m) { Draw(w.CreateGameObject(m.name, parent), m); }

}  // namespace

ModelKit::ModelKit() {
    for (int i = 0; i < static_cast<int>(ModelMaterial::Count); ++i) builders_.push_back(std::make_unique<MeshBuilder>());
}

ModelKit::~ModelKit() = default;

MeshBuilder& ModelKit::operator[](ModelMaterial m) { return *builders_[static_cast<size_t>(m)]; }

// Empty builders are skipped, so a position in the result is not a ModelMaterial value. With
// prefix "Truck", builder 0 becomes "TruckPaint". Builders beyond the end of `looks` are dropped.
std::vector<ModelMesh> ModelKit::Build(const std::string& prefix, const std::vector<ModelLook>& looks) const {
    std::vector<ModelMesh> out;
    for (size_t i = 0; i < builders_.size() && i < looks.size(); ++i) {
        if (builders_[i]->empty()) continue;
        const std::string name = prefix + kMaterialNames[i];
        out.push_back({name, builders_[i]->Build(name), looks[i]});
    }
    return out;
}

// Covers the body only, not the wheels. The first vertex replaces both corners, so old values
// never stretch the box; a body without vertices leaves min and max unchanged.
void FitBounds(VehicleModel& model) {
    bool first = true;
    for (const ModelMesh& m : model.body)
        for (Vector3 p : m.mesh->vertices) {
            model.min = first ? p : Vector3::Min(model.min, p);
            model.max = first ? p : Vector3::Max(model.max, p);
            first = false;
        }
}

void AddModelObjects(World& w, GameObject* parent, const VehicleModel& model) {
    for (const ModelMesh& m : model.body) AddMeshObject(w, parent, m);
}

void AddWheelModel(GameObject& body, const VehicleModel& model) {
    WheelModel* wm = body.AddComponent<WheelModel>();
    for (const std::vector<ModelMesh>& parts : model.wheels) {
        std::vector<WheelModel::Part> out;
        for (const ModelMesh& m : parts) out.push_back({m.mesh, MaterialOf(m)});
        wm->wheels.push_back(std::move(out));
    }
}

// Pairs settings and model wheels by index and stops at the shorter list.
void AddStaticWheels(World& w, GameObject* parent, const VehicleModel& model, const VehicleSettings& settings) {
    for (size_t i = 0; i < settings.wheels.size() && i < model.wheels.size(); ++i) {
        const WheelSettings& s = settings.wheels[i];
        GameObject* wheel = w.CreateGameObject("Wheel" + std::to_string(i), parent);
        // The height in the settings is ignored: wheel centres sit at the parent's y = 0.
        wheel->transform().SetLocalPosition({s.position.x, 0, s.position.z});
        // The wheel object draws the tyre itself, its other parts are children.
        const std::vector<ModelMesh>& parts = model.wheels[i];
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p == 0)
                Draw(wheel, parts[p]);
            else
                AddMeshObject(w, wheel, parts[p]);
        }
    }
}

// Entries follow the ModelMaterial order, ten in all; only the last three pass an emission colour.
std::vector<ModelLook> RigLooks(ModelLook paint, ModelLook body, ModelLook accent, Color trim) {
    return {
        paint,
        body,
        accent,
        {Color(0.86f, 0.87f, 0.90f), 0.95f},                                // chrome
        {Color(0.42f, 0.43f, 0.45f), 0.45f},                                // steel
        {trim, 0.2f},                                                       // trim
        {Color(0.07f, 0.10f, 0.14f), 0.95f},                                // glass
        {Color(1.0f, 0.97f, 0.86f), 0.9f, Color(0.95f, 0.9f, 0.72f)},       // lamps
        {Color(0.75f, 0.05f, 0.04f), 0.8f, Color(0.55f, 0.02f, 0.01f)},     // tail lamps
        {Color(1.0f, 0.62f, 0.12f), 0.8f, Color(0.75f, 0.4f, 0.05f)},       // markers
    };
}
