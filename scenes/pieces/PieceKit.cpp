/*
 * Turns geometry into drawn objects: ModelBuilder gathers it per material, its Build makes the
 * meshes of a Model, and Draw or DrawChild puts those parts on game objects. Materials are passed
 * on as shared pointers, so objects drawing the same Model share them too. GroundRing keeps its
 * finished models in a process-wide map behind a mutex.
 */
#include "scenes/pieces/PieceKit.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace pieces {

MaterialRef Paint(const std::string& name, Color colour, float gloss, Color glow) {
    auto mat = std::make_shared<Material>(name);
    mat->SetColor("_Color", colour);
    if (gloss >= 0) mat->SetFloat("_Glossiness", gloss);
    if (glow.r > 0 || glow.g > 0 || glow.b > 0) mat->SetColor("_EmissionColor", glow);
    // Render reads this queue number as well, to switch shadows off: an alpha of 0.32 goes to
    // 3000, while 1 keeps the default.
    if (colour.a < 1) mat->renderQueue = 3000;
    return mat;
}

MaterialRef Light(const std::string& name, Color colour) {
    MaterialRef mat = Paint(name, colour);
    mat->shader = "Unlit/Color";
    return mat;
}

// Materials match by pointer, not name, so two Paint calls with one name give two parts. The
// reference lasts only until another material is first used, since growing the vector may move the
// builders.
MeshBuilder& ModelBuilder::operator[](const MaterialRef& material) {
    for (auto& [m, b] : parts_)
        if (m == material) return b;
    return parts_.emplace_back(material, MeshBuilder{}).second;
}

Model ModelBuilder::Build(const std::string& name) const {
    Model model;
    for (const auto& [m, b] : parts_)
        if (!b.empty()) model.push_back({m, b.Build(name + "." + m->name)});
    return model;
}

namespace {
void Render(GameObject* go, const ModelPart& part, bool castShadows) {
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = part.mesh; });
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(part.material);
    if (!castShadows || part.material->renderQueue >= 3000) r->shadowCastingMode = ShadowCastingMode::Off;
}
}  // namespace

GameObject* Draw(World& w, GameObject* target, const Model& model, bool castShadows) {
    // A target that already has a MeshFilter keeps it, and the single part goes on a child
    // instead. An empty model adds nothing.
    if (model.size() == 1 && !target->GetComponent<MeshFilter>()) {
        Render(target, model[0], castShadows);
        return target;
    }
    for (const ModelPart& part : model) Render(w.CreateGameObject(part.material->name, target), part, castShadows);
    return target;
}

GameObject* DrawChild(World& w, GameObject* parent, const std::string& name, const Model& model, Vector3 localPos,
                      float yawDegrees, bool castShadows) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(localPos);
    if (yawDegrees != 0) go->transform().SetLocalEulerAngles({0, yawDegrees, 0});
    return Draw(w, go, model, castShadows);
}

namespace {

/// A flat band between radii `r0` and `r1` at height `y`, facing up.
void Band(MeshBuilder& b, float r0, float r1, float y, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * Mathf::PI * float(i) / float(segments);
        const float a1 = 2 * Mathf::PI * float(i + 1) / float(segments);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const Vector3 up{0, y, 0};
        b.Quad(d0 * r0 + up, d0 * r1 + up, d1 * r1 + up, d1 * r0 + up, Vector3::up);
    }
}

Model MakeGroundRing(const std::string& name, Color colour) {
    constexpr int kSegments = 40;
    ModelBuilder m;
    const MaterialRef band = Light(name + "Band", colour);
    const MaterialRef glow = Paint(name + "Glow", {colour.r, colour.g, colour.b, 0.32f}, -1, colour);
    const MaterialRef fill = Paint(name + "Fill", {colour.r, colour.g, colour.b, 0.14f});
    Band(m[band], 0.44f, 0.5f, 0.0f, kSegments);
    // Seen from outside and from inside the zone.
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * Mathf::PI * float(i) / float(kSegments);
        const float a1 = 2 * Mathf::PI * float(i + 1) / float(kSegments);
        const Vector3 d0 = Vector3{std::sin(a0), 0, std::cos(a0)} * 0.5f, d1 = Vector3{std::sin(a1), 0, std::cos(a1)} * 0.5f;
        const Vector3 top{0, 0.45f, 0};
        m[glow].Quad(d0, d1, d1 + top, d0 + top, (d0 + d1) * 0.5f, true);
    }
    // With an inner radius of 0 each quad narrows to a triangle at the centre. The fill lies 0.01
    // below the band.
    Band(m[fill], 0, 0.44f, -0.01f, kSegments);
    return m.Build(name);
}

}  // namespace

const Model& GroundRing(const std::string& name, Color colour) {
    static std::mutex lock;
    static std::map<std::string, Model> made;
    const std::lock_guard<std::mutex> hold(lock);
    // The name alone is the key: a second call with the same name but another colour returns the
    // first ring. Map entries stay put as others are added, so the returned reference outlives the
    // lock.
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, MakeGroundRing(name, colour)).first;
    return it->second;
}

}  // namespace pieces
