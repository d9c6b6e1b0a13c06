#include "scenes/models/TruckModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/content/VehicleDef.h"
#include "scenes/models/WheelModels.h"

namespace {

using M = ModelMaterial;

/// Steel, chrome, rubber and lamps are the same on every truck; the paints come from the content.
std::vector<ModelLook> Looks(const VehicleVisualDef& v) {
    return RigLooks({v.cabColour, 0.62f}, {v.bodyColour, 0.5f}, {v.accentColour, 0.55f}, Color(0.10f, 0.10f, 0.11f));
}

/// A thick arc in (z, y) round (zc, yc) from `a0` to `a1` degrees (0 ahead, 90 up): wheel arches.
std::vector<Vector2> Arch(float zc, float yc, float rIn, float rOut, float a0, float a1, int steps) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        out.push_back({zc + std::cos(a) * rOut, yc + std::sin(a) * rOut});
    }
    for (int i = steps; i >= 0; --i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        out.push_back({zc + std::cos(a) * rIn, yc + std::sin(a) * rIn});
    }
    return out;
}

/// A flat pane 12 mm off the face along the segment from (z0, y0) to (z1, y1), `half` wide either
/// side of the middle, trimmed `inset` (0..0.5 of the segment) at both ends.
void Pane(MeshBuilder& b, float z0, float y0, float z1, float y1, float half, float inset, Vector3 outward) {
    const Vector3 p0{0, y0, z0}, p1{0, y1, z1};
    const Vector3 a = Vector3::Lerp(p0, p1, inset), c = Vector3::Lerp(p0, p1, 1 - inset);
    const Vector3 off = outward.normalized() * 0.012f;
    b.Quad(a + Vector3{-half, 0, 0} + off, a + Vector3{half, 0, 0} + off, c + Vector3{half, 0, 0} + off,
           c + Vector3{-half, 0, 0} + off, outward);
}

/// A side window on the cab's side at x = `x` (sign gives the side): corners in (z, y).
void SideWindow(MeshBuilder& b, float x, Vector2 a, Vector2 bb, Vector2 c, Vector2 d) {
    const float s = x < 0 ? -1.0f : 1.0f;
    const float px = x + s * 0.012f;
    b.Quad({px, a.y, a.x}, {px, bb.y, bb.x}, {px, c.y, c.x}, {px, d.y, d.x}, {s, 0, 0});
}

struct Frame {
    float r, hw, W, L, zF, zR, cabZ, cabFront, cabBack, top, frontAxle;
    std::vector<float> rearAxles;
};

/// Chassis rails, cross members, the fifth wheel and its deck, rear fenders, mudflaps, tail lamps.
void Chassis(ModelKit& k, const Frame& f, const VehicleDef& def) {
    const float railTop = 0.56f, railLen = f.zF - 0.4f - (f.zR + 0.12f), railMid = (f.zF - 0.4f + f.zR + 0.12f) * 0.5f;
    for (float s : {-1.0f, 1.0f}) k[M::Trim].Box({s * 0.42f, railTop - 0.13f, railMid}, {0.14f, 0.26f, railLen});
    for (float z : {f.zR + 0.2f, f.rearAxles.front() + 0.7f, f.frontAxle - 0.9f})
        k[M::Trim].Box({0, 0.42f, z}, {0.84f, 0.14f, 0.12f});
    // The rear end: a cross bar with the tail lamps.
    k[M::Trim].Box({0, 0.36f, f.zR + 0.1f}, {f.W - 0.5f, 0.16f, 0.12f}, 0.02f);
    for (float s : {-1.0f, 1.0f}) {
        k[M::TailLamp].Box({s * (f.hw - 0.45f), 0.38f, f.zR + 0.03f}, {0.28f, 0.1f, 0.04f});
        k[M::Marker].Box({s * (f.hw - 0.28f), 0.38f, f.zR + 0.03f}, {0.08f, 0.1f, 0.04f});
    }
    // The fifth wheel: a greased plate on its mount, the jaws' slot open to the back.
    const Vector3 a = def.trailerAttachPoint;
    k[M::Steel].Box({a.x, railTop + 0.02f, a.z}, {1.3f, 0.05f, 1.5f});
    k[M::Trim].Box({a.x, a.y - 0.09f, a.z}, {0.9f, 0.12f, 0.5f});
    k[M::Trim].Cylinder({a.x, a.y - 0.06f, a.z}, {a.x, a.y - 0.01f, a.z}, 0.62f, 0.6f, 14);
    k[M::Steel].Box({a.x, a.y - 0.005f, a.z - 0.42f}, {0.14f, 0.012f, 0.44f});
    // Fenders over the rear axles and mudflaps behind them.
    const float front = f.rearAxles.front() + f.r + 0.18f, back = f.rearAxles.back() - f.r - 0.18f;
    const float fy = f.r + 0.14f;
    const float inner = def.visual.twinRears ? f.hw - 0.82f : f.hw - 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        const std::vector<Vector2> fender{{back, fy - 0.3f},  {back, fy},          {back + 0.12f, fy + 0.05f},
                                          {front - 0.12f, fy + 0.05f}, {front, fy}, {front, fy - 0.22f},
                                          {front - 0.06f, fy - 0.22f}, {front - 0.06f, fy - 0.05f},
                                          {back + 0.06f, fy - 0.05f},  {back + 0.06f, fy - 0.3f}};
        k[M::Body].Extrude(fender, s * inner, s * (f.hw + 0.02f));
        // A mudflap behind the outer tyre, hanging from the fender's lip.
        const float flapTop = fy - 0.3f, flapBottom = -f.r + 0.22f, flapOuter = f.hw - 0.02f;
        k[M::Trim].Box({s * (flapOuter - 0.26f), (flapTop + flapBottom) * 0.5f, back + 0.03f},
                       {0.52f, flapTop - flapBottom, 0.03f});
    }
}

