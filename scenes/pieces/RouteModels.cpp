#include "scenes/pieces/RouteModels.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace pieces {
namespace {

struct RoutePaints {
    MaterialRef orange = Paint("GateOrange", {1.0f, 0.42f, 0.06f, 1}, 0.4f, {0.3f, 0.1f, 0.0f, 1});
    MaterialRef white = Paint("GateWhite", {0.96f, 0.96f, 0.94f, 1}, 0.3f, {0.3f, 0.3f, 0.3f, 1});
    MaterialRef banner = Paint("GateBanner", {0.08f, 0.14f, 0.3f, 1}, 0.4f);
    MaterialRef dark = Paint("PieceDark", {0.16f, 0.17f, 0.19f, 1}, 0.3f);
    MaterialRef arrow = Paint("GateArrow", {0.3f, 1.0f, 0.35f, 1}, 0.3f, {0.12f, 0.6f, 0.15f, 1});
    MaterialRef gold = Paint("CoinGold", {1.0f, 0.76f, 0.18f, 1}, 0.85f, {0.42f, 0.28f, 0.02f, 1});
    MaterialRef concrete = Paint("YardConcrete", {0.6f, 0.59f, 0.56f, 1}, 0.1f);
    MaterialRef shedWall = Paint("ShedWall", {0.3f, 0.45f, 0.62f, 1}, 0.35f, {0.07f, 0.1f, 0.14f, 1});
    MaterialRef shedRoof = Paint("ShedRoof", {0.72f, 0.74f, 0.76f, 1}, 0.6f);
    MaterialRef shutter = Paint("ShedShutter", {0.5f, 0.52f, 0.5f, 1}, 0.4f);
    MaterialRef yellow = Paint("DepotYellow", {1.0f, 0.78f, 0.1f, 1}, 0.4f, {0.3f, 0.22f, 0.02f, 1});
    MaterialRef pipe = Paint("DepotPipe", {0.62f, 0.64f, 0.67f, 1}, 0.75f);
    MaterialRef tank = Paint("DepotTank", {0.9f, 0.9f, 0.87f, 1}, 0.55f, {0.16f, 0.16f, 0.15f, 1});
    MaterialRef signGreen = Paint("DepotSign", {0.1f, 0.55f, 0.28f, 1}, 0.3f, {0.03f, 0.2f, 0.08f, 1});
    MaterialRef flagRed = Paint("FlagRed", {0.9f, 0.15f, 0.12f, 1}, 0.1f, {0.2f, 0.03f, 0.02f, 1});
    MaterialRef flagBlue = Paint("FlagBlue", {0.15f, 0.35f, 0.9f, 1}, 0.1f, {0.03f, 0.07f, 0.2f, 1});
    MaterialRef glass = Paint("ShelterGlass", {0.55f, 0.75f, 0.85f, 0.35f}, 0.9f);
    MaterialRef roofBlue = Paint("ShelterRoof", {0.12f, 0.4f, 0.85f, 1}, 0.4f);
    MaterialRef wood = Paint("BenchWood", {0.55f, 0.36f, 0.2f, 1}, 0.2f);
    MaterialRef signBlue = Paint("StopSign", {0.15f, 0.45f, 1.0f, 1}, 0.3f, {0.05f, 0.15f, 0.35f, 1});
    MaterialRef shirt = Paint("PersonShirt", {0.2f, 0.35f, 0.75f, 1}, 0.2f);
    MaterialRef trousers = Paint("PersonTrousers", {0.15f, 0.15f, 0.2f, 1}, 0.1f);
    MaterialRef skin = Paint("PersonSkin", {0.85f, 0.66f, 0.5f, 1}, 0.2f);
};

Model Gate(const RoutePaints& p) {
    ModelBuilder m;
    constexpr float kX = 8.3f, kBottom = -1.7f, kTop = 5.9f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kX;
        m[p.orange].Box({x, (kBottom + kTop) * 0.5f, 0}, {0.7f, kTop - kBottom, 0.7f}, 0.06f);
        for (float y : {0.6f, 2.2f, 3.8f}) m[p.white].Box({x, y, 0}, {0.74f, 0.6f, 0.74f}, 0.04f);
        m[p.dark].Box({x, -0.55f, 0}, {1.2f, 0.5f, 1.2f}, 0.05f);
    }
    // The banner between the pillar tops, chequered on both faces.
    m[p.banner].Box({0, 5.2f, 0}, {2 * kX - 0.5f, 1.1f, 0.45f}, 0.04f);
    constexpr int kSquares = 30;
    const float w = (2 * kX - 1.0f) / float(kSquares);
    for (int i = 0; i < kSquares; ++i)
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                m[p.white].Box({-kX + 0.5f + w * (float(i) + 0.5f), 4.92f + 0.48f * float(row), 0},
                               {w, 0.46f, 0.5f});
    return m.Build("CheckpointGate");
}

