#include "scenes/pieces/StationModels.h"

#include <vector>

#include "engine/math/Quaternion.h"

namespace pieces {
namespace {

struct StationPaints {
    MaterialRef concrete = Paint("Concrete", {0.58f, 0.57f, 0.54f, 1}, 0.1f);
    MaterialRef tank = Paint("TankWhite", {0.9f, 0.9f, 0.87f, 1}, 0.55f, {0.16f, 0.16f, 0.15f, 1});
    MaterialRef band = Paint("TankBand", {0.8f, 0.16f, 0.1f, 1}, 0.4f);
    MaterialRef steel = Paint("SteelYellow", {0.95f, 0.68f, 0.08f, 1}, 0.45f);
    MaterialRef pipe = Paint("PipeSilver", {0.62f, 0.64f, 0.67f, 1}, 0.75f);
    MaterialRef dark = Paint("DarkSteel", {0.18f, 0.19f, 0.21f, 1}, 0.4f);
    MaterialRef wall = Paint("HutWall", {0.86f, 0.84f, 0.76f, 1}, 0.15f);
    MaterialRef roof = Paint("HutRoof", {0.55f, 0.16f, 0.12f, 1}, 0.2f);
    MaterialRef glass = Paint("HutGlass", {0.22f, 0.34f, 0.45f, 1}, 0.9f, {0.05f, 0.08f, 0.1f, 1});
    MaterialRef sign = Paint("SignOrange", {1.0f, 0.5f, 0.08f, 1}, 0.3f, {0.35f, 0.15f, 0.02f, 1});
    MaterialRef white = Paint("SignWhite", {0.97f, 0.97f, 0.95f, 1}, 0.3f, {0.25f, 0.25f, 0.25f, 1});
    MaterialRef rubber = Paint("Hose", {0.07f, 0.07f, 0.08f, 1}, 0.3f);
    MaterialRef oil = Paint("Oil", {0.06f, 0.04f, 0.02f, 1}, 0.95f);
    MaterialRef arrow = Paint("ArrowYellow", {1.0f, 0.85f, 0.1f, 1}, 0.3f, {0.7f, 0.55f, 0.05f, 1});
    MaterialRef rust = Paint("CanopyRust", {0.48f, 0.27f, 0.16f, 1}, 0.05f);
    MaterialRef fresh = Paint("CanopyNew", {0.2f, 0.58f, 0.34f, 1}, 0.5f);
    MaterialRef patrol = Paint("PatrolRed", {0.92f, 0.2f, 0.15f, 1}, 0.3f, {0.3f, 0.05f, 0.03f, 1});
};

/// A storage tank standing on the pad: body, domed roof, a coloured band and a ladder up its road side.
void Tank(ModelBuilder& m, const StationPaints& p, Vector3 base, float radius, float height) {
    m[p.tank].Cylinder(base + Vector3{0, -0.4f, 0}, base + Vector3{0, height, 0}, radius, radius, 28);
    m[p.tank].Lathe(base + Vector3{0, height, 0}, base + Vector3{0, height + radius * 0.38f, 0},
                    {{0, radius}, {0.45f, radius * 0.8f}, {0.8f, radius * 0.42f}, {1, radius * 0.08f}}, 28);
    m[p.band].Cylinder(base + Vector3{0, height * 0.78f, 0}, base + Vector3{0, height * 0.78f + 0.55f, 0},
                       radius + 0.04f, radius + 0.04f, 28);
    m[p.band].Cylinder(base + Vector3{0, 0.2f, 0}, base + Vector3{0, 0.5f, 0}, radius + 0.04f, radius + 0.04f, 28);
    // A ring walk round the top edge.
    m[p.steel].Cylinder(base + Vector3{0, height + 0.9f, 0}, base + Vector3{0, height + 0.98f, 0}, radius + 0.1f,
                        radius + 0.1f, 28);
    const float x = base.x - radius - 0.22f;
    for (float dz : {-0.3f, 0.3f}) m[p.steel].Box({x, height * 0.5f + 0.5f, base.z + dz}, {0.06f, height + 1.0f, 0.06f});
    for (float y = 0.4f; y < height + 0.8f; y += 0.4f) m[p.steel].Box({x, y, base.z}, {0.05f, 0.04f, 0.6f});
}

/// A straight pipe run with a flange at each end and a round elbow at `to`.
void PipeRun(ModelBuilder& m, const StationPaints& p, Vector3 from, Vector3 to, float r = 0.17f) {
    m[p.pipe].Cylinder(from, to, r, r, 12);
    const Vector3 dir = (to - from).normalized();
    for (Vector3 at : {from, to}) m[p.dark].Cylinder(at - dir * 0.06f, at + dir * 0.06f, r + 0.07f, r + 0.07f, 12);
    m[p.pipe].Sphere(to, {r * 1.15f, r * 1.15f, r * 1.15f}, 10);
}

Model Plant(const StationPaints& p) {
    ModelBuilder m;
    // The pad reaches a metre into the ground, so a sloping site does not show its edge.
    m[p.concrete].Box({8.9f, -0.45f, -1.5f}, {9.0f, 1.1f, 27}, 0.05f);
    // The tanks stand back along the tanker, so the station's camera sees them behind it.
    Tank(m, p, {10.6f, 0, -3.6f}, 2.9f, 6.5f);
    Tank(m, p, {10.2f, 0, -11.2f}, 2.4f, 5.0f);
    // Gantry over the filling place: two columns and a beam along the road, the arm's column between.
    for (float z : {-8.3f, 0.3f}) m[p.steel].Box({3.9f, 2.45f, z}, {0.45f, 6.9f, 0.45f}, 0.03f);
    m[p.steel].Box({3.9f, 5.95f, -4.0f}, {0.5f, 0.4f, 9.2f}, 0.03f);
    m[p.steel].Box({kArmPivot.x, 2.1f, kArmPivot.z}, {0.5f, 6.2f, 0.5f}, 0.03f);
    for (float z : {-8.3f, 0.3f}) m[p.dark].Box({3.9f, 0.1f, z}, {0.9f, 0.3f, 0.9f});
    // Pipes from both tanks along the pad and up the arm's column.
    PipeRun(m, p, {7.7f, 0.8f, -3.6f}, {5.2f, 0.8f, -3.6f});
    PipeRun(m, p, {7.8f, 0.8f, -11.2f}, {5.2f, 0.8f, -11.2f});
    PipeRun(m, p, {5.2f, 0.8f, -11.2f}, {5.2f, 0.8f, -3.6f});
    PipeRun(m, p, {5.2f, 0.8f, -3.6f}, {4.35f, 0.8f, -3.6f});
    PipeRun(m, p, {4.35f, 0.8f, -3.6f}, {4.35f, 4.6f, -3.6f});
    for (float z : {-10.0f, -7.0f}) m[p.dark].Box({5.2f, 0.35f, z}, {0.5f, 0.5f, 0.3f});
    // A valve wheel at the foot of the riser.
    m[p.band].Cylinder({4.62f, 1.6f, -3.6f}, {4.7f, 1.6f, -3.6f}, 0.32f, 0.32f, 14);
    // The control hut ahead of the cab, its door and windows to the road.
    const Vector3 hut{7.0f, 0, 6.5f};
    m[p.wall].Box(hut + Vector3{0, 1.3f, 0}, {3.2f, 3.0f, 3.6f}, 0.04f);
    m[p.roof].Tapered(hut + Vector3{0, 2.8f, 0}, {3.7f, 4.1f}, hut + Vector3{0, 3.5f, 0}, {2.2f, 4.1f});
    m[p.dark].Box(hut + Vector3{-1.62f, 1.0f, -0.7f}, {0.06f, 2.0f, 0.95f});
    for (float z : {0.2f, 1.0f}) m[p.glass].Box(hut + Vector3{-1.62f, 1.65f, z}, {0.06f, 0.8f, 0.7f});
    m[p.glass].Box(hut + Vector3{0, 1.65f, 1.82f}, {1.8f, 0.8f, 0.06f});
    // The roadside sign: an orange board on a pylon with a white drop on both faces.
    const Vector3 sign{5.6f, 0, 11.0f};
    m[p.dark].Box(sign + Vector3{0, 2.4f, 0}, {0.3f, 5.6f, 0.3f});
    m[p.sign].Box(sign + Vector3{0, 5.6f, 0}, {2.8f, 1.9f, 0.22f}, 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 face = sign + Vector3{0, 5.5f, side * 0.13f};
        m[p.white].Sphere(face, {0.42f, 0.42f, 0.06f}, 14);
        m[p.white].Cylinder(face + Vector3{0, 0.25f, 0}, face + Vector3{0, 0.85f, 0}, 0.36f, 0.0f, 14);
    }
    return m.Build("RefineryPlant");
}

Model Arm(const StationPaints& p) {
    ModelBuilder m;
    const float reach = kArmPivot.x - kNozzle.x;
    const float drop = kArmPivot.y - kNozzle.y;
    m[p.dark].Cylinder({0, -0.35f, 0}, {0, 0.35f, 0}, 0.38f, 0.38f, 16);
    m[p.steel].Box({-reach * 0.5f, 0, 0}, {reach + 0.2f, 0.34f, 0.34f}, 0.04f);
    // A brace under the boom, and the counterweight behind the pivot.
    m[p.steel].Tapered({-0.2f, -0.9f, 0}, {0.3f, 0.25f}, {-1.6f, -0.12f, 0}, {0.3f, 0.25f});
    m[p.dark].Box({0.7f, 0, 0}, {0.8f, 0.7f, 0.62f}, 0.04f);
    m[p.rubber].Cylinder({0, 0.24f, 0}, {-reach, 0.24f, 0}, 0.08f, 0.08f, 10);
    m[p.rubber].Cylinder({-reach, 0.24f, 0}, {-reach, -drop + 0.3f, 0}, 0.12f, 0.12f, 12);
    m[p.pipe].Cylinder({-reach, -drop + 0.3f, 0}, {-reach, -drop, 0}, 0.18f, 0.1f, 12);
    return m.Build("FillingArm");
}

Model OilStream(const StationPaints& p) {
    ModelBuilder m;
    m[p.oil].Cylinder({0, 0, 0}, {0, -1.1f, 0}, 0.075f, 0.055f, 10);
    m[p.oil].Sphere({0, -1.1f, 0}, {0.2f, 0.06f, 0.2f}, 10);
    return m.Build("OilStream");
}

Model Arrow(const StationPaints& p) {
    ModelBuilder m;
    // Pointing down, outline counter-clockwise from the tip.
    const std::vector<Vector2> outline{{0, -0.9f}, {0.65f, 0}, {0.24f, 0}, {0.24f, 1.0f},
                                       {-0.24f, 1.0f}, {-0.24f, 0}, {-0.65f, 0}};
    m[p.arrow].Extrude(outline, -0.13f, 0.13f);
    return m.Build("StationArrow");
}

Model Canopy(const MaterialRef& roof, const StationPaints& p, const char* name) {
    ModelBuilder m;
    m[roof].Tapered({0, -0.15f, 0}, {4.8f, 9.4f}, {0, 0.2f, 0}, {4.4f, 9.0f});
    m[p.dark].Box({0, -0.2f, 0}, {4.9f, 0.1f, 9.5f});
    return m.Build(name);
}

Model Patrol(const StationPaints& p) {
    ModelBuilder m;
    m[p.patrol].Box({0, 0, 0}, {0.2f, 2.0f, 3.0f}, 0.04f);
    for (float x : {-0.11f, 0.11f}) m[p.white].Box({x, 0, 0}, {0.04f, 0.45f, 2.5f});
    m[p.dark].Box({0.2f, -2.7f, 0}, {0.2f, 3.6f, 0.2f});
    return m.Build("PatrolSign");
}

StationModels Make() {
    const StationPaints p;
    StationModels s;
    s.plant = Plant(p);
    s.arm = Arm(p);
    s.oilStream = OilStream(p);
    s.arrow = Arrow(p);
    s.canopyOld = Canopy(p.rust, p, "CanopyOld");
    s.canopyNew = Canopy(p.fresh, p, "CanopyNew");
    s.patrolSign = Patrol(p);
    return s;
}

}  // namespace

const StationModels& StationModels::Get() {
    static const StationModels models = Make();
    return models;
}

}  // namespace pieces
