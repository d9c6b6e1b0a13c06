/*
 * Checks two arrows that turn towards objects found by tag, and a waypoint trigger that gives a
 * walking enemy its next destination. Each test builds a small world with a fixed step of 0.02 s,
 * so times convert directly to frames. The arrows are judged by the angle between their forward
 * direction and the target. The waypoint is judged by the destination each walker's agent holds,
 * which needs a navigation mesh built before the agents are placed.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/level_play/route/ArrowPointer.h"
#include "game/level_play/route/ArrowThiefPointer.h"
#include "game/level_play/route/WaypointReached.h"
#include "sdk/nav/NavMeshAgent.h"

namespace {

class PointersTest : public ::testing::Test {
protected:
    PointersTest() { w.simulatedClock()->SetFrameStep(0.02); }
    GameObject* Tagged(const std::string& tag, Vector3 at) {
        GameObject* go = w.CreateGameObject(tag);
        go->tag = tag;
        go->transform().SetPosition(at);
        return go;
    }
    /// How far (degrees) `arrow` looks away from `target`.
    static float AngleOff(const GameObject& arrow, const GameObject& target) {
        const Vector3 to = target.transform().position() - arrow.transform().position();
        return Vector3::Angle(arrow.transform().forward(), to);
    }
    World w;
};

// Both tagged objects exist in each case, so the flag alone decides which is chosen. The search
// delay is bracketed: nothing after 1.9 s (95 frames), found after 2.1 s (105 frames). A new world
// per case restarts that delay and leaves no objects behind.
TEST(ArrowPointerTest, FindsItsTargetAfterTwoSecondsAndLooksAtIt) {
    struct Case {
        bool investigated;
        const char* tag;
    } cases[] = {{false, "Enemy"}, {true, "Proof"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        World fresh;
        fresh.simulatedClock()->SetFrameStep(0.02);
        auto tagged = [&](const char* tag, Vector3 at) {
            GameObject* go = fresh.CreateGameObject(tag);
            go->tag = tag;
            go->transform().SetPosition(at);
            return go;
        };
        // The two lie on opposite sides, so an arrow facing the wrong one misses the angle limit
        // by far.
        GameObject* enemy = tagged("Enemy", {30, 0, 5});
        GameObject* proof = tagged("Proof", {-20, 4, -10});
        ArrowPointer* arrow = fresh.CreateGameObject("Arrow")->AddComponentWith<ArrowPointer>(
            [&](ArrowPointer& a) { a.isInvestigatedLevel = c.investigated; });
        GameObject* wanted = c.investigated ? proof : enemy;
        fresh.RunFor(1.9);
        EXPECT_EQ(arrow->enemy.get(), nullptr);
        fresh.RunFor(0.2);
        ASSERT_EQ(arrow->enemy.get(), wanted);
        const Vector3 to = wanted->transform().position() - arrow->transform().position();
        EXPECT_LT(Vector3::Angle(arrow->transform().forward(), to), 0.1f);
    }
}

TEST_F(PointersTest, ArrowThiefPointerFollowsTheEnemyEachStep) {
    GameObject* thief = Tagged("Enemy", {10, 0, 0});
    ArrowThiefPointer* arrow = w.CreateGameObject("Arrow")->AddComponent<ArrowThiefPointer>();
    w.RunFrames(2);
    ASSERT_EQ(arrow->enemy.get(), thief);
    EXPECT_LT(AngleOff(arrow->gameObject(), *thief), 0.1f);
    // Seen from the origin this is a quarter turn, so an arrow that aimed only once would be 90
    // degrees off.
    thief->transform().SetPosition({0, 0, -10});
    w.RunFrames(2);
    EXPECT_LT(AngleOff(arrow->gameObject(), *thief), 0.1f);
}

TEST_F(PointersTest, AnEnemyReachingAWaypointIsSentToTheNextAndOthersAreNot) {
    NavMeshSource source;
    source.AddQuad(-20, -20, 20, 20, 0);
    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    settings.tileSize = 64;
    ASSERT_TRUE(w.Service<NavigationWorld>().Build(source, settings));

    // The body is kinematic, so the agent moves it and not gravity or contacts. Warp puts the
    // agent on the mesh before a destination is set.
    auto walker = [&](const char* tag, Vector3 at) {
        GameObject* go = Tagged(tag, at);
        go->AddComponentWith<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        go->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 2, 1}); });
        NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
        EXPECT_TRUE(agent->Warp(at));
        return agent;
    };
    NavMeshAgent* enemy = walker("Enemy", {-15, 0, 0});
    NavMeshAgent* player = walker("Player", {-15, 0, 5});
    GameObject* next = w.CreateGameObject("NextWaypoint");
    next->transform().SetPosition({0, 0, 15});
    GameObject* waypoint = w.CreateGameObject("Waypoint");
    waypoint->transform().SetPosition({0, 1, 0});
    waypoint->AddComponentWith<BoxCollider>([](BoxCollider& b) {
        // Spans x from -2 to 2 and z from -15 to 15, so both lanes, z = 0 and z = 5, run through
        // it. The tag is what separates the two walkers.
        b.SetSize({4, 4, 30});
        b.SetIsTrigger(true);
    });
    WaypointReached* reached = waypoint->AddComponentWith<WaypointReached>([&](WaypointReached& r) {
        r.nextDestination = next;
    });

    ASSERT_TRUE(enemy->SetDestination({15, 0, 0}));
    ASSERT_TRUE(player->SetDestination({15, 0, 5}));
    w.RunFrames(1);
    EXPECT_EQ(reached->enemy.get(), &enemy->gameObject());
    // The enemy's destination starts at z = 0 and becomes about 15 when it is sent on. The limit
    // of 400 frames is 8 s.
    ASSERT_TRUE(w.RunUntil([&] { return enemy->destination().z > 14; }, 400));
    EXPECT_LT(Vector3::Distance(enemy->destination(), {0, 0, 15}), 0.5f);
    // With a box 1 m wide, the enemy touches the trigger at about x = -2.5; a smaller x than -3
    // would mean it was redirected too early.
    EXPECT_GT(enemy->transform().position().x, -3) << "sent on from the waypoint";
    // Another 1.2 s lets the player walk into the trigger as well before its unchanged destination
    // is checked.
    w.RunFrames(60);
    EXPECT_LT(Vector3::Distance(player->destination(), {15, 0, 5}), 0.5f);
}

}  // namespace