/// Fuel tanks, the step box and the battery box between the front wheels and the rear fenders.
void Tanks(ModelKit& k, const Frame& f) {
    const float zHi = f.frontAxle - f.r - 0.25f, zLo = f.rearAxles.front() + f.r + 0.3f;
    const float stepZ = zHi - 0.22f;
    for (float s : {-1.0f, 1.0f}) {
        // Steps up to the door.
        k[M::Trim].Box({s * (f.hw - 0.2f), 0.3f, stepZ}, {0.36f, 0.5f, 0.4f}, 0.02f);
        k[M::Steel].Box({s * (f.hw - 0.17f), 0.28f, stepZ}, {0.34f, 0.03f, 0.38f});
        k[M::Steel].Box({s * (f.hw - 0.17f), 0.58f, stepZ}, {0.34f, 0.03f, 0.38f});
        const float t0 = stepZ - 0.25f, t1 = std::max(zLo, t0 - 1.5f);
        if (t0 - t1 < 0.4f) continue;
        const float tx = s * (f.hw - 0.34f);
        if (s < 0) {
            k[M::Chrome].Cylinder({tx, 0.33f, t1}, {tx, 0.33f, t0}, 0.3f, 0.3f, 12);
            for (float z : {t1 + 0.15f, t0 - 0.15f})
                k[M::Trim].Cylinder({tx, 0.33f, z - 0.03f}, {tx, 0.33f, z + 0.03f}, 0.31f, 0.31f, 12);
            k[M::Steel].Cylinder({tx + s * 0.12f, 0.62f, t0 - 0.3f}, {tx + s * 0.12f, 0.66f, t0 - 0.3f}, 0.07f, 0.07f, 10);
        } else {
            // The right side carries a smaller tank and the battery box.
            const float mid = (t0 + t1) * 0.5f;
            k[M::Chrome].Cylinder({tx, 0.33f, mid}, {tx, 0.33f, t0}, 0.28f, 0.28f, 12);
            k[M::Trim].Box({s * (f.hw - 0.3f), 0.3f, (mid + t1) * 0.5f - 0.02f}, {0.52f, 0.5f, mid - t1 - 0.08f}, 0.03f);
        }
    }
}

