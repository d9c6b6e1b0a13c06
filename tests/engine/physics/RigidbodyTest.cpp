/*
 * Drives bodies through fixed 0.02 s steps and compares their pose and velocity with figures
 * worked out by hand. Most tests use the world `w` of the shared fixture, spawn a crate, set a
 * property or apply a force, step, and then read the body or its Transform. Changes made between
 * steps show their effect in the next one, so a check nearly always follows a step. Loops that
 * reuse `w` destroy their body and step once more before the next pass, while the resting test
 * builds a new world for each case. Exact comparison is kept for bodies that must not move at all;
 * integrated motion gets a tolerance.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using RC = RigidbodyConstraints;

/// Bit for bit: a body at rest is not nudged at all.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Compares the stored numbers, not the turn they stand for: q and -q describe the same rotation
// but count as different here.
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The tolerance holds for each axis on its own, not for the distance between the two points.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class RigidbodyTest : public PhysicsTest {
protected:
    /// A dynamic box of `size` at `pos`.
    Rigidbody* Crate(Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1.0f, bool gravity = true) {
        GameObject* go = Object("Crate", pos);
        Box(go, size);
        return Body(go, mass, gravity);
    }
    // Advances the fixture's world by n steps, so 50 steps are one second of simulated time.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
};

// Runs every set of flags twice: set before the body gets its velocity, and set after three steps
// of motion. Frozen axes are measured from the pose at the moment of freezing, not from the spawn
// point, so the same checks serve both passes.
TEST_F(RigidbodyTest, FrozenAxesStayPutEvenWhenFrozenInMotion) {
    struct Case {
        const char* name;
        RC flags;
        bool posFrozen[3];
        bool rotFrozen[3];
    };
    const Case cases[] = {
        {"position x", RC::FreezePositionX, {true, false, false}, {false, false, false}},
        {"position y against gravity", RC::FreezePositionY, {false, true, false}, {false, false, false}},
        {"position z and rotation y", RC::FreezePositionZ | RC::FreezeRotationY, {false, false, true}, {false, true, false}},
        {"rotation x", RC::FreezeRotationX, {false, false, false}, {true, false, false}},
        {"all rotation", RC::FreezeRotation, {false, false, false}, {true, true, true}},
        {"everything", RC::FreezeAll, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        for (bool whileMoving : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (whileMoving ? ", frozen while moving" : ", frozen at rest"));
            // A long box, so turning about one axis leaks into the others if anything does.
            Rigidbody* rb = Crate({0, 20, 0}, {2, 0.5f, 1});
            if (!whileMoving) rb->SetConstraints(c.flags);
            // No component is zero, so an axis that stays still does so because of its flag. Over
            // the ten measured steps even the slowest free axis goes well past the 0.1 limit
            // below: y covers about 0.47 m when gravity has already worked for three steps, and x
            // covers 3 * 0.2 = 0.6 m.
            rb->SetVelocity({3, 4, 5});
            rb->SetAngularVelocity({1, 2, 3});
            Steps(3);
            if (whileMoving) rb->SetConstraints(c.flags);
            // Taken after the flags are in place in both passes, so motion from before the freeze
            // does not count against a frozen axis.
            const Vector3 p0 = rb->position();
            const Quaternion r0 = rb->rotation();
            Steps(10);
            const Vector3 p1 = rb->position();
            const Vector3 wv = rb->angularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                if (c.posFrozen[axis]) {
                    EXPECT_NEAR(p1[axis], p0[axis], 1e-5f) << "axis " << axis;
                    // Velocity must be exactly zero, not just small: the constraint removes the
                    // component, including what gravity adds on y.
                    EXPECT_EQ(rb->velocity()[axis], 0.0f) << "axis " << axis;
                } else {
                    EXPECT_GT(std::abs(p1[axis] - p0[axis]), 0.1f) << "axis " << axis;
                }
                if (c.rotFrozen[axis]) {
                    EXPECT_NEAR(wv[axis], 0.0f, 1e-5f) << "axis " << axis;
                }
            }
            // Orientation is compared only when all three axes are frozen, because turning about
            // one free axis already changes the angle to r0.
            if (c.rotFrozen[0] && c.rotFrozen[1] && c.rotFrozen[2]) {
                EXPECT_NEAR(Quaternion::Angle(r0, rb->rotation()), 0.0f, 1e-3f);
            }
            // Destruction takes effect at the end of a frame, so this step removes the crate
            // before the next pass spawns one at the same spot.
            w.Destroy(&rb->gameObject());
            w.Step();
        }
    }
}

TEST_F(RigidbodyTest, ClearingConstraintsLetsTheBodyMoveAgain) {
    Rigidbody* rb = Crate({0, 10, 0});
    rb->SetConstraints(RC::FreezeAll);
    Steps(10);
    EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
    rb->SetConstraints(RC::None);
    Steps(10);
    // Ten steps of free fall cover 9.81 * 0.0004 * 55 = 0.216 m, which puts the crate near 9.78.
    EXPECT_LT(rb->position().y, 9.9f);
}

// Force scales with time and inverse mass, Acceleration with time only, Impulse with inverse mass
// only, and VelocityChange with neither. For the push of 4 this gives 4 * 0.02 / 2 = 0.04, 4 *
// 0.02 = 0.08, 4 / 2 = 2 and 4. The torque of 1 follows the same pattern with inertia 1/3 in place
// of mass: 0.06, 0.02, 3 and 1.
TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
    // mass 2 kg, one 0.02 s step; a 1 m cube of 2 kg has inertia 1/3 about each axis.
    struct Case {
        ForceMode mode;
        Vector3 dv;
        Vector3 dw;
    };
    const Case cases[] = {
        {ForceMode::Force, {0.04f, 0, 0}, {0, 0.06f, 0}},
        {ForceMode::Acceleration, {0.08f, 0, 0}, {0, 0.02f, 0}},
        {ForceMode::Impulse, {2, 0, 0}, {0, 3, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Crate({0, 0, 0}, {1, 1, 1}, 2.0f, false);
        // The expected spin is the undamped figure and must hold through a second step, so angular
        // drag is taken out.
        rb->SetAngularDrag(0.0f);
        rb->SetVelocity({1, 0, 0});
        w.Step();
        rb->AddForce({4, 0, 0}, c.mode);
        rb->AddTorque({0, 1, 0}, c.mode);
        w.Step();
        ExpectNear(rb->velocity(), Vector3{1, 0, 0} + c.dv, 1e-4f);
        ExpectNear(rb->angularVelocity(), c.dw, 1e-4f);
        // A force lasts one step.
        w.Step();
        ExpectNear(rb->velocity(), Vector3{1, 0, 0} + c.dv, 1e-4f);
        // Relative forces turn with the body: a quarter turn about Y makes local +X world -Z.
        rb->SetAngularVelocity(Vector3::zero);
        rb->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        rb->SetVelocity(Vector3::zero);
        w.Step();
        rb->AddRelativeForce({4, 0, 0}, c.mode);
        w.Step();
        ExpectNear(rb->velocity(), Vector3{0, 0, -c.dv.x}, 1e-4f);
        w.Destroy(&rb->gameObject());
        w.Step();
    }
}

// Gravity is left on, so the exact zeros also show that it does not act on a kinematic body.
TEST_F(RigidbodyTest, ForcesOnKinematicBodiesDoNothing) {
    Rigidbody* rb = Crate({0, 0, 0}, {1, 1, 1}, 1.0f, true);
    rb->SetIsKinematic(true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(rb->position(), Vector3::zero);
    EXPECT_EQ(rb->velocity(), Vector3::zero);
}

TEST_F(RigidbodyTest, KinematicMovesCarryVelocityAndPushBodies) {
    GameObject* paddle = Object("Paddle", {0, 0, 0});
    Box(paddle, {1, 1, 1});
    Rigidbody* rb = Body(paddle, 1.0f, true, true);
    // A quarter turn in one step.
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    w.Step();
    EXPECT_NEAR(Quaternion::Angle(paddle->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-2f);
    // A quarter turn within one step is (pi / 2) / 0.02, about 78.5 rad/s.
    EXPECT_NEAR(rb->angularVelocity().y, Mathf::PI / 2 / 0.02f, 0.05f);
    EXPECT_EQ(rb->position(), Vector3::zero);  // gravity does not move a kinematic body
    // Without a move it stands still and its velocity is gone.
    w.Step();
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
    // Sweeping into a resting ball hands it speed.
    GameObject* ball = Object("Ball", {1.5f, 0, 0});
    Sphere(ball, 0.5f);
    Rigidbody* ballBody = Body(ball, 1.0f, false);
    for (int i = 0; i < 10; ++i) {
        // Each target is 0.1 m beyond the current position, which makes the paddle's speed 0.1 /
        // 0.02 = 5 m/s. Ten moves end at x = 1.0, so the ball must not hold the paddle back.
        rb->MovePosition(rb->position() + Vector3{0.1f, 0, 0});
        w.Step();
    }
    EXPECT_NEAR(paddle->transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(ballBody->velocity().x, 3.0f);
}

// On a dynamic body a move is a jump that leaves velocity alone, unlike the kinematic case where
// the distance becomes the velocity. The same step then integrates on from the new place: 5 + 1 *
// 0.02 = 5.02.
TEST_F(RigidbodyTest, DynamicMovesPlaceTheBodyAndKeepItsVelocity) {
    Rigidbody* rb = Crate({0, 0, 0}, {1, 1, 1}, 1.0f, false);
    rb->SetVelocity({1, 0, 0});
    rb->MovePosition({5, 5, 5});
    rb->MoveRotation(Quaternion::Euler(0, 30, 0));
    w.Step();
    ExpectNear(rb->transform().position(), {5.02f, 5, 5}, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(rb->transform().rotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 1e-2f);
    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-5f);
    // Setting the Transform is a teleport too.
    rb->transform().SetPosition({-3, 0, 0});
    w.Step();
    ExpectNear(rb->position(), {-2.98f, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, GravitySwitchDecidesWhetherABodyFalls) {
    Rigidbody* floats = Crate({0, 10, 0}, {1, 1, 1}, 1.0f, false);
    Rigidbody* falls = Crate({5, 10, 0});
    Steps(50);
    // Exact equality: a body without gravity or velocity must not drift by even a rounding error.
    EXPECT_EQ(floats->position().y, 10.0f);
    // One second of semi-implicit steps: g dt² n (n + 1) / 2.
    EXPECT_NEAR(falls->position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    // Switched off mid-fall it keeps its speed and falls no faster.
    falls->SetUseGravity(false);
    const float v = falls->velocity().y;
    Steps(10);
    EXPECT_NEAR(falls->velocity().y, v, 1e-5f);
    // This body has hung still for 60 steps. Reaching 9.81 * 0.2 = 1.962 m/s in ten steps needs
    // gravity to act from the very next one.
    floats->SetUseGravity(true);
    Steps(10);
    EXPECT_NEAR(floats->velocity().y, -9.81f * 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicToggleHoldsTheBodyThenReleasesItFromRest) {
    Rigidbody* rb = Crate({0, 10, 0});
    Steps(10);
    // The crate is falling at about 1.96 m/s here; the switch must drop that speed at once and not
    // merely hide it until release.
    rb->SetIsKinematic(true);
    const Vector3 held = rb->position();
    Steps(10);
    EXPECT_EQ(rb->position(), held);
    EXPECT_EQ(rb->transform().position(), held);
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    // Moved by its Transform while kinematic.
    rb->transform().SetPosition({0, 20, 0});
    w.Step();
    EXPECT_EQ(rb->position(), (Vector3{0, 20, 0}));
    rb->SetIsKinematic(false);
    w.Step();
    // One step of gravity from rest gives 0.196 m/s. Any speed kept from the first fall would show
    // up here.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(rb->position().y, 20.0f);
    EXPECT_FALSE(rb->IsSleeping());
}

// Fifty steps make one second, so the factors are exp(-1) and exp(-2): 10 becomes about 3.68 and 4
// becomes about 0.54. The tolerance is tight enough to tell the exponential from a plain factor of
// (1 - drag * dt) per step, which would leave 3.64.
TEST_F(RigidbodyTest, DragShrinksSpeedExponentially) {
    Rigidbody* rb = Crate({0, 0, 0}, {1, 1, 1}, 1.0f, false);
    rb->SetDrag(1.0f);
    rb->SetAngularDrag(2.0f);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 4, 0});
    Steps(50);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-1.0f), 0.02f);
    EXPECT_NEAR(rb->angularVelocity().y, 4.0f * std::exp(-2.0f), 0.02f);
    Rigidbody* free = Crate({0, 5, 0}, {1, 1, 1}, 1.0f, false);
    free->SetVelocity({10, 0, 0});
    Steps(50);
    EXPECT_NEAR(free->velocity().x, 10.0f, 1e-4f);
}

// The crate is put to sleep in mid-air with gravity on, so any step that still simulated it would
// move it. Each way of waking it gets a new crate.
TEST_F(RigidbodyTest, SleepHoldsABodyUntilSomethingWakesIt) {
    enum class Waker { WakeUp, Velocity, Force, Teleport };
    for (Waker waker : {Waker::WakeUp, Waker::Velocity, Waker::Force, Waker::Teleport}) {
        SCOPED_TRACE(static_cast<int>(waker));
        Rigidbody* rb = Crate({0, 10, 0});
        Steps(5);
        rb->Sleep();
        EXPECT_TRUE(rb->IsSleeping());
        EXPECT_EQ(rb->velocity(), Vector3::zero);
        const Vector3 held = rb->position();
        Steps(20);
        EXPECT_TRUE(rb->IsSleeping());
        EXPECT_EQ(rb->position(), held);
        switch (waker) {
            case Waker::WakeUp: rb->WakeUp(); break;
            case Waker::Velocity: rb->SetVelocity({0, 1, 0}); break;
            case Waker::Force: rb->AddForce({0, 1, 0}, ForceMode::Impulse); break;
            case Waker::Teleport: rb->transform().SetPosition(held + Vector3{0, 1, 0}); break;
        }
        // Every waker ends away from `held`: WakeUp alone falls 0.059 m, the upward 1 m/s from the
        // velocity or the impulse on 1 kg nets about 0.041 m up, and the teleport ends about 0.94
        // m higher.
        Steps(5);
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_NE(rb->position(), held);
        w.Destroy(&rb->gameObject());
        w.Step();
    }
}

TEST_F(RigidbodyTest, BoxRestingOnGroundFallsAsleepAndStaysPut) {
    struct Case {
        const char* name;
        float slopeDegrees;  // of the terrain; negative: a box floor instead
    };
    for (const Case c : {Case{"box floor", -1.0f}, Case{"flat terrain", 0.0f}, Case{"gentle slope", 5.0f}}) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps the step count and the ground separate; the fixture's own
        // world is not used here.
        World world;
        world.simulatedClock()->SetFrameStep(0.02);
        PhysicsWorld& p = world.Service<PhysicsWorld>();
        const float rise = std::tan(c.slopeDegrees * Mathf::Deg2Rad);
        float groundAtCentre = 0.0f;
        if (c.slopeDegrees < 0) {
            GameObject* floor = world.CreateGameObject("Floor");
            // The floor is 1 m thick, so its top face lies at y = 0 and matches groundAtCentre.
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 1, 40}); });
        } else {
            GameObject* ground = world.CreateGameObject("Ground");
            // Shifted by half its 40 m width, so the world origin lies over the middle of the
            // terrain.
            ground->transform().SetPosition({-20, 0, -20});
            ground->AddComponentWith<TerrainCollider>([&](TerrainCollider& t) {
                std::vector<float> h;
                // Nine samples across 40 m are 5 m apart, and each height is a fraction of the 10
                // m vertical size. At 5 degrees `rise` is 0.0875, so the middle column x = 4
                // stores 0.175, or 1.75 m, the same as rise * 20.
                for (int z = 0; z < 9; ++z)
                    for (int x = 0; x < 9; ++x) h.push_back(rise * 5.0f * static_cast<float>(x) / 10.0f);
                t.SetHeights(9, 9, h, {40, 10, 40});
            });
            groundAtCentre = rise * 20.0f;
        }
        GameObject* crate = world.CreateGameObject("Crate");
        // The half-metre box starts with its centre 0.8 m up and tilted to the slope, so it drops
        // about 0.3 m and lands on its face instead of an edge.
        crate->transform().SetPosition({0, groundAtCentre + 0.8f, 0});
        crate->transform().SetRotation(Quaternion::Euler(0, 0, c.slopeDegrees > 0 ? c.slopeDegrees : 0));
        crate->AddComponentWith<BoxCollider>([](BoxCollider&) {});
        Rigidbody* rb = crate->AddComponentWith<Rigidbody>([](Rigidbody& r) { r.SetMass(500.0f); });
        world.RunFrames(250);
        EXPECT_TRUE(rb->IsSleeping());
        const Vector3 rest = crate->transform().position();
        const Quaternion restRot = crate->transform().rotation();
        // Sits on its face: the centre half a metre above the ground (along the normal).
        EXPECT_NEAR(rest.y - groundAtCentre, 0.5f / std::cos(c.slopeDegrees * Mathf::Deg2Rad), 0.02f);
        EXPECT_NEAR(rest.x, 0.0f, 0.05f);  // no creep down the slope
        // Once asleep, the pose must stay identical over another 50 frames, not just close.
        // Together with the first 250 they give the 300 steps checked below, one per frame.
        world.RunFrames(50);
        EXPECT_TRUE(Same(crate->transform().position(), rest));
        EXPECT_TRUE(Same(crate->transform().rotation(), restRot));
        EXPECT_EQ(p.stepCount(), 300u);
    }
}

}  // namespace
