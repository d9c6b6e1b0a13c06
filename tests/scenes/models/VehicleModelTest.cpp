// The truck and tanker models: every shipped vehicle's model fills its colliders, has
// parts for each wheel with the rims facing out, and is built once per look.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/VehiclePrefabs.h"
#include "scenes/content/ContentCache.h"
#include "scenes/models/TankerModel.h"
#include "scenes/models/TruckModel.h"
#include "scenes/models/WheelModels.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/WheelModel.h"

namespace {

/// How far (m) a model may stand out of or fall short of its colliders' box on each side:
/// mirrors, stacks, the bull bar and the tanker's handrails stand out; rails end short of the box.
constexpr float kTolerance = 0.45f;

struct Bounds {
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

/// The union of the BoxColliders on `go` itself (not its children), in its frame.
Bounds CollidersOf(const GameObject& go) {
    Bounds b;
    for (const BoxCollider* c : go.GetComponents<BoxCollider>()) {
        b.min = Vector3::Min(b.min, c->center() - c->size() * 0.5f);
        b.max = Vector3::Max(b.max, c->center() + c->size() * 0.5f);
    }
    return b;
}

void ExpectFills(const VehicleModel& m, const Bounds& colliders, float groundBelowOrigin) {
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_NEAR(m.max[axis], colliders.max[axis], kTolerance);
        // Below the body box hang the chassis, tanks and mudflaps: never under the ground.
        if (axis == 1)
            EXPECT_GT(m.min.y, -groundBelowOrigin);
        else
            EXPECT_NEAR(m.min[axis], colliders.min[axis], kTolerance);
    }
}

/// The x middle of a mesh's vertices.
float MiddleX(const MeshRef& mesh) {
    float lo = 1e9f, hi = -1e9f;
    for (Vector3 v : mesh->vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    return (lo + hi) * 0.5f;
}

const ModelMesh* Part(const std::vector<ModelMesh>& parts, const std::string& name) {
    for (const ModelMesh& m : parts)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

TEST(VehicleModelTest, EveryVehicleFillsItsCollidersAndHasItsWheels) {
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    ASSERT_GE(defs.size(), 12u);
    World w;
    for (const VehicleDef& def : defs) {
        SCOPED_TRACE(def.name);
        GameObject* truck = MakeVehiclePrefab(def)->Instantiate(w);
        const std::shared_ptr<const VehicleModel> model = TruckModel(def);
        ASSERT_FALSE(model->body.empty());
        const float radius = def.physics.wheels.front().radius;
        ExpectFills(*model, CollidersOf(*truck), radius);
        for (const char* material : {"TruckPaint", "TruckGlass", "TruckLamp", "TruckChrome"})
            EXPECT_NE(Part(model->body, material), nullptr) << material;
        EXPECT_FALSE(model->exhausts.empty());

        // The renderer draws these at the controller's wheel poses: one set per wheel.
        const WheelModel* wheels = truck->GetComponent<WheelModel>();
        ASSERT_NE(wheels, nullptr);
        ASSERT_EQ(wheels->wheels.size(), def.physics.wheels.size());
        for (size_t i = 0; i < def.physics.wheels.size(); ++i) {
            const WheelSettings& s = def.physics.wheels[i];
            SCOPED_TRACE(i);
            ASSERT_FALSE(wheels->wheels[i].empty());
            const ModelMesh* tyre = Part(model->wheels[i], "Tyre");
            const ModelMesh* hub = Part(model->wheels[i], "Hub");
            ASSERT_TRUE(tyre && hub && Part(model->wheels[i], "Rim"));
            // The tyre's size is the physics wheel's (its lugs stand 2 cm proud).
            float top = -1e9f;
            for (Vector3 v : tyre->mesh->vertices) top = std::max(top, v.y);
            EXPECT_NEAR(top, s.radius, 0.03f);
            // The hub is on the outside: +X for right wheels, mirrored for left ones.
            const float outward = s.position.x > 0 ? 1.0f : -1.0f;
            EXPECT_GT(MiddleX(hub->mesh) * outward, 0.1f);
            for (const WheelModel::Part& p : wheels->wheels[i]) EXPECT_TRUE(p.mesh && p.material);
        }
        w.Destroy(truck);
    }
}

TEST(VehicleModelTest, TheTankerFillsItsColliderAndCarriesItsWheels) {
    World w;
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    GameObject* truck = MakeVehiclePrefab(defs.front())->Instantiate(w);
    const std::shared_ptr<const VehicleModel> model = TankerModel();
    for (const Trailer* t : truck->GetComponentsInChildren<Trailer>(true)) {
        SCOPED_TRACE(t->gameObject().name);
        ExpectFills(*model, CollidersOf(t->gameObject()), 0.55f);
        const WheelModel* wheels = t->GetComponent<WheelModel>();
        ASSERT_NE(wheels, nullptr);
        EXPECT_EQ(wheels->wheels.size(), VehicleSettings::DefaultTanker().wheels.size());
    }
    EXPECT_EQ(truck->GetComponentsInChildren<Trailer>(true).size(), 2u) << "the tanker and the second one";
}

TEST(VehicleModelTest, ModelsAreBuiltOncePerLook) {
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    VehicleDef a = defs[3];
    EXPECT_EQ(TruckModel(a), TruckModel(a));
    EXPECT_EQ(TankerModel(), TankerModel());
    VehicleDef b = a;
    b.name = "renamed";  // the name is not part of the look
    EXPECT_EQ(TruckModel(b), TruckModel(a));
    for (auto change : {+[](VehicleDef& d) { d.visual.sleeper = !d.visual.sleeper; },
                        +[](VehicleDef& d) { d.visual.cabColour.r = 1 - d.visual.cabColour.r; },
                        +[](VehicleDef& d) { d.physics.wheels[0].radius += 0.1f; }}) {
        VehicleDef c = a;
        change(c);
        EXPECT_NE(TruckModel(c), TruckModel(a));
    }
}

TEST(VehicleModelTest, TwinWheelsReachInboardAndMirrorForTheLeft) {
    WheelStyle single;
    WheelStyle twin = single;
    twin.twin = true;
    WheelStyle left = twin;
    left.left = true;
    auto span = [](const std::vector<ModelMesh>& parts) {
        const MeshRef& tyre = parts.front().mesh;
        float lo = 1e9f, hi = -1e9f;
        for (Vector3 v : tyre->vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return std::pair{lo, hi};
    };
    const auto [sLo, sHi] = span(WheelParts(single));
    const auto [tLo, tHi] = span(WheelParts(twin));
    const auto [lLo, lHi] = span(WheelParts(left));
    EXPECT_NEAR(sLo, -single.width * 0.5f, 1e-4f);
    EXPECT_NEAR(sHi, single.width * 0.5f, 1e-4f);
    EXPECT_LT(tLo, sLo - 0.2f) << "the second tyre sits inboard";
    EXPECT_NEAR(tHi, sHi, 0.05f) << "the outer tyre stays at the wheel's position";
    EXPECT_NEAR(lLo, -tHi, 1e-4f);
    EXPECT_NEAR(lHi, -tLo, 1e-4f);
    EXPECT_EQ(WheelParts(twin).front().mesh, WheelParts(twin).front().mesh) << "built once per style";
}

TEST(VehicleModelTest, TheSizeLimitsOfTheContentStillBuildWholeModels) {
    // The reader's limits: length 3..20, width 1..5, cab height 0.5..5 m; one or four rear axles.
    const VehicleDef stock = LoadVehiclesOrFallback().front();
    const struct {
        float length, width, cabHeight;
        CabStyle style;
        std::vector<float> rear;
    } cases[] = {
        {3, 1, 0.5f, CabStyle::CabOver, {-1.0f}},
        {3, 1, 0.5f, CabStyle::LongHood, {-1.0f}},
        {20, 5, 5, CabStyle::CabOver, {-1.3f, -2.7f, -4.1f, -5.5f}},
        {20, 5, 5, CabStyle::LongHood, {-1.3f, -2.7f, -4.1f, -5.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        VehicleDef d = stock;
        d.visual.length = c.length;
        d.visual.width = c.width;
        d.visual.cabHeight = c.cabHeight;
        d.visual.cabStyle = c.style;
        d.visual.sleeper = d.visual.roofFairing = d.visual.bullBar = d.visual.lightBar = d.visual.twinRears = true;
        d.physics.wheels.clear();
        WheelSettings base;
        d.physics.AddAxle(c.length * 0.3f, c.width * 0.4f, true, false, base);
        for (float z : c.rear) d.physics.AddAxle(z, c.width * 0.4f, false, true, base);
        const std::shared_ptr<const VehicleModel> m = BuildTruckModel(d);
        ASSERT_FALSE(m->body.empty());
        EXPECT_EQ(m->wheels.size(), d.physics.wheels.size());
        for (const ModelMesh& part : m->body)
            for (Vector3 v : part.mesh->vertices) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z)) << part.name;
    }
}