Model GateArrow(const RoutePaints& p) {
    ModelBuilder m;
    // Drawn in the y-z plane pointing +Z, then laid down (thickness along y) and raised 35 degrees.
    const std::vector<Vector2> outline{{2.0f, 0}, {0.2f, 1.5f}, {0.2f, 0.6f}, {-1.8f, 0.6f},
                                       {-1.8f, -0.6f}, {0.2f, -0.6f}, {0.2f, -1.5f}};
    m[p.arrow].PushTransform(Matrix4x4::Rotate(Quaternion::Euler(-35, 0, 0) * Quaternion::Euler(0, 0, 90)));
    m[p.arrow].Extrude(outline, -0.2f, 0.2f);
    m[p.arrow].PopTransform();
    return m.Build("GateArrow");
}

/// A five-pointed star outline ((z, y) pairs, counter-clockwise), `r` its points' radius.
std::vector<Vector2> Star(float r) {
    std::vector<Vector2> out;
    for (int i = 0; i < 10; ++i) {
        const float a = Mathf::PI * 0.5f + Mathf::PI * float(i) / 5.0f;
        const float rr = i % 2 == 0 ? r : r * 0.45f;
        out.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return out;
}

Model Coin(const RoutePaints& p) {
    // One material, so a coin is one draw: the rim and the star read by their own faces' light.
    ModelBuilder m;
    MeshBuilder& gold = m[p.gold];
    gold.Cylinder({0, 0, -0.08f}, {0, 0, 0.08f}, 0.68f, 0.68f, 28);
    gold.Cylinder({0, 0, -0.1f}, {0, 0, -0.08f}, 0.62f, 0.68f, 28);
    gold.Cylinder({0, 0, 0.08f}, {0, 0, 0.1f}, 0.68f, 0.62f, 28);
    // The star drawn in y-z, swept along x, turned so it sweeps through the coin along z.
    gold.PushTransform(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)));
    gold.Extrude(Star(0.42f), -0.11f, 0.11f);
    gold.PopTransform();
    return m.Build("Coin");
}

Model BonusRing(const RoutePaints& p) {
    ModelBuilder m;
    // A hoop of short tubes, a ball at each joint so it reads round.
    constexpr int kSegments = 20;
    constexpr float kR = 2.5f;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * Mathf::PI * float(i) / float(kSegments);
        const float a1 = 2 * Mathf::PI * float(i + 1) / float(kSegments);
        const Vector3 p0{std::sin(a0) * kR, std::cos(a0) * kR, 0}, p1{std::sin(a1) * kR, std::cos(a1) * kR, 0};
        m[p.gold].Cylinder(p0, p1, 0.2f, 0.2f, 10);
        m[p.gold].Sphere(p0, {0.2f, 0.2f, 0.2f}, 10);
        if (i % 5 == 0) m[p.arrow].Sphere(p0, {0.34f, 0.34f, 0.34f}, 10);
    }
    return m.Build("BonusRing");
}

