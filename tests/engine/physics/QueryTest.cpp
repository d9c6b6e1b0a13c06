/*
 * Asks the physics world what rays, line segments and spheres touch, and checks the answers
 * against positions worked out by hand. Colliders are queried right after they are added, with no
 * world step between, so they must be visible to queries at once. Many tables put the same case
 * through Raycast, RaycastAll, Linecast or OverlapSphere, which ties these calls to one set of
 * rules for layers, triggers and reach. The remaining tests cover hit details on terrain, meshes
 * and compound bodies, rays that start inside a shape, and input that is not finite.
 */
#include <cmath>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Every ordered comparison with NaN is false, so a plain test such as reach <= 0 does not reject
// it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tolerance is absolute and applies to each axis. A failure is reported at these lines, so the
// tables add SCOPED_TRACE to name the case.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Neither builder adds a Rigidbody, so a hit on these shapes names a body only if a parent has
// one.
class QueryTest : public PhysicsTest {
protected:
    /// A static box of the given size at `pos`, on `layer`.
    BoxCollider* Wall(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, int layer = 0,
                      bool trigger = false) {
        GameObject* go = Object(name, pos);
        // The layer is set before the collider is added, so no RefreshLayer() call is needed
        // afterwards.
        go->layer = layer;
        return Box(go, size, trigger);
    }
    /// A closed unit cube of triangles (outward faces) at `pos`.
    MeshCollider* MeshCube(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
        GameObject* go = Object(name, pos, parent);
        std::vector<Vector3> v;
        // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 gives
        // (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. The winding sets the
        // direction: for 0, 2, 1 the edges (0,1,0) and (1,0,0) have the cross product (0,0,-1),
        // out of the -z face. Swapping two indices would turn a triangle inwards.
        std::vector<int> t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return go->AddComponentWith<MeshCollider>([&](MeshCollider& m) { m.SetMesh(v, t); });
    }
};

TEST_F(QueryTest, RayDownOnTerrainHitsTheSurfacePhysicsUses) {
    const Vector3 origin{-10, 1, 5};
    // Heights stay between 0.5 and 3.5 m, inside the terrain's 5 m range, since Terrain() stores
    // them as a fraction of that maximum.
    auto height = [](float x, float z) { return 2.0f + 1.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f); };
    // 33 samples over 64 m make cells of 2 m.
    TerrainCollider* t = Terrain(origin, 33, 64.0f, 5.0f, height);
    // Sample points between the grid lines, on both triangles of a cell.
    const float points[][2] = {{0.3f, 0.2f}, {1.9f, 1.7f}, {17.3f, 40.1f}, {33.0f, 12.5f}, {63.5f, 63.0f}, {48.2f, 3.9f}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        RaycastHit hit;
        const Vector3 from{origin.x + p[0], 50.0f, origin.z + p[1]};
        ASSERT_TRUE(physics.Raycast(from, Vector3::down, hit));
        // The expected height comes from the collider and not from the sine formula, because the
        // surface is flat between samples and the two differ there. SampleHeight() works in
        // terrain coordinates, so the origin's y is added.
        const float expected = origin.y + t->SampleHeight(p[0], p[1]);
        EXPECT_NEAR(hit.point.y, expected, 2e-3f);
        EXPECT_NEAR(hit.point.x, from.x, 1e-4f);
        EXPECT_NEAR(hit.point.z, from.z, 1e-4f);
        EXPECT_NEAR(hit.distance, 50.0f - expected, 2e-3f);
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.5f);
        EXPECT_EQ(hit.collider, t);
        EXPECT_EQ(hit.rigidbody, nullptr);
        // With no body involved, the hit's transform is that of the collider's own object.
        EXPECT_EQ(hit.transform(), &t->transform());
    }
    // Outside the terrain there is nothing.
    EXPECT_FALSE(physics.Raycast({origin.x - 1, 50, origin.z + 5}, Vector3::down));
}

TEST_F(QueryTest, TerrainSlopeNormalAndAxesOfANonSquareField) {
    // 3 samples along x, 5 along z; heights rise along z only: h = 4 z / 40.
    GameObject* go = Object("Ground", {0, 0, 0});
    auto* t = go->AddComponentWith<TerrainCollider>([](TerrainCollider& c) {
        std::vector<float> h;
        // Samples are stored row by row with x running fastest. The unequal counts of 3 and 5
        // would expose swapped axes.
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 3; ++x) h.push_back(static_cast<float>(z) / 4.0f);
        c.SetHeights(3, 5, h, {10, 4, 40});
    });
    ASSERT_TRUE(t->inWorld());
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({5, 20, 30}, Vector3::down, hit));
    // At z = 30 the height is 4 * 30 / 40 = 3. The slope is 0.1 along z, which tilts the normal to
    // (0, 1, -0.1) before scaling.
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    ExpectNear(hit.normal, Vector3{0, 1, -0.1f}.normalized(), 1e-4f);
    // Beyond x = 10 (but within z = 40) is off the field.
    EXPECT_FALSE(physics.Raycast({11, 20, 5}, Vector3::down));
    // A ray going sideways into the slope: the normal faces the ray.
    ASSERT_TRUE(physics.Raycast({5, 1, 0}, Vector3::forward, hit));
    // A ray at y = 1 meets the slope where 0.1 z = 1, so at z = 10.
    EXPECT_NEAR(hit.point.z, 10.0f, 1e-3f);
    EXPECT_LT(hit.normal.z, 0.0f);
}

