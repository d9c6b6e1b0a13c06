#include "scenes/ParkingCourse.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/SceneNames.h"
#include "game/parking/OnBlink.h"
#include "game/parking/ParkingHurdle.h"
#include "game/parking/ParkingPointHandler.h"
#include "game/parking/SceneParts.h"
#include "game/parking/TriggerParking.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "scenes/LevelPlacing.h"
#include "scenes/ScreenWidgets.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/pieces/Confetti.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "sdk/nav/PathFollower.h"

namespace {

/// Hurdle colliders reach at least this high (m): low hurdles (cones, barriers, bollards) stand
/// below a truck's body, and a wheel rolling onto one must touch it as the body would.
constexpr float kHurdleReach = 2.0f;
/// Camera depth of the parking views: above the driving rig.
constexpr float kViewDepth = 2;
/// Heights of the bay's paint above the ground (m), apart so they do not fight.
constexpr float kFillLift = 0.03f, kLineLift = 0.05f, kArrowLift = 0.07f;

const Color kWhitePaint{0.95f, 0.95f, 0.92f, 0.92f};
const Color kYellowPaint{1.0f, 0.82f, 0.12f, 0.92f};
const Color kBayFill{0.25f, 0.6f, 1.0f, 0.3f};

// ---- meshes ----

/// `outline` ((z, y) pairs about their middle) grown by `by` away from its middle: a sleeve a hair proud of it.
std::vector<Vector2> Inflated(const std::vector<Vector2>& outline, float by) {
    Vector2 mid{0, 0};
    for (Vector2 p : outline) mid = mid + p * (1.0f / float(outline.size()));
    std::vector<Vector2> out;
    for (Vector2 p : outline) {
        Vector2 away = p - mid;
        away = away.sqrMagnitude() > 0 ? away.normalized() : Vector2{0, 1};
        out.push_back(p + away * by);
    }
    return out;
}

/// The fixed shapes of the hurdles, made once and shared by every course.
struct HurdleMeshes {
    MeshRef coneBody, coneBand, barrierBody, barrierStripes;
    /// The same container, each a little smaller than the one before.
    MeshRef containers[3];

    static const HurdleMeshes& Get() {
        static const HurdleMeshes meshes = Make();
        return meshes;
    }

private:
    /// A container `inset` m inside its footprint on every side and at the top: walls set in a little,
    /// with upright ribs out to its sides.
    static MeshRef ContainerMesh(float inset) {
        const Vector3 c = FootprintOf(HurdleKind::Container).size - Vector3{2 * inset, inset, 2 * inset};
        constexpr float kRib = 0.06f;
        MeshBuilder box;
        box.Box({0, c.y * 0.5f, 0}, {c.x - 2 * kRib, c.y, c.z - 2 * kRib});
        const int ribs = 16;
        for (int i = 0; i <= ribs; ++i) {
            const float z = -c.z * 0.5f + 0.15f + (c.z - 0.3f) * float(i) / float(ribs);
            for (float side : {-1.0f, 1.0f})
                box.Box({side * (c.x * 0.5f - kRib * 0.5f), c.y * 0.5f, z}, {kRib, c.y - 0.1f, 0.12f});
        }
        for (int i = 0; i < 4; ++i) {
            const float x = -c.x * 0.5f + 0.3f + (c.x - 0.6f) * float(i) / 3.0f;
            box.Box({x, c.y * 0.5f, c.z * 0.5f - kRib * 0.5f}, {0.05f, c.y - 0.2f, kRib});  // the doors' bars
            box.Box({x, c.y * 0.5f, -c.z * 0.5f + kRib * 0.5f}, {0.16f, c.y - 0.1f, kRib});
        }
        // Top and bottom rails.
        for (float y : {0.08f, c.y - 0.08f})
            for (float side : {-1.0f, 1.0f})
                box.Box({side * (c.x * 0.5f - kRib * 0.5f), y, 0}, {kRib, 0.16f, c.z});
        return box.Build("ContainerBody");
    }