/// The exhaust: stacks behind the cab, or a pipe out under the chassis. Records the outlets.
void Exhaust(ModelKit& k, VehicleModel& m, const Frame& f, const VehicleVisualDef& v, float behind) {
    const float stackTop = f.top + 0.24f;
    for (int i = 0; i < v.stacks; ++i) {
        const float s = (v.stacks == 1 || i == 1) ? 1.0f : -1.0f;
        const float x = s * (f.hw - 0.2f), z = behind - 0.16f;
        k[M::Chrome].Cylinder({x, 0.9f, z}, {x, stackTop, z}, 0.085f, 0.085f, 10);
        k[M::Chrome].Cylinder({x, stackTop, z}, {x, stackTop + 0.05f, z - 0.07f}, 0.085f, 0.08f, 10, true);
        k[M::Steel].Cylinder({x, 1.35f, z}, {x, 2.05f, z}, 0.115f, 0.115f, 10);
        k[M::Trim].Box({x, 1.5f, (z + behind) * 0.5f}, {0.05f, 0.05f, behind - z + 0.02f});
        k[M::Trim].Box({x, 2.3f, (z + behind) * 0.5f}, {0.05f, 0.05f, behind - z + 0.02f});
        m.exhausts.push_back({x, stackTop + 0.06f, z - 0.08f});
        m.exhaustDirections.push_back(Vector3{0, 1, -0.5f}.normalized());
    }
    if (v.stacks == 0) {
        const float z = behind - 0.35f;
        k[M::Steel].Cylinder({0.35f, 0.22f, z}, {f.hw - 0.15f, 0.2f, z}, 0.07f, 0.07f, 10);
        m.exhausts.push_back({f.hw - 0.12f, 0.2f, z});
        m.exhaustDirections.push_back(Vector3{1, -0.2f, 0}.normalized());
    }
}

/// Mirrors on arms out of the cab's front corners, their glass facing back.
void Mirrors(ModelKit& k, const Frame& f, float z, float y) {
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.hw + 0.16f);
        k[M::Trim].Cylinder({s * (f.hw - 0.04f), y + 0.25f, z - 0.1f}, {x, y + 0.28f, z}, 0.022f, 0.022f, 6);
        k[M::Trim].Cylinder({s * (f.hw - 0.04f), y - 0.2f, z - 0.1f}, {x, y - 0.22f, z}, 0.022f, 0.022f, 6);
        k[M::Trim].Box({x, y, z}, {0.06f, 0.46f, 0.2f}, 0.02f);
        k[M::Glass].Quad({x - 0.025f, y - 0.2f, z - 0.102f}, {x + 0.025f, y - 0.2f, z - 0.102f},
                         {x + 0.025f, y + 0.2f, z - 0.102f}, {x - 0.025f, y + 0.2f, z - 0.102f}, Vector3::back);
        k[M::Glass].Quad({x - s * 0.04f, y - 0.2f, z - 0.08f}, {x - s * 0.04f, y + 0.2f, z - 0.08f},
                         {x - s * 0.04f, y + 0.2f, z + 0.08f}, {x - s * 0.04f, y - 0.2f, z + 0.08f}, {-s, 0, 0});
    }
}

/// The cab's back wall at `zb`: a window on day cabs, a vent on sleepers, grab handles either side.
void CabBack(ModelKit& k, const Frame& f, float zb, float roofY, bool sleeper) {
    const float z = zb - 0.012f;
    if (sleeper) {
        k[M::Trim].Box({0, roofY - 0.5f, zb - 0.01f}, {0.7f, 0.25f, 0.03f});
    } else {
        k[M::Glass].Quad({-0.55f, roofY - 0.75f, z}, {0.55f, roofY - 0.75f, z}, {0.5f, roofY - 0.3f, z},
                         {-0.5f, roofY - 0.3f, z}, Vector3::back);
    }
    for (float s : {-1.0f, 1.0f})
        k[M::Chrome].Cylinder({s * (f.hw - 0.12f), 1.0f, zb - 0.06f}, {s * (f.hw - 0.12f), roofY - 0.3f, zb - 0.06f},
                              0.02f, 0.02f, 6);
    // The trailer's air and light lines, coiled off the back of the cab.
    for (int i = 0; i < 3; ++i) {
        const float x = -0.25f + 0.25f * static_cast<float>(i);
        k[i == 1 ? M::Accent : M::Trim].Cylinder({x, 1.2f, zb - 0.05f}, {x, 0.7f, zb - 0.35f}, 0.025f, 0.025f, 6);
    }
}

