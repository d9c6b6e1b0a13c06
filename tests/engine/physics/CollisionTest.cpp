/*
 * Drives two kinds of physics outcome through a stepped world: what each side of a collision is
 * told, and which layer pairs may touch at all. Each test builds objects, runs a fixed number of
 * 0.02 s frames, then reads two logs that the listeners fill. Collisions() counts entries in the
 * event log, while ReportOf() looks up the full report in the collision log. Both logs grow for
 * the whole test, so a test that reuses names or counts afresh has to clear them first.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Compares axis by axis with an absolute tolerance, so a failure shows which component is off.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CollisionTest : public PhysicsTest {
protected:
    /// A static 40 m slab whose top face is at y = 0, listening.
    GameObject* Floor() {
        // A slab 1 m high centred at -0.5 spans y = -1 to 0.
        GameObject* f = Object("Floor", {0, -0.5f, 0});
        Box(f, {40, 1, 40});
        Listen(f);
        return f;
    }
    // Hides the fixture's own Ball within this class; this one takes a name and can fall. With a
    // radius of 0.5, a ball at rest has its centre 0.5 m above the surface.
    GameObject* Ball(const std::string& name, Vector3 pos, bool gravity = true) {
        GameObject* b = Object(name, pos);
        Sphere(b, 0.5f);
        Body(b, 1.0f, gravity);
        Listen(b);
        return b;
    }
    // Trigger callbacks land in the same log, so only "Collision" entries count. Matching is by
    // name, so objects sharing a name are counted together.
    size_t Collisions(const std::string& who) const {
        const std::vector<ContactEvent> seen = For(who);
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [](const ContactEvent& e) { return e.what == "Collision"; }));
    }
    /// The collision report `who` got (the first one).
    const Collision* ReportOf(const std::string& who) const {
        // The receiver is recognised by the object holding the touching collider, which for a
        // compound body is the child and not the body's object. The pointer leads into the log, so
        // more frames that log a collision, or a clear, can leave it dangling.
        for (const Collision& c : collisions)
            if (!c.contacts.empty() && c.contacts.front().thisCollider->gameObject().name == who) return &c;
        return nullptr;
    }
};

TEST_F(CollisionTest, FallingBallReportsImpactSpeedPointAndNormalsOnceFromBothSides) {
    GameObject* floor = Floor();
    GameObject* ball = Ball("Ball", {2, 3.5f, -1});  // 3 m above the floor
    // The fall takes about 0.78 s of these 2 s, which leaves the ball over a second of resting
    // contact that must add no report.
    w.RunFrames(100);
    EXPECT_EQ(Collisions("Ball"), 1u);  // resting afterwards is not a new contact
    EXPECT_EQ(Collisions("Floor"), 1u);
    const Collision* mine = ReportOf("Ball");
    const Collision* its = ReportOf("Floor");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(its, nullptr);
    // v = sqrt(2gh) = sqrt(58.86), about 7.67 m/s. Gravity adds about 0.2 m/s per step, so the
    // tolerance of 0.3 covers one step of difference.
    const float impact = std::sqrt(2.0f * 9.81f * 3.0f);
    EXPECT_NEAR(mine->relativeVelocity.y, impact, 0.3f);  // the ground comes up at the ball
    EXPECT_NEAR(mine->relativeVelocity.x, 0.0f, 1e-4f);
    ExpectNear(its->relativeVelocity, mine->relativeVelocity * -1.0f, 1e-5f);
    EXPECT_EQ(mine->collider, floor->GetComponent<BoxCollider>());
    // The floor has no body, so the report gives a null rigidbody and gameObject() still leads to
    // the collider's object.
    EXPECT_EQ(mine->rigidbody, nullptr);
    EXPECT_EQ(mine->gameObject(), floor);
    EXPECT_EQ(its->rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_EQ(its->transform(), &ball->transform());
    ASSERT_FALSE(mine->contacts.empty());
    const ContactPoint& cp = mine->contacts.front();
    ExpectNear(cp.point, {2, 0, -1}, 0.1f);
    ExpectNear(cp.normal, Vector3::up, 1e-3f);  // from the floor into the ball
    ExpectNear(its->contacts.front().normal, Vector3::down, 1e-3f);
    // Each side is given the impulse from its own point of view: up for the ball, down for the
    // floor. Only the sign is checked.
    EXPECT_GT(mine->impulse.y, 0.0f);
    EXPECT_LT(its->impulse.y, 0.0f);
}

TEST_F(CollisionTest, RelativeVelocityIsTheOtherMinusMine) {
    struct Case {
        const char* name;
        Vector3 velocityA, velocityB;
        bool bStatic;
    };
    // Expected x for A, as B minus A: 0 - 8 = -8, -3 - 5 = -8 and 2 - 6 = -4. The last case has
    // both moving the same way, so adding speeds instead of subtracting would show up.
    const Case cases[] = {
        {"into a wall", {8, 0, 0}, Vector3::zero, true},
        {"head on", {5, 0, 0}, {-3, 0, 0}, false},
        {"catching up", {6, 0, 0}, {2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the names A and B, so old entries would spoil the counts and
        // ReportOf() would return the first case's report.
        events.clear();
        collisions.clear();
        GameObject* a = Ball("A", {0, 0, 0}, false);
        a->GetComponent<Rigidbody>()->SetVelocity(c.velocityA);
        GameObject* b = Object("B", {3, 0, 0});
        Sphere(b, 0.5f);
        Listen(b);
        // The static B gets no Rigidbody at all; its velocity then counts as zero.
        if (!c.bStatic) Body(b, 1.0f, false)->SetVelocity(c.velocityB);
        // The surfaces start 2 m apart, so even the slowest closing speed of 4 m/s needs only 0.5
        // s of these 1.2 s.
        w.RunFrames(60);
        ASSERT_EQ(Collisions("A"), 1u);
        ASSERT_EQ(Collisions("B"), 1u);
        const Collision* ra = ReportOf("A");
        const Collision* rb = ReportOf("B");
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        ExpectNear(ra->relativeVelocity, c.velocityB - c.velocityA, 1e-3f);
        ExpectNear(rb->relativeVelocity, c.velocityA - c.velocityB, 1e-3f);
        // The normal points from the other collider towards the receiver. B stands on A's right,
        // so A is pushed left and B right.
        ExpectNear(ra->contacts.front().normal, Vector3::left, 1e-3f);
        ExpectNear(rb->contacts.front().normal, Vector3::right, 1e-3f);
        w.Destroy(a);
        w.Destroy(b);
        // One step runs between removing this pair and placing the next one at the same spot.
        // Whatever it logs is cleared at the top of the loop.
        w.Step();
    }
}

TEST_F(CollisionTest, EachNewTouchIsANewEnterButKinematicOrStaticPairsAreNot) {
    GameObject* wall = Object("Wall", {3, 0, 0});
    Box(wall, {1, 10, 10});
    Listen(wall);
    GameObject* ball = Ball("Ball", {0, 0, 0}, false);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    // The wall's near face is at x = 2.5, so the ball touches with its centre at x = 2, after 0.4
    // s at 5 m/s. Backing off ends that contact, which is what makes the next touch a new one.
    for (int touch = 0; touch < 2; ++touch) {
        rb->SetVelocity({5, 0, 0});
        w.RunFrames(30);
        rb->SetVelocity({-5, 0, 0});
        w.RunFrames(30);
    }
    EXPECT_EQ(Collisions("Ball"), 2u);
    EXPECT_EQ(Collisions("Wall"), 2u);
    // A kinematic body passing through a static one: no report.
    events.clear();
    GameObject* ghost = Object("Ghost", {3, 3, -10});
    Box(ghost, {1, 1, 1});
    Rigidbody* g = Body(ghost, 1.0f, false, true);
    Listen(ghost);
    // The ghost goes from z = -10 to 10 in steps of 0.5 m, right through the wall's span of -5 to
    // 5.
    for (int i = 0; i < 40; ++i) {
        g->MovePosition(g->position() + Vector3{0, 0, 0.5f});
        w.Step();
    }
    EXPECT_EQ(Collisions("Ghost"), 0u);
    EXPECT_EQ(Collisions("Wall"), 0u);
}

TEST_F(CollisionTest, KinematicBodyHittingABallReportsItsSpeed) {
    GameObject* pusher = Object("Pusher", {-2, 0, 0});
    Box(pusher, {1, 1, 1});
    Rigidbody* k = Body(pusher, 1.0f, false, true);
    Listen(pusher);
    Ball("Ball", {0, 0, 0}, false);
    for (int i = 0; i < 20; ++i) {
        // The gap is 1 m (-1.5 to -0.5), closed in about 10 of the 20 steps. Moving 0.1 m per 0.02
        // s step is 5 m/s, and the report must carry that speed although no velocity was set.
        k->MovePosition(k->position() + Vector3{0.1f, 0, 0});
        w.Step();
    }
    ASSERT_EQ(Collisions("Ball"), 1u);
    ExpectNear(ReportOf("Ball")->relativeVelocity, {5, 0, 0}, 1e-3f);
    EXPECT_EQ(Collisions("Pusher"), 1u);
}

TEST_F(CollisionTest, ContactNamesTheTouchedPartOfABody) {
    // A kinematic platform of a box and a triangle-mesh deck; balls land on each.
    GameObject* platform = Object("Platform", Vector3::zero);
    // The platform has a body but no collider of its own; its shapes sit on the child objects made
    // below.
    Body(platform, 1.0f, false, true);
    Listen(platform);
    GameObject* post = Object("Post", {5, 0, 0}, platform);
    Box(post, {1, 1, 1});
    Listen(post);
    GameObject* deck = Object("Deck", {0, 0, 0}, platform);
    Listen(deck);
    // Two triangles form a flat 4 m square at y = 0. Their winding makes the faces point up,
    // towards the falling ball.
    auto* mesh = deck->AddComponentWith<MeshCollider>([](MeshCollider& m) {
        m.SetMesh({{-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2}}, {0, 2, 1, 1, 2, 3});
    });
    Ball("OnDeck", {0.5f, 1, 0.5f});
    Ball("OnPost", {5, 1.5f, 0});
    // Both balls have 0.5 m to fall, which takes about 0.32 s, or 16 of these 30 frames.
    w.RunFrames(30);
    ASSERT_EQ(Collisions("OnDeck"), 1u);
    ASSERT_EQ(Collisions("OnPost"), 1u);
    EXPECT_EQ(ReportOf("OnDeck")->collider, mesh);
    EXPECT_EQ(ReportOf("OnPost")->collider->gameObject().name, "Post");
    EXPECT_EQ(Collisions("Deck"), 1u);
    EXPECT_EQ(Collisions("Post"), 1u);
    EXPECT_EQ(Collisions("Platform"), 2u);  // the body's object hears of both
}

TEST_F(CollisionTest, LayerNamesTheGameUses) {
    struct Case {
        const char* name;
        int layer;
    };
    // An unknown name gives -1, and "Vehicles" shows that a near match is not enough. The reverse
    // lookup is tried only for layers that exist.
    for (const Case c : {Case{"Default", 0}, Case{"Ground", 8}, Case{"Vehicle", 9}, Case{"Vehicles", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::GetMask("Ground", "Vehicle"), (1u << 8) | (1u << 9));
}

TEST_F(CollisionTest, IgnoredLayerPairsPassThroughUntilUndone) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int vehicle = LayerMask::NameToLayer("Vehicle");
    GameObject* floor = Floor();
    floor->layer = ground;
    // The collider was added while the floor was still on its old layer, so it has to be told of
    // the change. The zone below sets its layer before adding the box and needs no refresh.
    floor->GetComponent<BoxCollider>()->RefreshLayer();
    GameObject* zone = Object("Zone", {0, 5, 0});
    zone->layer = ground;
    Box(zone, {4, 2, 4}, true);
    Listen(zone);
    auto drop = [&](const std::string& name) {
        GameObject* truck = Ball(name, {0, 8, 0});
        truck->layer = vehicle;
        truck->GetComponent<SphereCollider>()->RefreshLayer();
        return truck;
    };
    // The pair has no order: it is set as (vehicle, ground), read as (ground, vehicle) and undone
    // the other way round.
    physics.IgnoreLayerCollision(vehicle, ground);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ground, vehicle));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(vehicle, vehicle));
    GameObject* first = drop("First");
    w.RunFrames(100);
    EXPECT_LT(first->transform().position().y, -5.0f);  // through the floor
    EXPECT_TRUE(events.empty());                         // no trigger or collision events either
    // Queries do not care about the collision matrix.
    EXPECT_TRUE(physics.Raycast({0, 1, 0}, Vector3::down, 2.0f, LayerMask::Bit(ground)));
    w.Destroy(first);
    physics.IgnoreLayerCollision(ground, vehicle, false);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(vehicle, ground));
    GameObject* second = drop("Second");
    w.RunFrames(100);
    // Landing means falling 7.5 m, about 1.24 s of the 2 s, and the centre then rests one radius
    // above the floor.
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Collisions("Second"), 1u);
    EXPECT_EQ(For("Zone").front().what, "Enter");
    // Out-of-range layers are refused, nothing else changes.
    physics.IgnoreLayerCollision(-1, 40);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(-1, 40));
    // A full mask shows that the undo restored the ground bit and that the refused call cleared
    // none.
    EXPECT_EQ(physics.CollisionMask(vehicle), LayerMask::Everything);
}

TEST_F(CollisionTest, IgnoringALayerPairMidContactEndsTheOverlap) {
    const int vehicle = LayerMask::NameToLayer("Vehicle");
    GameObject* zone = Object("Zone", Vector3::zero);
    Box(zone, {4, 4, 4}, true);
    Listen(zone);
    GameObject* truck = Ball("Truck", Vector3::zero, false);
    truck->layer = vehicle;
    truck->GetComponent<SphereCollider>()->RefreshLayer();
    // StepTo() takes a running total, so the next call, to 5, runs two steps. Nothing moves here;
    // the layer rule alone changes the overlap.
    StepTo(3);
    physics.IgnoreLayerCollision(0, vehicle);
    StepTo(5);
    physics.IgnoreLayerCollision(0, vehicle, false);
    StepTo(7);
    const std::vector<ContactEvent> seen = For("Zone");
    // The rule set after step 3 yields an Exit at 4 and silence at 5. Lifting it after step 5
    // yields a fresh Enter at 6, not a Stay.
    EXPECT_EQ(seen, (std::vector<ContactEvent>{{1, "Zone", "Enter", "Truck"},
                                               {2, "Zone", "Stay", "Truck"},
                                               {3, "Zone", "Stay", "Truck"},
                                               {4, "Zone", "Exit", "Truck"},
                                               {6, "Zone", "Enter", "Truck"},
                                               {7, "Zone", "Stay", "Truck"}}));
}

}  // namespace
