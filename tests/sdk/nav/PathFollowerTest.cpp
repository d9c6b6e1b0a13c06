#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "sdk/nav/PathFollower.h"
#include "tests/sdk/nav/NavTestLevel.h"

namespace {

struct Guard {
    PathFollower* path = nullptr;
    std::vector<int> reached;
    int ends = 0;
};

// A guard at the origin walking a 4 m square at 2 m/s: 2 s per side.
Guard MakeGuard(World& w, bool loop) {
    Guard g;
    g.path = w.CreateGameObject("Guard")->AddComponentWith<PathFollower>([&](PathFollower& p) {
        p.waypoints = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
        p.speed = 2;
        p.loop = loop;
        p.turnSpeed = 0;
    });
    return g;
}

void Listen(Guard& g) {
    g.path->onWaypointReached.Subscribe([&g](int i) { g.reached.push_back(i); });
    g.path->onEndReached.Subscribe([&g] { ++g.ends; });
}

}  // namespace

TEST(PathFollowerTest, VisitsWaypointsInOrderAndEndsOnce) {
    World w;
    Guard g = MakeGuard(w, false);
    Listen(g);
    w.RunFor(3);  // halfway along the second side
    EXPECT_EQ(g.reached, std::vector<int>({0}));
    EXPECT_EQ(g.path->currentWaypoint(), 1);
    EXPECT_NEAR(g.path->transform().position().z, 2, 0.05f);
    EXPECT_EQ(g.path->transform().forward(), Vector3::forward);  // facing the way he walks

    w.RunFor(10);
    EXPECT_EQ(g.reached, std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(g.ends, 1);
    EXPECT_TRUE(g.path->isFinished());
    EXPECT_FALSE(g.path->isWalking());
    EXPECT_EQ(g.path->transform().position(), Vector3::zero);

    g.path->Restart();
    w.RunFor(1);
    EXPECT_NEAR(g.path->transform().position().x, 2, 0.05f);
}

TEST(PathFollowerTest, PausedOrDisabledStandsStillAndResumesWhereHeStood) {
    World w;
    Guard g = MakeGuard(w, false);
    Listen(g);
    // Like the parking guard: each waypoint pauses the walk from its event.
    g.path->onWaypointReached.Subscribe([&g](int) { g.path->Pause(); });
    w.RunFor(2.5);
    EXPECT_EQ(g.reached, std::vector<int>({0}));
    EXPECT_TRUE(g.path->isPaused());
    EXPECT_EQ(g.path->transform().position(), Vector3(4, 0, 0));  // the rest of that frame's walk dropped

    g.path->Resume();
    w.RunFor(1);
    EXPECT_NEAR(g.path->transform().position().z, 2, 0.05f);

    g.path->SetEnabled(false);
    const Vector3 held = g.path->transform().position();
    w.RunFor(2);
    EXPECT_EQ(g.path->transform().position(), held);
    EXPECT_FALSE(g.path->isWalking());
    g.path->SetEnabled(true);
    w.RunFor(1.5);
    EXPECT_EQ(g.reached, std::vector<int>({0, 1}));
    EXPECT_EQ(g.ends, 0);
}

TEST(PathFollowerTest, LoopStartsOverAndNeverEnds) {
    World w;
    Guard g = MakeGuard(w, true);
    Listen(g);
    w.RunFor(18.5);  // two laps of 8 s, then the first side again
    EXPECT_EQ(g.reached, std::vector<int>({0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(g.ends, 0);
    EXPECT_FALSE(g.path->isFinished());

    // Waypoints all in one place cannot spin a frame forever: one lap per frame at most.
    g.path->waypoints = {{1, 0, 1}, {1, 0, 1}};
    g.reached.clear();
    w.RunFor(2);  // 3 m to walk from the last side at 2 m/s
    EXPECT_LE(g.reached.size(), static_cast<size_t>(3 * 121));
    EXPECT_GT(g.reached.size(), static_cast<size_t>(60));
    EXPECT_EQ(g.path->transform().position(), Vector3(1, 0, 1));
}

TEST(PathFollowerTest, FollowsWaypointObjectsAndSkipsDestroyedOnes) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b");
    GameObject* c = w.CreateGameObject("c");
    a->transform().SetPosition({2, 0, 0});
    b->transform().SetPosition({2, 0, 2});
    c->transform().SetPosition({0, 0, 2});
    Guard g;
    g.path = w.CreateGameObject("Guard")->AddComponentWith<PathFollower>([&](PathFollower& p) {
        p.waypointObjects = {a, b, c};
        p.speed = 2;
    });
    Listen(g);
    w.Destroy(b);
    w.RunFor(0.5);
    a->transform().SetPosition({2, 0, -2});  // the waypoint moved: he follows it
    w.RunFor(5);
    EXPECT_EQ(g.reached, std::vector<int>({0, 2}));
    EXPECT_EQ(g.ends, 1);
    EXPECT_EQ(g.path->transform().position(), Vector3(0, 0, 2));
}

TEST(PathFollowerTest, OnTheNavMeshLegsGoAroundObstacles) {
    World w;
    BuildTestLevel(w, true);
    Guard g;
    g.path = w.CreateGameObject("Guard")->AddComponentWith<PathFollower>([&](PathFollower& p) {
        p.waypoints = {{10, 0, 0}};
        p.speed = 4;
        p.useNavMesh = true;
    });
    g.path->transform().SetPosition({-10, 0, 0});
    Listen(g);
    ASSERT_TRUE(w.RunUntil(
        [&] {
            EXPECT_FALSE(OverTheBox(g.path->transform().position()));
            return g.ends > 0;
        },
        600));
    EXPECT_EQ(g.path->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(g.reached, std::vector<int>({0}));
}