    static HurdleMeshes Make() {
        HurdleMeshes m;
        const float coneH = FootprintOf(HurdleKind::Cone).size.y;
        MeshBuilder body;
        body.Cylinder({0, 0.04f, 0}, {0, coneH, 0}, 0.2f, 0.035f, 20);
        m.coneBody = body.Build("ConeBody");
        // The reflective bands: rings of the cone's own slope, a hair proud of it.
        MeshBuilder band;
        const auto radiusAt = [&](float y) { return 0.2f + (0.035f - 0.2f) * (y - 0.04f) / (coneH - 0.04f); };
        for (auto [y0, y1] : {std::pair{0.22f, 0.32f}, std::pair{0.4f, 0.5f}})
            band.Cylinder({0, y0, 0}, {0, y1, 0}, radiusAt(y0) + 0.008f, radiusAt(y1) + 0.008f, 20, false);
        m.coneBand = band.Build("ConeBand");

        const Vector3 b = FootprintOf(HurdleKind::Barrier).size;
        const float hz = b.z * 0.5f;
        // The jersey profile: a wide foot, a sloped face, a narrow top.
        const std::vector<Vector2> jersey{{-hz, 0},          {hz, 0},           {hz, 0.08f},          {hz * 0.66f, 0.3f},
                                          {hz * 0.3f, b.y},  {-hz * 0.3f, b.y}, {-hz * 0.66f, 0.3f}, {-hz, 0.08f}};
        MeshBuilder barrier;
        barrier.Extrude(jersey, -b.x * 0.5f, b.x * 0.5f);
        m.barrierBody = barrier.Build("BarrierBody");
        MeshBuilder stripes;
        for (int i = 0; i < 3; ++i) {
            const float x0 = -b.x * 0.5f + b.x * (0.0f + 0.4f * float(i));
            stripes.Extrude(Inflated(jersey, 0.012f), x0, x0 + b.x * 0.2f);
        }
        m.barrierStripes = stripes.Build("BarrierStripes");

        // Walls of containers overlap where their length does not divide the wall: neighbours are drawn a
        // centimetre or two apart in size, so no two faces share a plane and fight over the same pixels.
        for (size_t v = 0; v < std::size(m.containers); ++v) m.containers[v] = ContainerMesh(0.012f * float(v));
        return m;
    }
};

// ---- placing ----

MaterialRef Paint(const std::string& name, Color c, float gloss = -1) {
    auto mat = std::make_shared<Material>(name);
    mat->SetColor("_Color", c);
    if (gloss >= 0) mat->SetFloat("_Glossiness", gloss);
    if (c.a < 1) mat->renderQueue = 3000;
    return mat;
}

/// Draws `mesh` with `mat` on a new child of `parent` at `localPos` (turned by `euler`).
GameObject* Part(World& w, GameObject* parent, const char* name, const MeshRef& mesh, const MaterialRef& mat,
                 Vector3 localPos = Vector3::zero, Vector3 euler = Vector3::zero) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(localPos);
    if (euler != Vector3::zero) go->transform().SetLocalEulerAngles(euler);
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = mesh; });
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

MeshRef Shape(PrimitiveType kind, Vector3 size) { return Mesh::Primitive(kind, size); }

/// Flat shapes laid on the land in the frame of `frame`: each point gets the ground's height there.
struct Drape {
    const EnvironmentTerrain& t;
    const Transform& frame;
    bool flat;  // a placement with its own height: paint on its plane
    MeshBuilder mesh;

    Vector3 At(float x, float z, float lift) const {
        const Vector3 world = frame.TransformPoint({x, 0, z});
        const float y = flat ? 0 : t.GroundHeight(world.x, world.z) - frame.position().y;
        return {x, y + lift, z};
    }
    /// A strip from (x0, z0) to (x1, z1) of `width`, cut every metre so it follows the ground.
    void Strip(float x0, float z0, float x1, float z1, float width, float lift) {
        const float len = std::hypot(x1 - x0, z1 - z0);
        if (len <= 0) return;
        const float ax = -(z1 - z0) / len * width * 0.5f, az = (x1 - x0) / len * width * 0.5f;
        const int cuts = std::max(1, int(std::ceil(len)));
        for (int i = 0; i < cuts; ++i) {
            const float f0 = float(i) / float(cuts), f1 = float(i + 1) / float(cuts);
            const float px0 = x0 + (x1 - x0) * f0, pz0 = z0 + (z1 - z0) * f0;
            const float px1 = x0 + (x1 - x0) * f1, pz1 = z0 + (z1 - z0) * f1;
            mesh.Quad(At(px0 - ax, pz0 - az, lift), At(px0 + ax, pz0 + az, lift), At(px1 + ax, pz1 + az, lift),
                      At(px1 - ax, pz1 - az, lift), Vector3::up);
        }
    }
};