TEST_F(QueryTest, RayHitsBoxesSpheresAndBodyPartsWithPointNormalDistance) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        Vector3 point, normal;
        float distance;
    };
    Wall("Box", {0, 0, 0}, {2, 2, 2});
    Sphere(Object("Ball", {0, 0, 10}), 1.0f);
    GameObject* rotated = Object("Turned", {10, 0, 0});
    // Turned by 45 degrees, the 2 m box points an edge at the ray. That edge lies sqrt(2), about
    // 1.41, from the centre, so the hit is at x = 8.59.
    rotated->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    Box(rotated, {2, 2, 2});
    GameObject* truck = Object("Truck", {0, 0, -10});
    Rigidbody* rb = Body(truck, 100.0f, false);
    GameObject* cab = Object("Cab", {0, 1, -10}, truck);  // world position
    BoxCollider* cabBox = Box(cab, {1, 1, 1});
    const float diag = std::sqrt(2.0f);
    // Distances are in metres whatever the length of the direction: (0, -3, 0) still gives 5. The
    // sphere ray starts inside the first box, which must not stop it from reaching z = 9. The
    // child box has its top at 1 + 0.5 = 1.5, 8.5 m below the ray's start.
    const Case cases[] = {
        {"box face", {-5, 0.3f, 0}, {1, 0, 0}, {-1, 0.3f, 0}, {-1, 0, 0}, 4.0f},
        {"box top, unnormalised direction", {0.5f, 6, 0.5f}, {0, -3, 0}, {0.5f, 1, 0.5f}, {0, 1, 0}, 5.0f},
        {"sphere", {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 9}, {0, 0, -1}, 8.5f},
        {"turned box edge", {5, 0, 0}, {1, 0, 0}, {10 - diag, 0, 0}, Vector3{-1, 0, -1}.normalized(), 5 - diag},
        {"body's child box", {0, 10, -10}, {0, -1, 0}, {0, 1.5f, -10}, {0, 1, 0}, 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit));
        ExpectNear(hit.point, c.point, 2e-3f);
        // On the turned box's vertical edge either face normal is right.
        if (std::string(c.name) != "turned box edge") ExpectNear(hit.normal, c.normal, 1e-3f);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, -10}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, cabBox);
    EXPECT_EQ(hit.rigidbody, rb);
    // For a collider on a body, transform() gives the body's object, while collider still names
    // the exact part.
    EXPECT_EQ(hit.transform(), &truck->transform());
}

TEST_F(QueryTest, RayNamesTheRightPartOfABodyMadeOfSeveralColliders) {
    // A kinematic platform: a triangle-mesh deck beside a box and a sphere.
    GameObject* platform = Object("Platform", Vector3::zero);
    Rigidbody* rb = Body(platform, 1.0f, false, true);
    BoxCollider* post = Box(Object("Post", {5, 0, 0}, platform), {1, 1, 1});
    SphereCollider* ball = Sphere(Object("Knob", {10, 0, 0}, platform), 0.5f);
    MeshCollider* deck = MeshCube("Deck", {0, 0, 0}, platform);
    // Colliders on child objects count as parts of the parent's body, and the lookups below depend
    // on that.
    ASSERT_EQ(rb->colliders().size(), 3u);
    struct Case {
        float x;
        Collider* expected;
    };
    for (const Case c : {Case{0, deck}, Case{5, post}, Case{10, ball}, Case{0.3f, deck}}) {
        SCOPED_TRACE(c.x);
        RaycastHit hit;
        // With z = 0.1 the ray at x = 0 stays off the diagonal shared by the two triangles of the
        // deck's top face.
        ASSERT_TRUE(physics.Raycast({c.x, 10, 0.1f}, Vector3::down, hit));
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(hit.rigidbody, rb);
        const std::vector<RaycastHit> all = physics.RaycastAll({c.x, 10, 0.1f}, Vector3::down);
        // The ray passes through both the top and the bottom of a part, yet each part is listed
        // once.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].collider, c.expected);
    }
}

