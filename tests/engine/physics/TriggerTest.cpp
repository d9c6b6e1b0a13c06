#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using E = ContactEvent;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, BodyRestingInsideGetsEnterOnceThenStayEveryLaterStep) {
    Volume();
    Ball(Vector3::zero);
    StepTo(6);
    EXPECT_EQ(For("Volume"), (std::vector<E>{{1, "Volume", "Enter", "Ball"},
                                             {2, "Volume", "Stay", "Ball"},
                                             {3, "Volume", "Stay", "Ball"},
                                             {4, "Volume", "Stay", "Ball"},
                                             {5, "Volume", "Stay", "Ball"},
                                             {6, "Volume", "Stay", "Ball"}}));
    EXPECT_EQ(For("Ball").size(), 6u);
    EXPECT_EQ(For("Ball").front(), (E{1, "Ball", "Enter", "Volume"}));
}

TEST_F(TriggerTest, BodyPassingThroughGetsEnterStaysAndOneExitAtExactSteps) {
    // 0.2 m per step; the overlap seen by step k is the pose after k - 1 steps:
    // x = -5.05 + 0.2 (k - 1) overlaps the volume while |x| < 1.5.
    Volume();
    Ball({-5.05f, 0, 0}, {10, 0, 0});
    StepTo(40);
    const std::vector<E> seen = For("Volume");
    ASSERT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen.front(), (E{19, "Volume", "Enter", "Ball"}));
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], (E{19 + i, "Volume", "Stay", "Ball"}));
    EXPECT_EQ(seen.back(), (E{34, "Volume", "Exit", "Ball"}));
}

TEST_F(TriggerTest, PairsNeedABodyOnOneSide) {
    struct Case {
        const char* name;
        bool moverHasBody;
        bool kinematic;
        bool moverIsTrigger;
        bool expectEvents;
    };
    const Case cases[] = {
        {"static trigger vs static box", false, false, false, false},
        {"static trigger vs static trigger", false, false, true, false},
        {"kinematic box in static trigger", true, true, false, true},
        {"kinematic trigger on static box", true, true, true, true},
        {"dynamic trigger on static box", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<E> seen;  // outlives the world, whose teardown still reports exits
        World world;
        world.simulatedClock()->SetFrameStep(0.02);
        auto listen = [&](GameObject* go) { go->AddComponentWith<ContactLog>([&](ContactLog& l) { l.events = &seen; }); };
        GameObject* volume = world.CreateGameObject("Volume");
        volume->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({2, 2, 2}); b.SetIsTrigger(true); });
        listen(volume);
        GameObject* mover = world.CreateGameObject("Mover");
        mover->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetIsTrigger(c.moverIsTrigger); });
        if (c.moverHasBody)
            mover->AddComponentWith<Rigidbody>([&](Rigidbody& r) {
                r.SetIsKinematic(c.kinematic);
                r.SetUseGravity(false);
            });
        listen(mover);
        world.RunFrames(3);
        if (c.expectEvents) {
            ASSERT_EQ(seen.size(), 6u);  // Enter then two Stays, on each side
            EXPECT_EQ(seen[0].what, "Enter");
            EXPECT_EQ(seen[5].what, "Stay");
        } else {
            EXPECT_TRUE(seen.empty());
        }
    }
}

TEST_F(TriggerTest, KinematicMoveTriggersInTheStepOfTheMoveAndCarriesAVelocity) {
    Volume();
    GameObject* pusher = Object("Pusher", {-4, 0, 0});
    Box(pusher, {1, 1, 1});
    Rigidbody* rb = Body(pusher, 1.0f, false, true);
    Listen(pusher);
    for (int i = 0; i < 30; ++i) {
        rb->MovePosition(rb->position() + Vector3{0.2f, 0, 0});
        w.Step();
    }
    // A move is in place when its step looks for overlaps: the 13th move puts the
    // box at x = -1.4, inside the volume's reach (|x| < 1.5).
    const std::vector<E> seen = For("Volume");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (E{13, "Volume", "Enter", "Pusher"}));
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 10.0f, 0.01f);  // the move became a velocity
}

TEST_F(TriggerTest, ChildCollidersReportToTheirBodysObjectToo) {
    Volume();
    GameObject* truck = Object("Truck", Vector3::zero);
    Body(truck, 8000.0f, false);
    Listen(truck);
    GameObject* cab = Object("Cab", {0, 0.5f, 0}, truck);
    Box(cab, {1, 1, 1});
    Listen(cab);
    StepTo(2);
    EXPECT_EQ(For("Truck"), (std::vector<E>{{1, "Truck", "Enter", "Volume"}, {2, "Truck", "Stay", "Volume"}}));
    EXPECT_EQ(For("Cab"), (std::vector<E>{{1, "Cab", "Enter", "Volume"}, {2, "Cab", "Stay", "Volume"}}));
    // The volume hears of the collider that touched it, not of the body.
    EXPECT_EQ(For("Volume").front(), (E{1, "Volume", "Enter", "Cab"}));
}

TEST_F(TriggerTest, RemovedColliderEndsItsPairsOnlyTheOtherSideHearsTheExit) {
    enum class How { DisableCollider, DeactivateObject, Destroy };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        events.clear();
        GameObject* v = Volume();
        GameObject* ball = Ball(Vector3::zero);
        const uint64_t start = physics.stepCount();
        StepTo(start + 2);
        switch (how) {
            case How::DisableCollider: ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
            case How::DeactivateObject: ball->SetActive(false); break;
            case How::Destroy: w.Destroy(ball); break;
        }
        w.Step();  // the destroy takes effect at the end of this frame
        StepTo(start + 5);
        // Disabled before step start + 3: that step ends the pair. Destroyed in the
        // frame of step start + 3 (after its Stay): the exit comes with the destruction.
        const std::vector<E> volume = For("Volume");
        ASSERT_FALSE(volume.empty());
        EXPECT_EQ(volume.back(), (E{start + 3, "Volume", "Exit", "Ball"}));
        EXPECT_EQ(std::count_if(volume.begin(), volume.end(), [](const E& e) { return e.what == "Exit"; }), 1);
        for (const E& e : For("Ball")) EXPECT_NE(e.what, "Exit");
        w.Destroy(v);
        if (how != How::Destroy) w.Destroy(ball);
        w.Step();
    }
}

/// Turns the other side off and destroys its own object from inside the callback.
class Spoiler : public Component {
public:
    int* calls = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++*calls;
        other.gameObject().SetActive(false);
        world().Destroy(&gameObject());
    }
    void OnTriggerStay(Collider&) override { ++*calls; }
};

TEST_F(TriggerTest, CallbacksMayDeactivateAndDestroyWhatTheyTouch) {
    GameObject* v = Volume();
    int calls = 0;
    v->AddComponentWith<Spoiler>([&](Spoiler& s) { s.calls = &calls; });
    GameObject* a = Ball(Vector3::zero);
    GameObject* b = Ball({0.2f, 0, 0});
    b->name = "Ball2";
    w.RunFrames(5);
    // Both enters reach the volume (its destruction waits for the end of the frame);
    // the balls, switched off before their turn, hear nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(w.Find("Volume"), nullptr);
    EXPECT_TRUE(For("Ball").empty());
    EXPECT_TRUE(For("Ball2").empty());
}

}  // namespace
