#include "scenes/models/TankerModel.h"

#include <cmath>
#include <mutex>

#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/models/WheelModels.h"
#include "sdk/vehicle/VehicleSettings.h"

namespace {

using M = ModelMaterial;

/// The tank: its middle, half-width and half-height (m), and its ends along the trailer.
constexpr Vector3 kCentre{0, 1.55f, -0.2f};
constexpr float kRx = 1.2f, kRy = 0.95f, kFront = 4.55f, kBack = -4.95f;

/// The tank's top surface at `x` (m): where the walkway and the hatches sit.
float TopAt(float x) { return kCentre.y + kRy * std::sqrt(std::max(0.0f, 1 - (x / kRx) * (x / kRx))); }

std::vector<ModelLook> Looks() {
    return RigLooks({Color(0.86f, 0.87f, 0.88f), 0.6f}, {Color(0.13f, 0.13f, 0.14f), 0.3f},
                    {Color(0.95f, 0.55f, 0.10f), 0.5f}, Color(0.08f, 0.08f, 0.09f));
}

void Tank(ModelKit& k) {
    // Lathed round, then squashed into an ellipse: dished ends, a rolled edge at each.
    const float len = kFront - kBack;
    const float e = 0.22f / len;  // the dished end's depth as a share of the length
    const std::vector<Vector2> profile{{0, 0.55f}, {e * 0.3f, 0.8f}, {e * 0.65f, 0.94f}, {e, 1},
                                       {1 - e, 1}, {1 - e * 0.65f, 0.94f}, {1 - e * 0.3f, 0.8f}, {1, 0.55f}};
    const Matrix4x4 squash = Matrix4x4::Translate({kCentre.x, kCentre.y, 0}) * Matrix4x4::Scale({kRx, kRy, 1});
    k[M::Paint].PushTransform(squash);
    k[M::Paint].Lathe({0, 0, kBack}, {0, 0, kFront}, profile, 20);
    k[M::Paint].PopTransform();
    // Bands round the shell.
    k[M::Accent].PushTransform(squash);
    for (float z : {kBack + 1.6f, -0.2f, kFront - 1.6f}) k[M::Accent].Cylinder({0, 0, z - 0.12f}, {0, 0, z + 0.12f}, 1.015f, 1.015f, 20);
    k[M::Accent].PopTransform();
    // Hazard plates on the back and both sides.
    k[M::Accent].Box({0, 1.35f, kBack - 0.02f}, {0.5f, 0.36f, 0.03f});
    for (float s : {-1.0f, 1.0f}) k[M::Accent].Box({s * (kRx + 0.005f), kCentre.y, kFront - 1.0f}, {0.02f, 0.36f, 0.5f});
}

void TopWorks(ModelKit& k) {
    // Three manhole hatches down the middle, the walkway either side of them, and rails.
    for (float z : {-3.0f, -0.2f, 2.6f}) {
        k[M::Steel].Cylinder({0, TopAt(0) - 0.08f, z}, {0, TopAt(0) + 0.1f, z}, 0.3f, 0.3f, 12);
        k[M::Chrome].Cylinder({0, TopAt(0) + 0.1f, z}, {0, TopAt(0) + 0.14f, z}, 0.24f, 0.2f, 12);
        k[M::Trim].Box({0.3f, TopAt(0) + 0.05f, z}, {0.08f, 0.08f, 0.12f});
    }
    const float walkY = TopAt(0) + 0.02f;
    for (float s : {-1.0f, 1.0f}) {
        k[M::Steel].Box({s * 0.48f, walkY, -0.2f}, {0.3f, 0.04f, 8.2f});
        for (float z = -4.0f; z <= 3.7f; z += 1.9f)
            k[M::Trim].Box({s * 0.48f, (walkY + TopAt(0.48f)) * 0.5f - 0.02f, z}, {0.26f, walkY - TopAt(0.62f), 0.06f});
        // Fold-down handrail: posts and a top rail.
        const float railX = s * 0.66f, railTop = walkY + 0.3f;
        for (float z = -4.0f; z <= 3.7f; z += 1.9f)
            k[M::Steel].Cylinder({railX, walkY, z}, {railX, railTop, z}, 0.02f, 0.02f, 6);
        k[M::Steel].Cylinder({railX, railTop, -4.0f}, {railX, railTop, 3.6f}, 0.022f, 0.022f, 6);
    }
    // The ladder up the back.
    const float lz = kBack - 0.08f;
    for (float s : {-1.0f, 1.0f}) k[M::Steel].Cylinder({s * 0.22f, 0.25f, lz}, {s * 0.22f, walkY + 0.3f, lz}, 0.025f, 0.025f, 6);
    for (float y = 0.4f; y < walkY; y += 0.3f) k[M::Steel].Cylinder({-0.22f, y, lz}, {0.22f, y, lz}, 0.018f, 0.018f, 6);
}

void Chassis(ModelKit& k) {
    const float railMid = (kFront + kBack) * 0.5f, railLen = kFront - kBack;
    for (float s : {-1.0f, 1.0f}) k[M::Body].Box({s * 0.45f, 0.42f, railMid}, {0.14f, 0.26f, railLen});
    // Saddles the tank rests on.
    for (float z : {kBack + 0.9f, -0.2f, kFront - 0.9f}) k[M::Body].Box({0, 0.66f, z}, {1.7f, 0.22f, 0.22f});
    for (float z : {kBack + 0.2f, -1.6f, 1.4f}) k[M::Body].Box({0, 0.42f, z}, {0.9f, 0.12f, 0.12f});
    // King pin plate and pin over the truck's fifth wheel.
    const Vector3 pin = kDefaultTankerHitchPoint;
    k[M::Steel].Box({0, pin.y - 0.03f, kFront - 0.5f}, {1.6f, 0.06f, 1.0f});
    k[M::Steel].Cylinder({pin.x, pin.y - 0.06f, pin.z}, {pin.x, pin.y - 0.16f, pin.z}, 0.05f, 0.05f, 10);
    // Landing legs with their feet and the crank.
    for (float s : {-1.0f, 1.0f}) {
        k[M::Body].Box({s * 0.78f, 0.1f, 2.6f}, {0.12f, 0.7f, 0.12f});
        k[M::Steel].Box({s * 0.78f, -0.26f, 2.6f}, {0.14f, 0.08f, 0.14f});
        k[M::Steel].Box({s * 0.78f, -0.31f, 2.6f}, {0.3f, 0.03f, 0.3f});
    }
    k[M::Body].Cylinder({-0.78f, 0.2f, 2.6f}, {0.78f, 0.2f, 2.6f}, 0.03f, 0.03f, 6);
    k[M::Steel].Cylinder({0.84f, 0.3f, 2.6f}, {1.05f, 0.3f, 2.6f}, 0.02f, 0.02f, 6);
    // Discharge valves and the hose tube.
    k[M::Steel].Cylinder({-1.05f, 0.6f, -1.0f}, {1.05f, 0.6f, -1.0f}, 0.08f, 0.08f, 12);
    for (float s : {-1.0f, 1.0f}) k[M::Trim].Box({s * 1.08f, 0.6f, -1.0f}, {0.1f, 0.22f, 0.22f}, 0.02f);
    for (float s : {-1.0f, 1.0f}) k[M::Steel].Cylinder({s * 1.05f, 0.42f, -2.0f}, {s * 1.05f, 0.42f, 1.8f}, 0.1f, 0.1f, 12);
    // Side guards with marker lamps.
    for (float s : {-1.0f, 1.0f}) {
        k[M::Body].Box({s * 1.15f, 0.22f, 0.3f}, {0.05f, 0.08f, 4.2f});
        for (float z : {-1.6f, 0.3f, 2.2f}) k[M::Marker].Box({s * 1.18f, 0.22f, z}, {0.03f, 0.06f, 0.12f});
    }
    // Mudguards over both axles and flaps behind; the rear bumper and its lamps.
    const float r = 0.55f, front = -2.9f + r + 0.18f, back = -4.3f - r - 0.12f, fy = r + 0.14f;
    for (float s : {-1.0f, 1.0f}) {
        k[M::Body].Extrude({{back, fy - 0.2f}, {back, fy}, {front, fy}, {front, fy - 0.15f}, {front - 0.05f, fy - 0.15f},
                            {front - 0.05f, fy - 0.05f}, {back + 0.05f, fy - 0.05f}, {back + 0.05f, fy - 0.2f}},
                           s * 0.72f, s * 1.27f);
        k[M::Trim].Box({s * 1.0f, -0.02f, back + 0.02f}, {0.5f, 0.85f, 0.03f});
    }
    k[M::Body].Box({0, 0.14f, kBack - 0.05f}, {2.3f, 0.16f, 0.12f});
    for (float s : {-1.0f, 1.0f}) {
        k[M::TailLamp].Box({s * 0.85f, 0.14f, kBack - 0.12f}, {0.3f, 0.1f, 0.03f});
        k[M::Marker].Box({s * 1.1f, 0.14f, kBack - 0.12f}, {0.1f, 0.1f, 0.03f});
    }
}

}  // namespace

std::shared_ptr<const VehicleModel> BuildTankerModel() {
    auto model = std::make_shared<VehicleModel>();
    ModelKit k;
    Tank(k);
    TopWorks(k);
    Chassis(k);
    model->body = k.Build("Tanker", Looks());
    FitBounds(*model);
    for (const WheelSettings& w : VehicleSettings::DefaultTanker().wheels) {
        WheelStyle s;
        s.radius = w.radius;
        s.width = w.width;
        s.left = w.position.x < 0;
        s.rimColour = Color(0.78f, 0.79f, 0.8f);
        model->wheels.push_back(WheelParts(s));
    }
    return model;
}

std::shared_ptr<const VehicleModel> TankerModel() {
    static std::once_flag once;
    static std::shared_ptr<const VehicleModel> model;
    std::call_once(once, [] { model = BuildTankerModel(); });
    return model;
}