TEST_F(QueryTest, LayerMaskHitsOnlyTheMaskedLayers) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int vehicle = LayerMask::NameToLayer("Vehicle");
    Wall("OnDefault", {2, 0, 0});
    Wall("OnGround", {4, 0, 0}, {1, 1, 1}, ground);
    GameObject* car = Object("OnVehicle", {6, 0, 0});
    car->layer = vehicle;
    Box(car, {1, 1, 1});
    Body(car, 1.0f, false);
    struct Case {
        uint32_t mask;
        const char* first;  // nullptr: no hit
        size_t all;
    };
    // The boxes stand in a row at x = 2, 4 and 6, so the expected first hit is the nearest one
    // whose layer is in the mask.
    const Case cases[] = {
        {LayerMask::Everything, "OnDefault", 3},
        {~LayerMask::GetMask("Default"), "OnGround", 2},
        {LayerMask::GetMask("Vehicle"), "OnVehicle", 1},
        {LayerMask::GetMask("Vehicle", "Ground"), "OnGround", 2},
        {LayerMask::Bit(20), nullptr, 0},
        {LayerMask::Nothing, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        const bool got = physics.Raycast(Vector3::zero, Vector3::right, hit, Mathf::Infinity, c.mask);
        ASSERT_EQ(got, c.first != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->gameObject().name, c.first);
        }
        EXPECT_EQ(physics.Linecast(Vector3::zero, {10, 0, 0}, c.mask), c.first != nullptr);
        EXPECT_EQ(physics.RaycastAll(Vector3::zero, Vector3::right, Mathf::Infinity, c.mask).size(), c.all);
        // The sphere reaches from x = 1 to 7 and so touches all three boxes, which lets it share
        // the expected count with RaycastAll.
        EXPECT_EQ(physics.OverlapSphere({4, 0, 0}, 3.0f, c.mask).size(), c.all);
    }
    // Casts without a mask pass through "Ignore Raycast"; a mask naming it sees it.
    Wall("Ignored", {1, 0, 0}, {0.5f, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
    // The new wall covers x = 0.75 to 1.25, in front of everything else, so skipping it changes
    // the first hit. It is added after the table because the Everything row would otherwise find
    // four colliders.
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3::zero, Vector3::right, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "OnDefault");
    EXPECT_EQ(physics.RaycastAll(Vector3::zero, Vector3::right).size(), 3u);
    ASSERT_TRUE(physics.Linecast(Vector3::zero, {10, 0, 0}, hit, LayerMask::Everything));
    EXPECT_EQ(hit.collider->gameObject().name, "Ignored");
}