// ---- the bay ----

GameObject* Chevrons(World& w, GameObject* spot, const EnvironmentTerrain& t, const LevelParkingSpotDef& bay) {
    Drape arrows{t, spot->transform(), bay.at.hasY, {}};
    const float arm = std::min(1.6f, bay.width * 0.35f);
    // Three chevrons from the mouth to the middle, pointing along the way in.
    for (int i = 0; i < 3; ++i) {
        const float tipZ = -bay.length * 0.5f + 1.6f + float(i) * std::max(1.2f, bay.length * 0.17f);
        arrows.Strip(-arm, tipZ - arm, 0, tipZ, 0.35f, kArrowLift);
        arrows.Strip(0, tipZ, arm, tipZ - arm, 0.35f, kArrowLift);
    }
    GameObject* go = w.CreateGameObject("arrows", spot);
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = arrows.mesh.Build("BayArrows"); });
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint("BayArrows", kYellowPaint));
    return go;
}

/// The celebration over the bay, off until the truck is parked.
GameObject* Confetti(World& w, GameObject* spot, const LevelParkingSpotDef& bay) {
    GameObject* go = w.CreateGameObject("confetti", spot);
    // Above a cab, so the truck parked under it does not hide the fountain.
    go->transform().SetLocalPosition({0, 4.5f, bay.length * 0.15f});
    pieces::AddConfetti(go, std::min(bay.width, bay.length) * 0.3f);
    go->SetActive(false);
    return go;
}

void Bay(World& w, GameObject* root, const EnvironmentTerrain& t, const LevelParkingSpotDef& bay, LevelContent& c) {
    GameObject* spot = Marker(w, root, "ParkingSpot", t, bay.at, 0);
    c.parkingSpot = spot;
    const float hw = bay.width * 0.5f, hl = bay.length * 0.5f;
    constexpr float kLine = 0.15f;

    Drape fill{t, spot->transform(), bay.at.hasY, {}};
    fill.Strip(0, -hl, 0, hl, bay.width, kFillLift);
    Part(w, spot, "BayFill", fill.mesh.Build("BayFill"), Paint("BayFill", kBayFill));
    Drape sides{t, spot->transform(), bay.at.hasY, {}};
    sides.Strip(-hw, -hl, -hw, hl + kLine * 0.5f, kLine, kLineLift);
    sides.Strip(hw, -hl, hw, hl + kLine * 0.5f, kLine, kLineLift);
    Part(w, spot, "BayLines", sides.mesh.Build("BayLines"), Paint("BayLines", kWhitePaint));
    Drape end{t, spot->transform(), bay.at.hasY, {}};
    end.Strip(-hw - kLine * 0.5f, hl, hw + kLine * 0.5f, hl, kLine * 2, kLineLift + 0.005f);
    Part(w, spot, "BayEndLine", end.mesh.Build("BayEndLine"), Paint("BayEndLine", kYellowPaint));
    // A "P" painted beyond the middle, upright for the driver coming in.
    Drape letter{t, spot->transform(), bay.at.hasY, {}};
    const float size = std::min(bay.width * 0.45f, hl * 0.6f), z0 = hl * 0.12f, stroke = size * 0.14f;
    const float left = -size * 0.28f, right = size * 0.28f, top = z0 + size, mid = z0 + size * 0.5f;
    letter.Strip(left, z0, left, top + stroke * 0.5f, stroke, kLineLift);
    letter.Strip(left, top, right, top, stroke, kLineLift);
    letter.Strip(left, mid, right, mid, stroke, kLineLift);
    letter.Strip(right, top + stroke * 0.5f, right, mid - stroke * 0.5f, stroke, kLineLift);
    Part(w, spot, "BayLetter", letter.mesh.Build("BayLetter"), Paint("BayLetter", kWhitePaint));

    GameObject* arrows = Chevrons(w, spot, t, bay);
    GameObject* confetti = Confetti(w, spot, bay);

    // The trigger strip across the far end, standing on the ground there.
    const BayTrigger strip = BayTriggerOf(bay);
    GameObject* trigger = w.CreateGameObject("ParkingTrigger", root);
    const Vector3 at = spot->transform().TransformPoint({0, 0, strip.offset});
    const float ground = bay.at.hasY ? bay.at.position.y : t.GroundHeight(at.x, at.z);
    trigger->transform().SetPositionAndRotation({at.x, ground + strip.size.y * 0.5f, at.z},
                                                spot->transform().rotation());
    trigger->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(strip.size);
        b.SetIsTrigger(true);
    });
    trigger->AddComponentWith<ParkingPointHandler>([&](ParkingPointHandler& h) {
        h.arrows = arrows;
        h.confetti = confetti;
    });
    c.parkingTrigger = trigger;
}