/// Roof lamps: a light bar, or marker lamps along the roof's front edge.
void RoofLamps(ModelKit& k, const Frame& f, const VehicleVisualDef& v, float roofY, float edgeZ) {
    if (v.lightBar) {
        k[M::Trim].Box({0, roofY + 0.07f, edgeZ}, {f.W * 0.72f, 0.12f, 0.16f}, 0.02f);
        for (int i = 0; i < 6; ++i) {
            const float x = (static_cast<float>(i) - 2.5f) * f.W * 0.115f;
            k[M::Lamp].Cylinder({x, roofY + 0.07f, edgeZ + 0.06f}, {x, roofY + 0.07f, edgeZ + 0.1f}, 0.045f, 0.045f, 10);
        }
    } else {
        for (int i = 0; i < 5; ++i) {
            const float x = (static_cast<float>(i) - 2) * f.W * 0.16f;
            k[M::Marker].Box({x, roofY + 0.03f, edgeZ}, {0.12f, 0.06f, 0.07f}, 0.01f);
        }
    }
}

/// The cab-over: a flat-fronted cab over the front axle, its grille low on the front.
void CabOver(ModelKit& k, VehicleModel& m, const Frame& f, const VehicleVisualDef& v) {
    const float zb = v.sleeper ? f.cabBack : f.cabBack + 0.6f;
    const float zf = f.zF - 0.36f;
    const float roofY = v.roofFairing ? f.top - 0.42f : f.top;
    const float screenLow = 1.48f, slant = 0.22f;
    const float x0 = -(f.hw - 0.02f), x1 = f.hw - 0.02f;
    // Side profile: a slightly raked windscreen, rounded roof edges, the lower cab over the wheel.
    k[M::Paint].Extrude({{zb, 0.72f},
                         {zf - 0.06f, 0.72f},
                         {zf, 0.8f},
                         {zf, screenLow},
                         {zf - slant, roofY - 0.12f},
                         {zf - slant - 0.12f, roofY},
                         {zb + 0.06f, roofY},
                         {zb, roofY - 0.06f}},
                        x0, x1);
    // Windscreen in two panes with a pillar between, and the sun visor over it.
    for (float s : {-1.0f, 1.0f}) {
        MeshBuilder pane;
        Pane(pane, zf, screenLow, zf - slant, roofY - 0.12f, f.hw * 0.43f, 0.08f, {0, slant, 0.75f});
        k[M::Glass].Append(pane, Matrix4x4::Translate({s * f.hw * 0.46f, 0, 0}));
    }
    k[M::Accent].Box({0, roofY - 0.06f, zf - slant - 0.04f}, {f.W - 0.1f, 0.07f, 0.26f}, 0.02f);
    // Door windows, door seams, handles, the stripe.
    const float doorFront = zf - 0.12f, doorBack = zf - 1.25f;
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.hw - 0.02f);
        SideWindow(k[M::Glass], x, {doorBack + 0.1f, screenLow + 0.05f}, {doorFront - 0.04f, screenLow + 0.05f},
                   {doorFront - slant + 0.02f, roofY - 0.18f}, {doorBack + 0.1f, roofY - 0.18f});
        k[M::Trim].Box({x, (0.76f + roofY - 0.1f) * 0.5f, doorBack}, {0.03f, roofY - 0.86f, 0.02f});
        k[M::Chrome].Box({x + s * 0.01f, 1.3f, doorBack + 0.18f}, {0.03f, 0.05f, 0.2f});
        k[M::Accent].Box({x, 1.14f, (zb + zf) * 0.5f}, {0.03f, 0.16f, zf - zb - 0.12f});
        if (v.sleeper) {
            SideWindow(k[M::Glass], x, {zb + 0.2f, 1.9f}, {zb + 0.55f, 1.9f}, {zb + 0.55f, 2.1f}, {zb + 0.2f, 2.1f});
        }
    }
    // The front: grille between the headlamps, a badge, the bumper.
    const float gw = f.W * 0.52f;
    k[M::Trim].Box({0, 1.08f, zf}, {gw, 0.5f, 0.05f});
    for (int i = 0; i < 4; ++i) k[M::Chrome].Box({0, 0.9f + 0.11f * static_cast<float>(i), zf + 0.03f}, {gw, 0.03f, 0.03f});
    k[M::Chrome].Box({0, 1.4f, zf + 0.01f}, {0.36f, 0.08f, 0.03f}, 0.01f);
    for (float s : {-1.0f, 1.0f}) {
        k[M::Chrome].Box({s * (f.hw - 0.32f), 0.98f, zf}, {0.42f, 0.24f, 0.05f}, 0.01f);
        k[M::Lamp].Box({s * (f.hw - 0.32f), 0.98f, zf + 0.02f}, {0.36f, 0.18f, 0.04f});
        k[M::Marker].Box({s * (f.hw - 0.06f), 0.98f, zf - 0.02f}, {0.1f, 0.18f, 0.08f});
        // Front wheel arch cut into the cab's lower corner.
        k[M::Body].Extrude(Arch(f.frontAxle, 0, f.r + 0.06f, f.r + 0.16f, 0, 180, 10), s * (f.hw - 0.42f),
                           s * (f.hw + 0.03f));
    }
    k[M::Body].Box({0, 0.52f, f.zF - 0.17f}, {f.W, 0.34f, 0.34f}, 0.06f);
    k[M::Trim].Box({0, 0.42f, f.zF - 0.01f}, {f.W * 0.7f, 0.06f, 0.04f});
    if (v.roofFairing) {
        k[M::Body].Tapered({0, roofY, (zb + zf - slant) * 0.5f}, {f.W - 0.12f, zf - slant - zb - 0.12f},
                           {0, f.top, zb + 0.45f}, {f.W - 0.3f, 0.7f});
        RoofLamps(k, f, v, roofY, zf - slant - 0.08f);
    } else {
        RoofLamps(k, f, v, roofY, zf - slant - 0.1f);
    }
    Mirrors(k, f, zf - 0.2f, 1.85f);
    CabBack(k, f, zb, roofY, v.sleeper);
    m.cabEye = {0, 1.3f + v.cabHeight * 0.75f, zf + 0.04f};
    Exhaust(k, m, f, v, zb);
}