TEST_F(QueryTest, MaxDistanceAndLineEndAreExclusiveOfWhatLiesBeyond) {
    Wall("Wall", {5.5f, 0, 0});  // near face at x = 5
    struct Case {
        float reach;
        bool hit;
    };
    // One centimetre either side of the face at x = 5 decides between a miss and a hit. The
    // infinite reach goes to the ray calls only, since a line needs a finite end.
    for (const Case c : {Case{4.99f, false}, Case{5.01f, true}, Case{kInf, true}}) {
        SCOPED_TRACE(c.reach);
        EXPECT_EQ(physics.Raycast(Vector3::zero, Vector3::right, c.reach), c.hit);
        EXPECT_EQ(physics.RaycastAll(Vector3::zero, Vector3::right, c.reach).size(), c.hit ? 1u : 0u);
        if (std::isfinite(c.reach)) {
            EXPECT_EQ(physics.Linecast(Vector3::zero, {c.reach, 0, 0}), c.hit);
            // From the other side, the far face is at x = 6.
            EXPECT_EQ(physics.Linecast({11, 0, 0}, {11 - c.reach, 0, 0}), c.hit);
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.Linecast({5.2f, 0, 8}, {5.2f, 0, -8}, hit));  // through the wall along z
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-3f);
    // The line starts at z = 8 and meets the face at 0.5. The distance is 7.5 m from the start,
    // not a fraction of the line.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(QueryTest, TriggerInteractionDecidesWhetherTriggersCount) {
    Wall("Trigger", {2, 0, 0}, {1, 1, 1}, 0, true);
    // One trigger is static and this one belongs to a body; both must follow the same setting.
    GameObject* rider = Object("BodyTrigger", {4, 0, 0});
    Body(rider, 1.0f, false);
    Box(rider, {1, 1, 1}, true);
    Wall("Solid", {6, 0, 0});
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        const char* first;
        size_t all;
    };
    // Ignore and Collide are each paired with the opposite global flag, which shows that an
    // explicit choice wins. Only UseGlobal follows the flag.
    const Case cases[] = {
        {QueryTriggerInteraction::Ignore, true, "Solid", 1},
        {QueryTriggerInteraction::Collide, false, "Trigger", 3},
        {QueryTriggerInteraction::UseGlobal, true, "Trigger", 3},
        {QueryTriggerInteraction::UseGlobal, false, "Solid", 1},
    };
    for (const Case& c : cases) {
        // Joins both inputs in one number, so a failing row can be told apart from the others.
        SCOPED_TRACE(static_cast<int>(c.q) * 10 + c.global);
        physics.queriesHitTriggers = c.global;
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(Vector3::zero, Vector3::right, hit, Mathf::Infinity, LayerMask::Everything, c.q));
        EXPECT_EQ(hit.collider->gameObject().name, c.first);
        EXPECT_EQ(physics.RaycastAll(Vector3::zero, Vector3::right, Mathf::Infinity, LayerMask::Everything, c.q).size(), c.all);
        // A sphere of 0.1 m at x = 4 lies wholly inside the body's trigger. It finds one collider
        // when triggers count, which are the rows expecting 3 hits, and none otherwise.
        EXPECT_EQ(physics.OverlapSphere({4, 0, 0}, 0.1f, LayerMask::Everything, c.q).size(), c.all == 3 ? 1u : 0u);
    }
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // The far wall is created first, so creation order would give the wrong answer.
    Wall("Far", {9, 0, 0});
    Wall("Near", {3, 0, 0});
    MeshCube("Mesh", {6, 0, 0});  // the ray crosses two of its triangles
    // This sphere spans y = 4 to 6 and the ray runs at y = 0, so it must not appear in the list.
    Sphere(Object("Aside", {6, 5, 0}), 1.0f);
    const std::vector<RaycastHit> hits = physics.RaycastAll(Vector3::zero, Vector3::right);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Near");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Mesh");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Far");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);  // the mesh's near face, not its far one
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    ExpectNear(hits[1].normal, Vector3::left, 1e-3f);
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    // The start lies inside both a box reaching 2 m and a sphere reaching 3 m. Their far sides are
    // crossed on the way out and must not be reported either.
    Wall("Around", {0, 0, 0}, {4, 4, 4});
    Sphere(Object("Ball", {0, 0, 0}), 3.0f);
    Wall("Beyond", {10, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3::zero, Vector3::right, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Beyond");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    const std::vector<RaycastHit> all = physics.RaycastAll(Vector3::zero, Vector3::right);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Beyond");
    EXPECT_FALSE(physics.Raycast(Vector3::zero, Vector3::left));
    // This line begins and ends inside both shapes, so it never crosses a surface.
    EXPECT_FALSE(physics.Linecast({0.5f, 0, 0}, {1.5f, 0, 0}));
}

TEST_F(QueryTest, UnusableRaysHitNothingAndDoNotCrash) {
    // The big box ends at z = 50 and the target starts at 59.5. A ray from z = 55 is therefore
    // outside both and would hit the target after 4.5 m, so each miss below comes from the bad
    // value alone.
    Wall("Everywhere", {0, 0, 0}, {100, 100, 100});
    Wall("Target", {0, 0, 60});
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float reach;
    };
    const Case cases[] = {
        {"zero direction", {0, 0, 55}, Vector3::zero, 10},
        {"NaN direction", {0, 0, 55}, {kNaN, 0, 1}, 10},
        {"infinite direction", {0, 0, 55}, {0, 0, kInf}, 10},
        {"NaN origin", {kNaN, 0, 55}, {0, 0, 1}, 10},
        {"infinite origin", {0, 0, -kInf}, {0, 0, 1}, kInf},
        {"NaN reach", {0, 0, 55}, {0, 0, 1}, kNaN},
        {"negative reach", {0, 0, 55}, {0, 0, 1}, -1},
        {"zero reach", {0, 0, 55}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // A marker value shows that a failed cast does not write to the hit.
        hit.distance = 123.0f;
        EXPECT_FALSE(physics.Raycast(c.origin, c.direction, hit, c.reach));
        EXPECT_EQ(hit.distance, 123.0f);  // left as it was
        EXPECT_TRUE(physics.RaycastAll(c.origin, c.direction, c.reach).empty());
    }
    // A line whose ends coincide has no direction, so it counts as a miss like the zero direction
    // above.
    EXPECT_FALSE(physics.Linecast({0, 0, 55}, {0, 0, 55}));
    EXPECT_FALSE(physics.Linecast({0, 0, 55}, {0, kNaN, 70}));
    EXPECT_FALSE(physics.Linecast({0, 0, 55}, {0, 0, kInf}));
    EXPECT_TRUE(physics.OverlapSphere({kNaN, 0, 0}, 1.0f).empty());
    // The centre lies inside the target, so only the NaN radius can make the result empty.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 60}, kNaN).empty());
    // The same world still answers good rays.
    EXPECT_TRUE(physics.Raycast({0, 0, 55}, {0, 0, 1}, 10));
}

}  // namespace