// ---- hurdles ----

/// `m` with `share` of its own colour as light: road paint that still reads on its shaded side.
MaterialRef Lit(MaterialRef m, float share) {
    const Color c = m->color();
    m->SetColor("_EmissionColor", {c.r * share, c.g * share, c.b * share, 1});
    return m;
}

/// Painted steel: a little of its own colour on the shaded sides, so a wall of them still reads as containers.
MaterialRef Container(const std::string& name, Color c) {
    MaterialRef m = Paint(name, c, 0.25f);
    m->SetColor("_EmissionColor", {c.r * 0.22f, c.g * 0.22f, c.b * 0.22f, 1});
    return m;
}

/// The materials of one course's hurdles, shared among them (the blinker paints a copy).
struct HurdleKit {
    MaterialRef orange = Paint("ConeOrange", {1.0f, 0.42f, 0.05f, 1}, 0.3f);
    MaterialRef white = Lit(Paint("HurdleWhite", {0.95f, 0.95f, 0.95f, 1}, 0.2f), 0.25f);
    MaterialRef red = Lit(Paint("HurdleRed", {0.85f, 0.12f, 0.1f, 1}, 0.2f), 0.25f);
    MaterialRef black = Paint("HurdleBlack", {0.08f, 0.08f, 0.09f, 1});
    MaterialRef yellow = Paint("BollardYellow", {1.0f, 0.78f, 0.05f, 1}, 0.4f);
    MaterialRef glass = Paint("CarGlass", {0.12f, 0.16f, 0.22f, 1}, 0.8f);
    MaterialRef lamp = Paint("CarLamp", {1.0f, 0.95f, 0.75f, 1});
    MaterialRef tail = Paint("CarTail", {0.8f, 0.05f, 0.05f, 1});
    std::vector<MaterialRef> containers{Container("ContainerBlue", {0.18f, 0.36f, 0.68f, 1}),
                                        Container("ContainerRed", {0.7f, 0.2f, 0.14f, 1}),
                                        Container("ContainerGreen", {0.2f, 0.52f, 0.3f, 1}),
                                        Container("ContainerOrange", {0.9f, 0.5f, 0.12f, 1}),
                                        Container("ContainerGrey", {0.62f, 0.64f, 0.64f, 1})};
    std::vector<MaterialRef> cars{Paint("CarSilver", {0.7f, 0.72f, 0.75f, 1}, 0.7f),
                                  Paint("CarRed", {0.7f, 0.1f, 0.1f, 1}, 0.7f),
                                  Paint("CarBlue", {0.15f, 0.3f, 0.7f, 1}, 0.7f),
                                  Paint("CarWhite", {0.92f, 0.92f, 0.9f, 1}, 0.7f),
                                  Paint("CarBlack", {0.1f, 0.1f, 0.12f, 1}, 0.7f)};
    // The primitive shapes: one handle each, so the renderer's cache sees one mesh per shape.
    MeshRef coneBase = Shape(PrimitiveType::Box, {0.5f, 0.04f, 0.5f});
    MeshRef bollardPost = Shape(PrimitiveType::Cylinder, {0.24f, 0.92f, 0.24f});
    MeshRef bollardBand = Shape(PrimitiveType::Cylinder, {0.25f, 0.07f, 0.25f});
    MeshRef bollardCap = Shape(PrimitiveType::Sphere, {0.24f, 0.14f, 0.24f});
    MeshRef bollardFoot = Shape(PrimitiveType::Cylinder, {0.3f, 0.04f, 0.3f});
    MeshRef carBody = Shape(PrimitiveType::Box, {1.9f, 0.62f, 4.6f});
    MeshRef carCabin = Shape(PrimitiveType::Box, {1.66f, 0.5f, 2.3f});
    MeshRef carRoof = Shape(PrimitiveType::Box, {1.7f, 0.06f, 2.1f});
    MeshRef carWheel = Shape(PrimitiveType::Cylinder, {0.64f, 0.24f, 0.64f});
    MeshRef carLamp = Shape(PrimitiveType::Box, {0.4f, 0.14f, 0.04f});
};