/// The long-hood: the cab sits behind a bonnet with a tall grille and flared front fenders.
void LongHood(ModelKit& k, VehicleModel& m, const Frame& f, const VehicleVisualDef& v) {
    // The bonnet reaches back over the cab collider's front: the cab sits behind it, a sleeper
    // a little past the collider's back (the body box is there).
    const float cowl = f.cabZ - 0.05f;
    const float zb = v.sleeper ? cowl - 2.0f : cowl - 1.3f;
    const float roofY = v.roofFairing ? f.top - 0.42f : f.top;
    const float screenLow = 1.92f, slant = 0.3f;
    const float x0 = -(f.hw - 0.04f), x1 = f.hw - 0.04f;
    k[M::Paint].Extrude({{zb, 0.74f},
                         {cowl + 0.05f, 0.74f},
                         {cowl + 0.05f, screenLow},
                         {cowl - slant, roofY - 0.1f},
                         {cowl - slant - 0.1f, roofY},
                         {zb + 0.06f, roofY},
                         {zb, roofY - 0.06f}},
                        x0, x1);
    // The bonnet, narrower than the cab, sloping to the grille.
    const float nose = f.zF - 0.34f, bw = f.hw - 0.3f;
    k[M::Paint].Extrude({{cowl, 0.78f},
                         {nose, 0.78f},
                         {nose, 1.62f},
                         {nose - 0.1f, 1.74f},
                         {cowl + 0.4f, 1.86f},
                         {cowl, 1.9f}},
                        -bw, bw);
    for (float s : {-1.0f, 1.0f}) {
        MeshBuilder pane;
        Pane(pane, cowl + 0.05f, screenLow, cowl - slant, roofY - 0.1f, f.hw * 0.43f, 0.1f, {0, slant, 1.0f});
        k[M::Glass].Append(pane, Matrix4x4::Translate({s * f.hw * 0.46f, 0, 0}));
    }
    k[M::Accent].Box({0, roofY - 0.05f, cowl - slant - 0.02f}, {f.W - 0.14f, 0.07f, 0.24f}, 0.02f);
    // The grille: a chrome surround with dark bars, and the bumper below.
    k[M::Chrome].Box({0, 1.2f, nose + 0.02f}, {bw * 1.5f, 0.86f, 0.08f}, 0.03f);
    k[M::Trim].Box({0, 1.2f, nose + 0.04f}, {bw * 1.32f, 0.7f, 0.06f});
    for (int i = 0; i < 6; ++i) k[M::Chrome].Box({0, 0.92f + 0.11f * static_cast<float>(i), nose + 0.075f}, {bw * 1.32f, 0.025f, 0.02f});
    k[M::Chrome].Box({0, 0.5f, f.zF - 0.17f}, {f.W, 0.3f, 0.34f}, 0.07f);
    const float doorFront = cowl - 0.05f, doorBack = cowl - 1.2f;
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.hw - 0.04f);
        SideWindow(k[M::Glass], x, {doorBack + 0.08f, screenLow + 0.02f}, {doorFront - 0.05f, screenLow + 0.02f},
                   {doorFront - slant + 0.02f, roofY - 0.16f}, {doorBack + 0.08f, roofY - 0.16f});
        k[M::Trim].Box({x, (0.78f + roofY - 0.1f) * 0.5f, doorBack}, {0.03f, roofY - 0.88f, 0.02f});
        k[M::Chrome].Box({x + s * 0.01f, 1.75f, doorBack + 0.16f}, {0.03f, 0.05f, 0.2f});
        k[M::Accent].Box({x, 1.5f, (zb + cowl) * 0.5f}, {0.03f, 0.14f, cowl - zb - 0.1f});
        if (v.sleeper)
            SideWindow(k[M::Glass], x, {zb + 0.2f, 2.05f}, {zb + 0.5f, 2.05f}, {zb + 0.5f, 2.25f}, {zb + 0.2f, 2.25f});
        // Flared front fenders with the headlamps in their noses; the fender joins the bonnet side.
        const float fz = f.frontAxle;
        std::vector<Vector2> fender = Arch(fz, 0, f.r + 0.07f, f.r + 0.2f, -10, 180, 12);
        k[M::Body].Extrude(fender, s * (bw - 0.05f), s * (f.hw + 0.03f));
        const float lampZ = fz + (f.r + 0.2f) * std::cos(-10 * Mathf::Deg2Rad);
        k[M::Chrome].Cylinder({s * (f.hw - 0.2f), f.r * 0.55f, lampZ - 0.08f}, {s * (f.hw - 0.2f), f.r * 0.55f, lampZ + 0.02f},
                              0.15f, 0.15f, 16);
        k[M::Lamp].Cylinder({s * (f.hw - 0.2f), f.r * 0.55f, lampZ + 0.02f}, {s * (f.hw - 0.2f), f.r * 0.55f, lampZ + 0.035f},
                            0.12f, 0.12f, 16);
        k[M::Marker].Box({s * (f.hw - 0.02f), f.r * 0.55f, lampZ - 0.15f}, {0.05f, 0.08f, 0.14f});
        // Air cleaner drum on the cab's front corner.
        k[M::Chrome].Cylinder({s * (f.hw - 0.12f), 1.0f, cowl - 0.05f}, {s * (f.hw - 0.12f), 1.75f, cowl - 0.05f}, 0.16f,
                              0.16f, 14);
    }
    if (v.roofFairing) {
        k[M::Body].Tapered({0, roofY, (zb + cowl - slant) * 0.5f}, {f.W - 0.14f, cowl - slant - zb - 0.12f},
                           {0, f.top, zb + 0.45f}, {f.W - 0.3f, 0.7f});
    }
    RoofLamps(k, f, v, roofY, cowl - slant - 0.1f);
    Mirrors(k, f, cowl - 0.12f, 2.15f);
    CabBack(k, f, zb, roofY, v.sleeper);
    m.cabEye = {0, std::max(1.3f + v.cabHeight * 0.75f, screenLow + 0.3f), cowl + 0.12f};  // over the bonnet's end
    Exhaust(k, m, f, v, zb);
}

