/*
 * Tests how colliders enter and leave the physics world: by being switched off, destroyed or given
 * a body, and what queries, trigger events and sleeping bodies make of it. The fixture supplies
 * the scene, helpers to make objects, and a log of contact events holding the step, the listener,
 * what it heard and the other object. Most tests change something, advance the simulation by a
 * known number of steps and compare the log or the bodies' positions. Loops reuse the fixture's
 * world unless they create their own, so they destroy their objects before the next case.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using E = ContactEvent;

class ColliderTest : public PhysicsTest {
protected:
    size_t Count(const std::string& who, const std::string& what) const {
        // A copy of the events heard by one object; the other side of a pair has entries of its
        // own.
        const std::vector<E> seen = For(who);
        return static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [&](const E& e) { return e.what == what; }));
    }
    /// A static 40 m slab whose top face is at y = 0.
    BoxCollider* Floor() { return Box(Object("Floor", {0, -0.5f, 0}), {40, 1, 40}); }
};

TEST_F(ColliderTest, SwitchedOffCollidersLeaveQueriesAtOnceAndComeBack) {
    enum class How { DisableCollider, DeactivateObject, DeactivateParent };
    // Three ways of switching off, each tried on a static collider and on one belonging to a body,
    // since a body holds its colliders itself.
    for (bool onBody : {false, true}) {
        for (How how : {How::DisableCollider, How::DeactivateObject, How::DeactivateParent}) {
            SCOPED_TRACE(testing::Message() << (onBody ? "body, " : "static, ") << static_cast<int>(how));
            GameObject* parent = Object("Parent", Vector3::zero);
            GameObject* go = Object("Target", {5, 0, 0}, parent);
            BoxCollider* box = Box(go, {1, 1, 1});
            if (onBody) Body(go, 1.0f, false);
            // The near face of the target is at x = 4.5, well within the ray's 10 m.
            auto hits = [&] { return physics.Raycast(Vector3::zero, Vector3::right, 10.0f); };
            ASSERT_TRUE(hits());
            auto set = [&](bool on) {
                switch (how) {
                    case How::DisableCollider: box->SetEnabled(on); break;
                    case How::DeactivateObject: go->SetActive(on); break;
                    case How::DeactivateParent: parent->SetActive(on); break;
                }
            };
            set(false);
            // No step has run since the switch, so the collider has to leave at once and not at
            // the next simulation step. The later Step then shows that it does not creep back in.
            EXPECT_FALSE(box->inWorld());
            EXPECT_FALSE(hits());
            EXPECT_TRUE(physics.OverlapSphere({5, 0, 0}, 0.1f).empty());
            w.Step();
            EXPECT_FALSE(hits());
            set(true);
            EXPECT_TRUE(box->inWorld());
            EXPECT_TRUE(hits());
            w.Destroy(parent);
            w.Step();
            EXPECT_FALSE(hits());
            // Destroying the parent takes the child along. A count of zero shows that nothing is
            // left behind in the underlying world for the next case to hit.
            EXPECT_EQ(physics.dynamics().getNumCollisionObjects(), 0);
        }
    }
}

TEST_F(ColliderTest, DisabledSideOfATriggerPairIsSilentAndReenablingEntersAgain) {
    struct Case {
        const char* name;
        bool switchVolume;  // else the ball's collider
        bool sameFrame;     // off and on again before the next step
    };
    const Case cases[] = {
        {"ball off, later on", false, false},
        {"volume off, later on", true, false},
        {"ball off and on in one frame", false, true},
        {"volume off and on in one frame", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        GameObject* v = Volume();
        GameObject* ball = Ball(Vector3::zero);
        Collider* switched = c.switchVolume ? static_cast<Collider*>(v->GetComponent<BoxCollider>())
                                            : static_cast<Collider*>(ball->GetComponent<SphereCollider>());
        // The quiet side is the one that gets switched off. It hears no exit, while the side that
        // stays on does.
        const std::string quiet = c.switchVolume ? "Volume" : "Ball";
        const std::string other = c.switchVolume ? "Ball" : "Volume";
        // The step counter keeps running through the cases, so the expected steps are written
        // relative to this start: Enter at s + 1, Stay at s + 2.
        const uint64_t s = physics.stepCount();
        StepTo(s + 2);
        switched->SetEnabled(false);
        if (c.sameFrame) {
            switched->SetEnabled(true);
            // Off and on without a step between must not pass unnoticed. Step s + 3 carries both
            // the exit of the old pair and the entry of the new one, in that order.
            StepTo(s + 3);
            // The pair ended and a new one began.
            EXPECT_EQ(For(other), (std::vector<E>{{s + 1, other, "Enter", quiet},
                                                  {s + 2, other, "Stay", quiet},
                                                  {s + 3, other, "Exit", quiet},
                                                  {s + 3, other, "Enter", quiet}}));
            EXPECT_EQ(For(quiet).back(), (E{s + 3, quiet, "Enter", other}));
            EXPECT_EQ(Count(quiet, "Exit"), 0u);
        } else {
            // The exit comes at s + 3 and step s + 4 is silent. Once the collider is back, Enter
            // follows at s + 5 and Stay at s + 6.
            StepTo(s + 4);
            EXPECT_EQ(For(other).back(), (E{s + 3, other, "Exit", quiet}));
            switched->SetEnabled(true);
            StepTo(s + 6);
            EXPECT_EQ(For(other), (std::vector<E>{{s + 1, other, "Enter", quiet},
                                                  {s + 2, other, "Stay", quiet},
                                                  {s + 3, other, "Exit", quiet},
                                                  {s + 5, other, "Enter", quiet},
                                                  {s + 6, other, "Stay", quiet}}));
            EXPECT_EQ(Count(quiet, "Exit"), 0u);
            EXPECT_EQ(Count(quiet, "Enter"), 2u);
        }
        w.Destroy(v);
        w.Destroy(ball);
        w.Step();
    }
}

TEST_F(ColliderTest, DestroyingAPartMidOverlapEndsThePairOnce) {
    // Removing the ball's body is the special case: both colliders stay, yet the pair still has to
    // end.
    enum class What { BallCollider, BallBody, VolumeCollider, VolumeObject };
    for (What what : {What::BallCollider, What::BallBody, What::VolumeCollider, What::VolumeObject}) {
        SCOPED_TRACE(static_cast<int>(what));
        events.clear();
        GameObject* v = Volume();
        GameObject* ball = Ball(Vector3::zero);
        const uint64_t s = physics.stepCount();
        StepTo(s + 2);
        switch (what) {
            case What::BallCollider: w.Destroy(ball->GetComponent<SphereCollider>()); break;
            case What::BallBody: w.Destroy(ball->GetComponent<Rigidbody>()); break;
            case What::VolumeCollider: w.Destroy(v->GetComponent<BoxCollider>()); break;
            case What::VolumeObject: w.Destroy(v); break;
        }
        // Four steps instead of one, so that an exit repeated later would be counted too.
        StepTo(s + 6);
        const bool volumeGone = what == What::VolumeCollider || what == What::VolumeObject;
        // Whoever is still in the world hears one exit.
        EXPECT_EQ(Count("Volume", "Exit"), what == What::BallBody || !volumeGone ? 1u : 0u);
        // With the ball's collider gone only the volume hears an exit; with the volume gone only
        // the ball does. When just the body goes, both are still present and both hear one.
        EXPECT_EQ(Count("Ball", "Exit"), what == What::BallBody || volumeGone ? 1u : 0u);
        EXPECT_EQ(Count("Volume", "Enter"), 1u);
        EXPECT_EQ(Count("Ball", "Enter"), 1u);
        // A body without its body is a static collider: a static pair makes no events.
        if (what == What::BallBody) {
            EXPECT_TRUE(ball->GetComponent<SphereCollider>()->inWorld());
        }
        // In the VolumeObject case the object has already been destroyed, so it must not be
        // destroyed again.
        if (v && what != What::VolumeObject) w.Destroy(v);
        w.Destroy(ball);
        w.Step();
    }
}

TEST_F(ColliderTest, EveryShapeRestsOnTheGroundAtItsSize) {
    struct Case {
        const char* name;
        // Height of the shape's centre above the ground at y = 0: the radius for a sphere or a
        // lying capsule, half the height for a standing one or for the slab.
        float restHeight;
    };
    const Case cases[] = {{"sphere", 0.4f}, {"capsule along x", 0.3f}, {"capsule along y", 0.9f},
                          {"convex mesh", 0.25f}, {"ball on triangle mesh", 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate world for each case, so ground and shape from one cannot disturb the next.
        World world;
        world.simulatedClock()->SetFrameStep(0.02);
        const std::string name = c.name;
        GameObject* ground = world.CreateGameObject("Ground");
        if (name == "ball on triangle mesh") {
            ground->AddComponentWith<MeshCollider>([](MeshCollider& m) {
                // Both triangles are wound so that their normals point up, towards the falling
                // ball.
                m.SetMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, {0, 2, 1, 1, 2, 3});
            });
        } else {
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 1, 40}); });
        }
        GameObject* go = world.CreateGameObject("Shape");
        go->transform().SetPosition({0, 1.5f, 0});
        if (name == "sphere" || name == "ball on triangle mesh") {
            go->AddComponentWith<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.4f); });
        } else if (name == "capsule along x" || name == "capsule along y") {
            go->AddComponentWith<CapsuleCollider>([&](CapsuleCollider& k) {
                k.SetRadius(0.3f);
                // The full height with both round caps included, which is why the standing capsule
                // rests at 1.8 / 2 = 0.9.
                k.SetHeight(1.8f);
                // Direction is an axis index: 0 for x, 1 for y.
                k.SetDirection(name == "capsule along x" ? 0 : 1);
            });
        } else {
            // A flat 1 × 0.5 × 1 slab as a hull of its corners.
            std::vector<Vector3> corners;
            // The three low bits of i choose the sign along x, y and z. For example, i = 5 is
            // binary 101 and gives (0.5, -0.25, 0.5).
            for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.5f : -0.5f});
            go->AddComponentWith<MeshCollider>([&](MeshCollider& m) {
                m.SetConvex(true);
                // No triangle indices: a convex mesh needs only its points.
                m.SetMesh(corners, {});
            });
        }
        // The body is added after the collider and has to pick it up, as the next check confirms.
        Rigidbody* rb = go->AddComponentWith<Rigidbody>([](Rigidbody& r) { r.SetMass(10.0f); });
        ASSERT_EQ(rb->colliders().size(), 1u);
        // 100 frames of 0.02 s are two seconds, time to drop from 1.5 m and come to rest.
        world.RunFrames(100);
        EXPECT_NEAR(go->transform().position().y, c.restHeight, 0.02f);
        EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    }
}

TEST_F(ColliderTest, TriangleMeshOnADynamicBodyStaysOutWithoutHarm) {
    GameObject* go = Object("Rock", {0, 5, 0});
    auto* mesh = go->AddComponentWith<MeshCollider>([](MeshCollider& m) {
        m.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    });
    ASSERT_TRUE(mesh->inWorld());  // static for now
    // Adding the body turns the collider from static to moving, which a non-convex triangle mesh
    // does not support, so it leaves the world at once.
    Rigidbody* rb = Body(go);
    EXPECT_FALSE(mesh->inWorld());
    EXPECT_TRUE(rb->colliders().empty());
    w.RunFrames(5);
    EXPECT_LT(rb->position().y, 5.0f);  // the body still falls
    // Making the mesh convex removes the obstacle, and it joins the body without being added again
    // or waiting for a step.
    mesh->SetConvex(true);
    EXPECT_TRUE(mesh->inWorld());
    EXPECT_EQ(rb->colliders().size(), 1u);
}

TEST_F(ColliderTest, RemovingTheGroundUnderASleepingBodyWakesIt) {
    enum class How { Disable, Deactivate, Destroy };
    for (How how : {How::Disable, How::Deactivate, How::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        BoxCollider* floor = Floor();
        // The 1 m crate starts with its underside 5 cm above the floor, so it settles quickly.
        GameObject* crate = Object("Crate", {0, 0.55f, 0});
        Box(crate, {1, 1, 1});
        Rigidbody* rb = Body(crate, 50.0f);
        w.RunFrames(200);
        // A sleeping body is not simulated. Unless losing its support wakes it, it would stay
        // hanging in the air.
        ASSERT_TRUE(rb->IsSleeping());
        switch (how) {
            case How::Disable: floor->SetEnabled(false); break;
            case How::Deactivate: floor->gameObject().SetActive(false); break;
            case How::Destroy: w.Destroy(&floor->gameObject()); break;
        }
        w.RunFrames(20);
        EXPECT_FALSE(rb->IsSleeping());
        // At rest the centre was about 0.5 m up, so a height below 0 proves a real fall and not
        // just a wake-up.
        EXPECT_LT(crate->transform().position().y, 0.0f);
        // A disabled or deactivated floor still exists and has to be removed before the next case
        // makes another. After Destroy the pointer must not be used again.
        if (how != How::Destroy) w.Destroy(&floor->gameObject());
        w.Destroy(crate);
        w.Step();
    }
}

}  // namespace