/// Draws `mesh` on the hurdle's own object: one object fewer for the kinds whose body stands at its origin.
void Body(GameObject* go, const MeshRef& mesh, const MaterialRef& mat) {
    go->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = mesh; });
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
}

void HurdleLook(World& w, GameObject* go, HurdleKind kind, int n, const HurdleKit& k) {
    const HurdleMeshes& m = HurdleMeshes::Get();
    // The first renderer in the hurdle is the one the blinker paints: the body of each kind.
    switch (kind) {
        case HurdleKind::Cone:
            Body(go, m.coneBody, k.orange);
            Part(w, go, "Band", m.coneBand, k.white);
            Part(w, go, "Base", k.coneBase, k.orange, {0, 0.02f, 0});
            break;
        case HurdleKind::Barrier:
            Body(go, m.barrierBody, k.white);
            Part(w, go, "Stripes", m.barrierStripes, k.red);
            break;
        case HurdleKind::Bollard:
            Part(w, go, "Body", k.bollardPost, k.yellow, {0, 0.5f, 0});
            Part(w, go, "Band", k.bollardBand, k.black, {0, 0.78f, 0});
            Part(w, go, "Band", k.bollardBand, k.black, {0, 0.62f, 0});
            Part(w, go, "Cap", k.bollardCap, k.yellow, {0, 0.96f, 0});
            Part(w, go, "Foot", k.bollardFoot, k.black, {0, 0.02f, 0});
            break;
        case HurdleKind::Container:
            Body(go, m.containers[size_t(n) % std::size(m.containers)], k.containers[size_t(n) % k.containers.size()]);
            break;
        case HurdleKind::Vehicle: {
            Part(w, go, "Body", k.carBody, k.cars[size_t(n) % k.cars.size()], {0, 0.62f, 0});
            Part(w, go, "Cabin", k.carCabin, k.glass, {0, 1.18f, -0.25f});
            Part(w, go, "Roof", k.carRoof, k.cars[size_t(n) % k.cars.size()], {0, 1.45f, -0.3f});
            for (float x : {-0.82f, 0.82f})
                for (float z : {-1.45f, 1.45f}) Part(w, go, "Wheel", k.carWheel, k.black, {x, 0.32f, z}, {0, 0, 90});
            for (float x : {-0.6f, 0.6f}) {
                Part(w, go, "Headlamp", k.carLamp, k.lamp, {x, 0.75f, 2.3f});
                Part(w, go, "TailLamp", k.carLamp, k.tail, {x, 0.8f, -2.3f});
            }
            break;
        }
    }
}

GameObject* Hurdle(World& w, GameObject* parent, int n, const EnvironmentTerrain& t, const LevelHurdleDef& h,
                   const HurdleKit& kit) {
    const HurdleFootprint& f = FootprintOf(h.kind);
    GameObject* go = Marker(w, parent, Numbered(f.name, n), t, h.at, 0);
    const float reach = std::max(f.size.y, kHurdleReach);
    if (f.round) {
        go->AddComponentWith<CapsuleCollider>([&](CapsuleCollider& c) {
            c.SetRadius(f.size.x * 0.5f);
            c.SetHeight(reach);
            c.SetDirection(1);
            c.SetCenter({0, reach * 0.5f, 0});
        });
    } else {
        go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize({f.size.x, reach, f.size.z});
            b.SetCenter({0, reach * 0.5f, 0});
        });
    }
    go->AddComponent<ParkingHurdle>();
    HurdleLook(w, go, h.kind, n, kit);
    return go;
}

// ---- the security scan ----

GameObject* Gauge(World& w, GameObject* canvas, GameObject* root) {
    using namespace screen_widgets;
    if (!canvas) {
        GameObject* go = w.CreateGameObject("ScanGauge", root);
        go->AddComponentWith<Image>([](Image& i) { i.SetFillAmount(0); });
        go->SetActive(false);
        return go;
    }
    GameObject* go = Widget(w, canvas, "ScanGauge", {0.5f, 1}, {0, -118}, {380, 26});
    Image* fill = FillImage(go, kAccent, FillMethod::Horizontal);
    fill->SetFillAmount(0);
    Frame(w, go, "Frame", 3, kTextLight);
    Label(w, go, "Label", "Security scan", 24, {0.5f, 1}, {0, 32}, {380, 32}, TextAnchor::MiddleCenter, true);
    go->SetActive(false);
    return go;
}