Model Depot(const RoutePaints& p) {
    ModelBuilder m;
    // The yard, reaching into the ground so a slope does not show its edge.
    m[p.concrete].Box({0, -0.45f, 1.0f}, {24, 1.0f, 26}, 0.05f);
    // The shed to the right of the yard, its open side (a shutter) to the yard.
    const Vector3 shed{11.5f, 0, 1.0f};
    m[p.shedWall].Box(shed + Vector3{0, 2.6f, 0}, {6, 5.2f, 12}, 0.04f);
    for (int i = 0; i <= 12; ++i)
        for (float side : {-1.0f, 1.0f})
            m[p.shedWall].Box(shed + Vector3{side * 3.02f, 2.6f, -5.7f + float(i) * 0.95f}, {0.06f, 5.1f, 0.12f});
    // A pitched roof with its ridge along the shed.
    m[p.shedRoof].PushTransform(Matrix4x4::TRS(shed + Vector3{0, 5.2f, 0}, Quaternion::Euler(0, 90, 0), Vector3::one));
    m[p.shedRoof].Extrude({{-3.5f, 0}, {3.5f, 0}, {0, 1.4f}}, -6.4f, 6.4f);
    m[p.shedRoof].PopTransform();
    m[p.shutter].Box(shed + Vector3{-3.05f, 1.9f, 0}, {0.08f, 3.8f, 5.5f});
    for (int i = 0; i < 9; ++i) m[p.dark].Box(shed + Vector3{-3.1f, 0.3f + float(i) * 0.42f, 0}, {0.04f, 0.05f, 5.5f});
    // The unloading bay at the far end: a dock with a pipe stand, a hose and two receiving tanks.
    m[p.concrete].Box({0, 0.55f, 11.0f}, {9, 1.1f, 3}, 0.05f);
    m[p.yellow].Box({0, 1.12f, 9.55f}, {9, 0.06f, 0.12f});
    for (int i = 0; i < 6; ++i) m[p.yellow].Box({-3.75f + float(i) * 1.5f, 0.55f, 9.48f}, {0.7f, 1.0f, 0.06f});
    for (float x : {-2.2f, 2.2f}) {
        m[p.pipe].Cylinder({x, 1.1f, 10.6f}, {x, 3.2f, 10.6f}, 0.16f, 0.16f, 12);
        m[p.pipe].Cylinder({x, 3.2f, 10.6f}, {x, 3.2f, 9.8f}, 0.16f, 0.16f, 12);
        m[p.pipe].Sphere({x, 3.2f, 10.6f}, {0.19f, 0.19f, 0.19f}, 10);
        m[p.dark].Cylinder({x, 3.2f, 9.8f}, {x, 1.9f, 9.3f}, 0.11f, 0.11f, 10);
    }
    for (float x : {-5.5f, 5.5f}) {
        m[p.tank].Cylinder({x, 1.0f, 13.8f}, {x, 5.0f, 13.8f}, 1.6f, 1.6f, 24);
        m[p.tank].Lathe({x, 5.0f, 13.8f}, {x, 5.6f, 13.8f}, {{0, 1.6f}, {0.6f, 1.0f}, {1, 0.1f}}, 24);
        m[p.yellow].Cylinder({x, 4.0f, 13.8f}, {x, 4.35f, 13.8f}, 1.64f, 1.64f, 24);
    }
    // The sign at the way in, on the left: a green board on two legs, both faces lit by a yellow band.
    const Vector3 sign{-9.5f, 0, -9.0f};
    for (float dx : {-1.6f, 1.6f}) m[p.dark].Box(sign + Vector3{dx, 2.0f, 0}, {0.22f, 4.0f, 0.22f});
    m[p.signGreen].Box(sign + Vector3{0, 4.3f, 0}, {4.4f, 1.8f, 0.2f}, 0.05f);
    m[p.yellow].Box(sign + Vector3{0, 3.75f, 0}, {4.2f, 0.25f, 0.24f});
    m[p.white].Box(sign + Vector3{0, 4.5f, 0}, {3.2f, 0.5f, 0.24f});
    // Flags along the left of the yard.
    for (int i = 0; i < 4; ++i) {
        const Vector3 pole{-10.5f, 0, -4.0f + float(i) * 4.0f};
        m[p.white].Cylinder(pole, pole + Vector3{0, 7.0f, 0}, 0.07f, 0.05f, 8);
        m[p.white].Sphere(pole + Vector3{0, 7.05f, 0}, {0.1f, 0.1f, 0.1f}, 8);
        const MaterialRef& cloth = i % 2 == 0 ? p.flagRed : p.flagBlue;
        m[cloth].Box(pole + Vector3{0.02f, 6.2f, 1.0f}, {0.03f, 1.1f, 1.85f});
    }
    return m.Build("Depot");
}

