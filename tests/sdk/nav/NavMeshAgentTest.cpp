/*
 * Walks NavMeshAgent objects over small test meshes and checks timing, path following, stopping
 * and failed requests. An agent must first be placed on a built mesh with Warp; SetDestination
 * then finds a path at once, and stepping the world moves the agent along it until hasPath turns
 * false. That flag is the sign of arrival used throughout, with a step limit so that a stuck agent
 * fails the test and doesn't hang it. Heights are compared loosely, because the mesh surface may
 * lie slightly off the ground.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "sdk/nav/NavMeshAgent.h"
#include "tests/sdk/nav/NavTestLevel.h"

namespace {

// Warp needs a mesh, so the level must be built before this is called.
NavMeshAgent* MakeAgent(World& w, Vector3 at) {
    NavMeshAgent* agent = w.CreateGameObject("Walker")->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->Warp(at));
    return agent;
}

// Runs until the agent has no path left; seconds of game time taken, or -1.
double WalkToTheEnd(World& w, NavMeshAgent& agent, double limit = 30) {
    const double start = w.time().time();
    // RunUntil takes a number of steps, so the limit is converted at 60 per second: 30 s becomes
    // 1800 steps.
    const bool arrived = w.RunUntil([&] { return !agent.hasPath(); }, static_cast<int>(limit * 60));
    return arrived ? w.time().time() - start : -1;
}

}  // namespace

TEST(NavMeshAgentTest, ReachesTheDestinationWithinStoppingDistanceInTheExpectedTime) {
    // The time bounds follow from the distance actually walked. With a stopping distance of 2 the
    // agent covers 18 m, which is 5.14 s at full speed plus 0.44 s for speeding up and braking, so
    // about 5.58 s.
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        double minSeconds, maxSeconds;
    } cases[] = {
        // 20 m at 3.5 m/s is 5.71 s, plus 0.22 s to speed up and, when braking, 0.22 s more.
        {0.0f, true, 6.0, 6.4},
        {0.0f, false, 5.8, 6.1},
        {2.0f, true, 5.4, 5.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stopping " + std::to_string(c.stoppingDistance) + (c.autoBraking ? " braking" : ""));
        World w;
        BuildTestLevel(w, false);
        NavMeshAgent* agent = MakeAgent(w, {-10, 0, 5});
        agent->stoppingDistance = c.stoppingDistance;
        agent->autoBraking = c.autoBraking;
        ASSERT_TRUE(agent->SetDestination({10, 0, 5}));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_NEAR(agent->remainingDistance(), 20, 0.05f);
        EXPECT_NEAR(agent->destination().x, 10, 0.01f);

        float fastest = 0;
        const double start = w.time().time();
        ASSERT_TRUE(w.RunUntil(
            [&] {
                // The condition runs again as the world steps, which makes it a handy place to
                // sample the top speed.
                fastest = std::max(fastest, agent->velocity().magnitude());
                return !agent->hasPath();
            },
            1000));
        const double seconds = w.time().time() - start;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_LE(fastest, agent->speed + 0.01f);
        const Vector3 at = agent->transform().position();
        // The target takes the agent's own height, so the distance is measured on the ground plane
        // and a small height offset can't disturb it.
        EXPECT_NEAR(Vector3::Distance(at, {10, at.y, 5}), c.stoppingDistance, 0.05f);
        EXPECT_NEAR(at.y, 0, 0.11f);  // on the mesh surface
        // One more step after arrival must change nothing, including in the case without braking,
        // where the agent arrives at speed.
        w.Step();
        EXPECT_EQ(agent->velocity(), Vector3::zero);
        EXPECT_EQ(agent->transform().position(), at);
    }
}

TEST(NavMeshAgentTest, FollowsTheCornersAroundAnObstacleAndFacesTheWayItWalks) {
    World w;
    BuildTestLevel(w, true);
    // Start and destination lie on opposite sides of the box and 1 m apart in z, so the direct
    // line is blocked.
    NavMeshAgent* agent = MakeAgent(w, {-10, 0, 0.5f});
    agent->angularSpeed = 720;
    ASSERT_TRUE(agent->SetDestination({10, 0, -0.5f}));
    ASSERT_GE(agent->path().corners.size(), 3u);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is about 20.02 m long, so more than 20.5 m shows that the path goes
    // around.
    EXPECT_GT(agent->remainingDistance(), 20.5f);

    int facingFrames = 0, movingFrames = 0;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            const Vector3 p = agent->transform().position();
            EXPECT_FALSE(OverTheBox(p)) << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0, 0.11f);
            const Vector3 v = agent->velocity();
            // Slow frames are skipped, since the direction of a very small velocity says little
            // about where the agent is heading.
            if (v.magnitude() > 1) {
                ++movingFrames;
                if (Vector3::Angle(agent->transform().forward(), v) < 10) ++facingFrames;
            }
            return !agent->hasPath();
        },
        1000));
    EXPECT_NEAR(agent->transform().position().x, 10, 0.05f);
    EXPECT_NEAR(agent->transform().position().z, -0.5f, 0.05f);
    EXPECT_GT(facingFrames, movingFrames * 9 / 10);  // only the turns at corners lag
}

TEST(NavMeshAgentTest, DisabledStandsStillAndIsStoppedBrakesButKeepsThePath) {
    World w;
    BuildTestLevel(w, false);
    NavMeshAgent* agent = MakeAgent(w, {-10, 0, 5});
    ASSERT_TRUE(agent->SetDestination({10, 0, 5}));
    w.RunFor(1);

    // Disabling stops the agent at once, without braking, and keeps its path, so it walks on after
    // being enabled without a new SetDestination.
    agent->SetEnabled(false);
    const Vector3 held = agent->transform().position();
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    w.RunFor(1);
    EXPECT_EQ(agent->transform().position(), held);
    agent->SetEnabled(true);
    w.RunFor(1);
    // Speeding up from rest takes 0.44 s and covers about 0.77 m; the remaining 0.56 s at 3.5 m/s
    // adds 1.97 m, so about 2.7 m are expected.
    EXPECT_GT(agent->transform().position().x, held.x + 2);

    agent->isStopped = true;
    w.RunFor(0.5);  // braking from 3.5 m/s at 8 m/s² takes 0.44 s
    const Vector3 stopped = agent->transform().position();
    // The braking is over by now, so a further second must not move the agent.
    w.RunFor(1);
    EXPECT_EQ(agent->transform().position(), stopped);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    EXPECT_TRUE(agent->hasPath());

    agent->isStopped = false;
    EXPECT_GT(WalkToTheEnd(w, *agent), 0);
    EXPECT_NEAR(agent->transform().position().x, 10, 0.05f);
}

TEST(NavMeshAgentTest, DestinationsThatCannotBeReached) {
    World w;
    NavMeshAgent* lost = w.CreateGameObject("Lost")->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(lost->Warp({0, 0, 0}));  // no mesh yet
    {
        LogCapture log;
        EXPECT_FALSE(lost->SetDestination({1, 0, 1}));
        // Repeated on purpose: both calls fail, but the message is expected in the log once.
        EXPECT_FALSE(lost->SetDestination({1, 0, 1}));
        EXPECT_EQ(log.Count("NavMeshAgent 'Lost': SetDestination failed, the agent is not on a navigation mesh"), 1);
    }

    // Two flat areas with a gap from x = -2 to x = 2, so no path can join them.
    NavMeshSource islands;
    islands.AddQuad(-20, -10, -2, 10, 0);
    islands.AddQuad(2, -10, 20, 10, 0);
    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    ASSERT_TRUE(w.Service<NavigationWorld>().Build(islands, settings));
    // Starts 3 m above the mesh; Warp must put the agent down on the surface.
    NavMeshAgent* agent = MakeAgent(w, {-10, 3, 0});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0, 0.11f);

    EXPECT_FALSE(agent->SetDestination({10, 40, 0}));  // far above everything
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);

    // A destination on the mesh but out of reach still succeeds, with a partial path. The one far
    // above matched no mesh, so it returned false and left no path.
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));  // the other island
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_GT(WalkToTheEnd(w, *agent), 0);
    EXPECT_LT(agent->transform().position().x, -2.0f);  // at the near shore, agent radius in from its edge
    EXPECT_GT(agent->transform().position().x, -3.2f);

    // Setting the transform directly doesn't snap to the mesh, so the agent is off it. Warp to the
    // same point finds the nearest mesh and puts it back.
    agent->transform().SetPosition({0, 0, 0});  // pushed into the gap
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->Warp({0, 0, 0}));
    EXPECT_TRUE(agent->isOnNavMesh());
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Without a path the remaining distance reads as 0, so a caller must check hasPath to tell
    // this from having arrived.
    EXPECT_EQ(agent->remainingDistance(), 0);
}