/// A translucent arch over the hold position with a light bar across: the scanner at work.
GameObject* ScannerEffect(World& w, GameObject* zone, const Vector3& hold, const Quaternion& facing) {
    GameObject* go = w.CreateGameObject("ScannerEffect", zone);
    go->transform().SetPositionAndRotation(hold, facing);
    const MaterialRef frame = Paint("ScannerFrame", {0.3f, 0.32f, 0.36f, 1}, 0.5f);
    const MaterialRef beam = Paint("ScannerBeam", {0.2f, 1.0f, 0.5f, 0.28f});
    const MaterialRef lamp = Paint("ScannerLamp", {0.4f, 1.0f, 0.6f, 1});
    lamp->SetColor("_EmissionColor", {0.3f, 0.9f, 0.5f, 1});
    const float span = 4.2f, height = 5.0f;
    for (float x : {-span * 0.5f, span * 0.5f})
        Part(w, go, "Post", Shape(PrimitiveType::Box, {0.25f, height, 0.25f}), frame, {x, height * 0.5f - 0.7f, 0});
    Part(w, go, "Top", Shape(PrimitiveType::Box, {span + 0.25f, 0.3f, 0.4f}), frame, {0, height - 0.7f, 0});
    Part(w, go, "Lamp", Shape(PrimitiveType::Box, {span - 0.2f, 0.08f, 0.2f}), lamp, {0, height - 0.9f, 0});
    Part(w, go, "Beam", Shape(PrimitiveType::Box, {span - 0.3f, height - 1.0f, 6.0f}), beam,
         {0, (height - 1.0f) * 0.5f - 0.7f, 0});
    go->SetActive(false);
    return go;
}

/// A guard in uniform: legs and arms hang from pivots the gait swings.
GameObject* Guard(World& w, GameObject* root, const EnvironmentTerrain& t, const LevelScanDef& s) {
    const LevelPlacement start = s.path.empty() ? s.playerPosition : s.path.front();
    GameObject* guard = Marker(w, root, "SecurityGuard", t, start, 0);
    const MaterialRef uniform = Paint("GuardUniform", {0.12f, 0.17f, 0.32f, 1});
    const MaterialRef vest = Paint("GuardVest", {0.85f, 1.0f, 0.15f, 1});
    vest->SetColor("_EmissionColor", {0.35f, 0.4f, 0.05f, 1});  // high-visibility, even on his shaded side
    const MaterialRef skin = Paint("GuardSkin", {0.85f, 0.66f, 0.5f, 1});
    const MaterialRef boots = Paint("GuardBoots", {0.06f, 0.06f, 0.06f, 1});
    const MeshRef leg = Shape(PrimitiveType::Box, {0.17f, 0.85f, 0.2f});
    const MeshRef arm = Shape(PrimitiveType::Box, {0.13f, 0.65f, 0.14f});
    auto limb = [&](const char* name, Vector3 pivot, const MeshRef& mesh, float length, bool boot) {
        GameObject* p = w.CreateGameObject(name, guard);
        p->transform().SetLocalPosition(pivot);
        Part(w, p, "Limb", mesh, uniform, {0, -length * 0.5f, 0});
        if (boot) Part(w, p, "Boot", Shape(PrimitiveType::Box, {0.18f, 0.1f, 0.3f}), boots, {0, -length, 0.04f});
        else Part(w, p, "Hand", Shape(PrimitiveType::Sphere, {0.12f, 0.12f, 0.12f}), skin, {0, -length - 0.04f, 0});
        return p;
    };
    Part(w, guard, "Body", Shape(PrimitiveType::Box, {0.46f, 0.62f, 0.26f}), uniform, {0, 1.2f, 0});
    Part(w, guard, "Vest", Shape(PrimitiveType::Box, {0.48f, 0.34f, 0.28f}), vest, {0, 1.26f, 0});
    Part(w, guard, "Head", Shape(PrimitiveType::Sphere, {0.24f, 0.27f, 0.24f}), skin, {0, 1.68f, 0});
    Part(w, guard, "Cap", Shape(PrimitiveType::Cylinder, {0.26f, 0.1f, 0.26f}), uniform, {0, 1.81f, 0});
    Part(w, guard, "Peak", Shape(PrimitiveType::Box, {0.22f, 0.03f, 0.14f}), uniform, {0, 1.77f, 0.16f});
    GameObject* lLeg = limb("LeftLeg", {-0.12f, 0.9f, 0}, leg, 0.85f, true);
    GameObject* rLeg = limb("RightLeg", {0.12f, 0.9f, 0}, leg, 0.85f, true);
    GameObject* lArm = limb("LeftArm", {-0.31f, 1.48f, 0}, arm, 0.65f, false);
    GameObject* rArm = limb("RightArm", {0.31f, 1.48f, 0}, arm, 0.65f, false);
    guard->AddComponent<Animator>();
    guard->AddComponentWith<GuardGait>([&](GuardGait& g) {
        g.leftLeg = lLeg;
        g.rightLeg = rLeg;
        g.leftArm = lArm;
        g.rightArm = rArm;
    });
    PathFollower* path = guard->AddComponentWith<PathFollower>([&](PathFollower& p) {
        for (const LevelPlacement& at : s.path) p.waypoints.push_back(Grounded(t, at, 0));
        p.speed = 1.4f;
        p.turnSpeed = 540;
    });
    path->SetEnabled(false);  // the scan starts him
    return guard;
}