void BullBar(ModelKit& k, const Frame& f) {
    const float z = f.zF + 0.07f, r = 0.045f;
    for (float s : {-1.0f, 1.0f}) {
        k[M::Chrome].Cylinder({s * 0.5f, 0.3f, z}, {s * 0.5f, 1.5f, z}, r, r, 8);
        k[M::Chrome].Cylinder({s * (f.hw - 0.12f), 0.35f, z - 0.05f}, {s * (f.hw - 0.12f), 1.0f, z}, r, r, 8);
        k[M::Chrome].Cylinder({s * 0.5f, 0.38f, z}, {s * 0.5f, 0.38f, z - 0.12f}, r, r, 8);
    }
    k[M::Chrome].Capsule({-0.5f, 1.48f, z}, {0.5f, 1.48f, z}, r, 8);
    k[M::Chrome].Capsule({-(f.hw - 0.12f), 0.98f, z}, {f.hw - 0.12f, 0.98f, z}, r, 8);
    k[M::Chrome].Cylinder({-(f.hw - 0.12f), 0.7f, z}, {f.hw - 0.12f, 0.7f, z}, r * 0.8f, r * 0.8f, 8);
}

}  // namespace

std::shared_ptr<const VehicleModel> BuildTruckModel(const VehicleDef& def) {
    const VehicleVisualDef& v = def.visual;
    const VehicleSettings& ph = def.physics;
    Frame f{};
    f.r = ph.wheels.empty() ? 0.55f : ph.wheels[0].radius;
    f.W = v.width;
    f.hw = v.width * 0.5f;
    f.L = v.length;
    f.zF = 0.2f + v.length * 0.5f;
    f.zR = 0.2f - v.length * 0.5f;
    f.cabZ = v.length * 0.5f - 1.5f;
    f.cabFront = f.cabZ + 1.1f;
    f.cabBack = f.cabZ - 1.1f;
    f.top = 1.3f + v.cabHeight;
    f.frontAxle = 2.6f;
    bool haveFront = false;
    for (const WheelSettings& w : ph.wheels) {
        if (w.steered && !haveFront) f.frontAxle = w.position.z, haveFront = true;
        if (!w.steered && std::find(f.rearAxles.begin(), f.rearAxles.end(), w.position.z) == f.rearAxles.end())
            f.rearAxles.push_back(w.position.z);
    }
    if (f.rearAxles.empty()) f.rearAxles.push_back(-1.3f);
    std::sort(f.rearAxles.begin(), f.rearAxles.end(), std::greater<float>());

    auto model = std::make_shared<VehicleModel>();
    ModelKit k;
    if (v.cabStyle == CabStyle::LongHood)
        LongHood(k, *model, f, v);
    else
        CabOver(k, *model, f, v);
    Chassis(k, f, def);
    Tanks(k, f);
    if (v.bullBar) BullBar(k, f);
    model->body = k.Build("Truck", Looks(v));
    FitBounds(*model);
    for (const WheelSettings& w : ph.wheels) {
        WheelStyle s;
        s.radius = w.radius;
        s.width = w.width;
        s.twin = v.twinRears && !w.steered;
        s.left = w.position.x < 0;
        s.rimColour = v.rimColour;
        model->wheels.push_back(WheelParts(s));
    }
    return model;
}