Model Shelter(const RoutePaints& p) {
    ModelBuilder m;
    m[p.concrete].Box({0, -0.2f, 0}, {2.4f, 0.5f, 4.4f}, 0.03f);
    for (float x : {-0.95f, 0.95f})
        for (float z : {-1.95f, 1.95f}) m[p.dark].Box({x, 1.25f, z}, {0.1f, 2.5f, 0.1f});
    m[p.roofBlue].Tapered({0, 2.5f, 0}, {2.6f, 4.5f}, {0.15f, 2.68f, 0}, {2.3f, 4.3f});
    m[p.glass].Box({0.95f, 1.35f, 0}, {0.05f, 1.9f, 3.8f});
    for (float z : {-1.95f, 1.95f}) m[p.glass].Box({0.4f, 1.35f, z}, {1.0f, 1.9f, 0.05f});
    m[p.wood].Box({0.55f, 0.48f, 0}, {0.45f, 0.07f, 3.0f}, 0.01f);
    for (float z : {-1.3f, 1.3f}) m[p.dark].Box({0.55f, 0.22f, z}, {0.35f, 0.45f, 0.06f});
    // The stop sign: a round blue board with a white band, on a pole at the shelter's front.
    const Vector3 pole{-1.1f, 0, 2.7f};
    m[p.dark].Cylinder(pole, pole + Vector3{0, 2.9f, 0}, 0.05f, 0.05f, 8);
    m[p.signBlue].Cylinder(pole + Vector3{0, 2.7f, -0.04f}, pole + Vector3{0, 2.7f, 0.04f}, 0.42f, 0.42f, 20);
    m[p.white].Box(pole + Vector3{0, 2.7f, 0}, {0.56f, 0.14f, 0.1f});
    return m.Build("Shelter");
}

Model Person(const RoutePaints& p) {
    ModelBuilder m;
    for (float x : {-0.11f, 0.11f}) m[p.trousers].Box({x, 0.45f, 0}, {0.17f, 0.9f, 0.2f}, 0.02f);
    m[p.shirt].Box({0, 1.22f, 0}, {0.48f, 0.66f, 0.26f}, 0.05f);
    for (float x : {-0.31f, 0.31f}) m[p.shirt].Box({x, 1.18f, 0}, {0.13f, 0.62f, 0.14f}, 0.02f);
    m[p.skin].Sphere({0, 1.7f, 0}, {0.13f, 0.15f, 0.13f}, 12);
    for (float x : {-0.31f, 0.31f}) m[p.skin].Sphere({x, 0.83f, 0}, {0.06f, 0.06f, 0.06f}, 8);
    return m.Build("Person");
}

RouteModels Make() {
    const RoutePaints p;
    RouteModels r;
    r.gate = Gate(p);
    r.gateArrow = GateArrow(p);
    r.bonusRing = BonusRing(p);
    r.coin = Coin(p);
    r.depot = Depot(p);
    r.shelter = Shelter(p);
    r.person = Person(p);
    return r;
}

}  // namespace

const RouteModels& RouteModels::Get() {
    static const RouteModels models = Make();
    return models;
}

}  // namespace pieces