/// Posts and a boom across the lane; the boom hinges on the left post and lifts when "Open".
GameObject* Gate(World& w, GameObject* root, const EnvironmentTerrain& t, const LevelScanDef& s) {
    GameObject* gate = Marker(w, root, "Gate", t, s.gate, 0);
    const float hw = s.gateWidth * 0.5f;
    const MaterialRef post = Paint("GatePost", {0.32f, 0.34f, 0.38f, 1}, 0.5f);
    const MaterialRef white = Paint("GateBoomWhite", {0.95f, 0.95f, 0.95f, 1});
    const MaterialRef red = Paint("GateBoomRed", {0.85f, 0.1f, 0.1f, 1});
    const MeshRef postMesh = Shape(PrimitiveType::Box, {0.45f, 1.3f, 0.45f});
    Part(w, gate, "HingePost", postMesh, post, {-hw - 0.3f, 0.65f, 0});
    Part(w, gate, "RestPost", Shape(PrimitiveType::Box, {0.2f, 1.0f, 0.2f}), post, {hw + 0.25f, 0.5f, 0});
    GameObject* pivot = w.CreateGameObject("Boom", gate);
    pivot->transform().SetLocalPosition({-hw - 0.3f, 1.1f, 0});
    const float len = s.gateWidth + 0.6f;
    Part(w, pivot, "Arm", Shape(PrimitiveType::Box, {len, 0.14f, 0.14f}), white, {len * 0.5f, 0, 0});
    const MeshRef stripe = Shape(PrimitiveType::Box, {0.5f, 0.15f, 0.15f});
    for (float x = 0.6f; x + 0.5f <= len; x += 1.0f) Part(w, pivot, "Stripe", stripe, red, {x + 0.25f, 0, 0});
    BoxCollider* blocker = gate->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetSize({s.gateWidth, 2.4f, LevelScanDef::kGateThickness});
        b.SetCenter({0, 1.2f, 0});
    });
    gate->AddComponent<Animator>();
    gate->AddComponentWith<GateBoom>([&](GateBoom& g) {
        g.boom = pivot;
        g.blocker = blocker;
    });
    return gate;
}