std::shared_ptr<const VehicleModel> TruckModel(const VehicleDef& def) {
    // Keyed by everything the model is made from, so two entries with one look share it.
    const VehicleVisualDef& v = def.visual;
    std::ostringstream key;
    key << v.bodyColour.r << ',' << v.bodyColour.g << ',' << v.bodyColour.b << ';' << v.cabColour.r << ','
        << v.cabColour.g << ',' << v.cabColour.b << ';' << v.accentColour.r << ',' << v.accentColour.g << ','
        << v.accentColour.b << ';' << v.rimColour.r << ',' << v.rimColour.g << ',' << v.rimColour.b << ';' << v.length
        << ',' << v.width << ',' << v.cabHeight << ';' << static_cast<int>(v.cabStyle) << v.sleeper << v.roofFairing
        << v.stacks << v.bullBar << v.lightBar << v.twinRears << ';' << def.trailerAttachPoint.x << ','
        << def.trailerAttachPoint.y << ',' << def.trailerAttachPoint.z;
    for (const WheelSettings& w : def.physics.wheels)
        key << ';' << w.position.x << ',' << w.position.z << ',' << w.radius << ',' << w.width << ',' << w.steered;
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const VehicleModel>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[key.str()];
    if (!slot) slot = BuildTruckModel(def);
    return slot;
}