void Scan(World& w, GameObject* root, const EnvironmentTerrain& t, const LevelScanDef& s, LevelContent& c,
          GameObject* gaugeCanvas) {
    const LevelVolume& v = s.zone;
    const float up = v.at.hasY ? 0.0f : v.size.y * 0.5f;
    GameObject* zone = Marker(w, root, "ScanZone", t, v.at, up);
    zone->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(v.size);
        b.SetIsTrigger(true);
    });
    // The pad on the ground, drawn by the zone's own renderer (the scan hides it).
    Drape pad{t, zone->transform(), v.at.hasY, {}};
    const float hx = v.size.x * 0.5f, hz = v.size.z * 0.5f;
    // A zone given its own height is centred there: its pad lies at its bottom.
    const float base = v.at.hasY ? -v.size.y * 0.5f : 0.0f;
    for (int i = 0; i < std::max(1, int(std::ceil(v.size.z))); ++i) {
        const float z0 = -hz + v.size.z * float(i) / std::ceil(v.size.z);
        const float z1 = -hz + v.size.z * float(i + 1) / std::ceil(v.size.z);
        pad.Strip(0, z0, 0, z1, v.size.x, base + kFillLift);
    }
    // An edge band all round.
    pad.Strip(-hx, -hz, -hx, hz, 0.3f, base + kLineLift);
    pad.Strip(hx, -hz, hx, hz, 0.3f, base + kLineLift);
    pad.Strip(-hx, -hz, hx, -hz, 0.3f, base + kLineLift);
    pad.Strip(-hx, hz, hx, hz, 0.3f, base + kLineLift);
    zone->AddComponentWith<MeshFilter>([&](MeshFilter& f) { f.sharedMesh = pad.mesh.Build("ScanPad"); });
    zone->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint("ScanPad", {1.0f, 0.7f, 0.1f, 0.35f}));

    GameObject* hold = Marker(w, root, "playerPosition", t, s.playerPosition, kMarkerHeight);
    const Vector3 holdGround = Grounded(t, s.playerPosition, 0);
    ScannerEffect(w, zone, holdGround, hold->transform().rotation());  // first child of the zone
    GameObject* gauge = Gauge(w, gaugeCanvas, root);
    GameObject* guard = Guard(w, root, t, s);
    GameObject* gate = Gate(w, root, t, s);
    TriggerParking* scan = zone->AddComponentWith<TriggerParking>([&](TriggerParking& tp) {
        tp.image = gauge->GetComponent<Image>();
        tp.playerPosition = hold;
        tp.securityGuard = guard;
        tp.gate = gate;
    });
    zone->AddComponentWith<ScanGaugeDisplay>([&](ScanGaugeDisplay& d) { d.gauge = gauge; });
    guard->AddComponentWith<GuardRoute>([&](GuardRoute& r) {
        r.scan = scan;
        r.pauses = s.pauses;
    });
    c.scanZone = zone;
    c.securityGuard = guard;
    c.gate = gate;
}

}  // namespace

void BuildParkingCourse(World& w, const LevelDef& def, const EnvironmentTerrain& t, GameObject* root,
                        LevelContent& c, GameObject* gaugeCanvas) {
    if (def.parkingSpot) Bay(w, root, t, *def.parkingSpot, c);
    if (!def.hurdles.empty()) {
        GameObject* parent = w.CreateGameObject("Hurdles", root);
        const HurdleKit kit;
        for (size_t i = 0; i < def.hurdles.size(); ++i)
            c.hurdles.push_back(Hurdle(w, parent, int(i) + 1, t, def.hurdles[i], kit));
    }
    if (def.scan) Scan(w, root, t, *def.scan, c, gaugeCanvas);
}

ParkingCameras BuildParkingCameras(World& w) {
    const uint32_t world = ~LayerMask::GetMask(Layers::UI);  // the route line belongs to the mini-map
    ParkingCameras out;
    auto view = [&](GameObject* parent, const char* name, Vector3 localPos, Vector3 lookAt) {
        GameObject* go = w.CreateGameObject(name, parent);
        go->transform().SetLocalPosition(localPos);
        go->transform().SetLocalRotation(Quaternion::LookRotation(lookAt - localPos));
        go->AddComponentWith<Camera>([&](Camera& c) {
            c.depth = kViewDepth;
            c.nearClipPlane = 0.2f;
            c.cullingMask &= world;
        });
        return go;
    };
    // Beyond the touched hurdle, high and a little to the side, looking back at the truck: the flashing
    // hurdle stays in front, never behind the cab, and the view clears the course's walls.
    out.killCam = w.CreateGameObject("killCam");
    view(out.killCam, "KillCamera", {5, 7.5f, 8}, {0, 0.8f, -2.5f});
    out.killCam->AddComponent<KillCamView>();
    out.killCam->SetActive(false);
    // Beside the bay and above it, far enough out to take in a tanker too; the constraint turns it.
    out.parkingEndCamera = w.CreateGameObject("parkingEndCamera");
    GameObject* end = view(out.parkingEndCamera, "EndCamera", {11, 7.5f, -7}, {0, 0, -5});
    end->AddComponent<LookAtConstraint>();
    out.parkingEndCamera->SetActive(false);
    w.CreateGameObject("OnBlink")->AddComponent<OnBlink>();
    return out;
}
