/*
 * Puts a truck through a chain of checkpoint zones and checks which checkpoint becomes current,
 * what it reveals, where the route points and when the level completes. A second fixture leaves
 * the level scene out and checks the drawn route line on a small navigation mesh. In the chain
 * tests Load has to come first, because it builds the manager that MakeRoute and RespawnNow use.
 * DriveThrough then teleports the truck into a zone and out again. Chain and route meet through
 * DrawMapPath::instance, so a route created after Load gets its target from a pointing that is
 * still waiting or from a later one.
 */
#include "engine/nav/NavigationWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/level_play/route/DrawMapPath.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/nav/NavMeshAgent.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

class CheckpointChainTest : public LevelPlayScene {
protected:
    /// A level without trailer whose route has `count` checkpoints 60 m apart along +z, all
    /// switched on as the scene leaves them, each turned 30° and revealing an object of its own.
    void Load(int count, bool withFinalPoint) {
        Choose("challange", 1);
        GameObject* level = LevelContent("Level1", false);
        GameObject* routeObj = Object("Route", Vector3::zero, level);
        std::vector<Ref<Checkpoint>> points;
        for (int i = 0; i < count; ++i) {
            // For i = 0, 1, 2 the zones stand at z = 60, 120, 180, the same formula DriveThrough
            // uses to find them. Change both together.
            GameObject* cp = Zone(routeObj, "Untagged", {0, 3, 60.0f * static_cast<float>(i + 1)}, {14, 8, 6});
            cp->name = "Checkpoint" + std::to_string(i);
            // The turn gives the respawn test a heading of its own to compare with: a truck merely
            // facing world -z would score a dot product of about -0.87 here, not -1.
            cp->transform().SetRotation(Quaternion::Euler(0, 30, 0));
            GameObject* reveal = Object("Reveal" + std::to_string(i), Vector3::zero, level);
            // Starts hidden, so finding it active later shows that its checkpoint was entered.
            reveal->SetActive(false);
            reveals.push_back(reveal);
            points.push_back(cp->AddComponentWith<Checkpoint>([&](Checkpoint& c) {
                c.activateObjects = true;
                c.objectsToActivate = reveal;
            }));
        }
        // Object and map item both start off, so the end of the chain has to switch on each of
        // them. Without a final point both pointers stay null and the controller is given a null
        // FinalPoint.
        if (withFinalPoint) {
            finalPoint = Object("FinalPoint", {0, 0, 500}, level);
            finalItem = finalPoint->AddComponent<MapItem>();
            finalItem->SetEnabled(false);
            finalPoint->SetActive(false);
        }
        chain = routeObj->AddComponentWith<CheckpointController>([&](CheckpointController& c) {
            c.CheckpointsList = points;
            c.FinalPoint = finalPoint;
        });
        ui = MakeUi();
        MakeManager({level});
        Frames(10);  // the first checkpoint is chosen 0.1 s in
    }

    /// Drives into checkpoint `i` and out again.
    void DriveThrough(int i) {
        // The second teleport, 30 m to the side, takes the truck out of the zone, so the next call
        // starts from outside again. The frames after each jump let the simulation notice the
        // change.
        Teleport({0, 0.6f, 60.0f * static_cast<float>(i + 1)});
        Frames(2);
        Teleport({30, 0.6f, 60.0f * static_cast<float>(i + 1)});
        Frames(2);
    }
    // The index is unchecked, so i must be below the count given to Load. Passed checkpoints are
    // deactivated but stay in the list, so they can still be read here.
    Checkpoint* point(int i) const { return chain->CheckpointsList[static_cast<size_t>(i)].get(); }
    /// A route object that has started (it publishes itself when created).
    DrawMapPath* MakeRoute() {
        // The line must be on the manager before the route's first frame, since that is when the
        // route takes it. A line already there is kept.
        if (!manager->lineRenderer) manager->lineRenderer = Object("RouteLine")->AddComponent<LineRenderer>();
        DrawMapPath* route = Object("DrawMapPath")->AddComponent<DrawMapPath>();
        Frames(1);
        EXPECT_EQ(route->line.get(), manager->lineRenderer.get()) << "taken from the manager at its first frame";
        return route;
    }

    CheckpointController* chain = nullptr;
    UIManagerObject* ui = nullptr;
    GameObject* finalPoint = nullptr;
    MapItem* finalItem = nullptr;
    std::vector<GameObject*> reveals;
};

class ChainOfOneTest : public CheckpointChainTest, public ::testing::WithParamInterface<bool> {};

// With one checkpoint, passing it raises CheckpointId to 1, which equals the count, so no
// checkpoint is current. What follows depends on the final point: with one, the route moves on to
// it; without one, the truck is stopped and the level completes after a delay.
TEST_P(ChainOfOneTest, PassingItEndsTheChainAtOnce) {
    const bool withFinal = GetParam();
    Load(1, withFinal);
    DrawMapPath* route = MakeRoute();
    ASSERT_EQ(chain->CurrentCheckpoint.get(), point(0));
    DriveThrough(0);
    EXPECT_EQ(chain->CheckpointId, 1);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), nullptr);
    EXPECT_FALSE(point(0)->gameObject().activeSelf());
    if (withFinal) {
        // The final point's own objective completes the level; the truck drives on.
        EXPECT_TRUE(finalPoint->activeSelf());
        EXPECT_TRUE(finalItem->enabled());
        EXPECT_EQ(route->Target.get(), finalPoint);
        EXPECT_TRUE(manager->vehicleController->enabled());
        // Longer than the roughly 3 s completion delay of the other branch, so a completion
        // wrongly started here would have shown by now.
        Simulate(4);
        EXPECT_FALSE(ui->levelComplete);
    } else {
        EXPECT_FALSE(manager->vehicleController->enabled());
        EXPECT_TRUE(truckBody()->isKinematic());
        // Brackets the delay: the panel is still off after 2.9 s and on after 3.1 s.
        Simulate(2.9f);
        EXPECT_FALSE(ui->levelComplete);
        Simulate(0.2f);
        EXPECT_TRUE(ui->levelComplete);
    }
}

INSTANTIATE_TEST_SUITE_P(FinalPoint, ChainOfOneTest, ::testing::Bool());

TEST_F(CheckpointChainTest, PassingTheCurrentCheckpointMakesTheNextCurrentAndShowsTheEffectBriefly) {
    Load(3, false);
    DrawMapPath* route = MakeRoute();
    // The route was created after checkpoint 0 became current, so its target arrives only with the
    // pointing that is still waiting.
    Simulate(0.3f);
    EXPECT_EQ(route->Target.get(), &point(0)->gameObject());
    DriveThrough(0);
    EXPECT_EQ(chain->CheckpointId, 1);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), point(1));
    EXPECT_FALSE(point(0)->gameObject().activeSelf());
    EXPECT_TRUE(point(1)->gameObject().activeSelf());
    EXPECT_EQ(route->Target.get(), &point(1)->gameObject());
    EXPECT_EQ(point(0)->player.get(), truck());
    EXPECT_TRUE(reveals[0]->activeSelf());

    GameObject* effect = triggers()->CheckpointEffect.get();
    EXPECT_TRUE(effect->activeSelf());
    // Brackets the effect's duration: still visible after 1.2 s, gone after 1.3 s.
    Simulate(1.2f);
    EXPECT_TRUE(effect->activeSelf());
    Simulate(0.1f);
    EXPECT_FALSE(effect->activeSelf());
}

// Entering the third zone first reveals its object, but the index, the current checkpoint, the
// effect and the stored player stay as they were. Revealing therefore does not depend on being
// current.
TEST_F(CheckpointChainTest, ACheckpointThatIsNotCurrentRaisesNothingButRevealsItsObjects) {
    Load(3, false);
    DriveThrough(2);
    EXPECT_EQ(chain->CheckpointId, 0);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), point(0));
    EXPECT_TRUE(reveals[2]->activeSelf());
    EXPECT_FALSE(triggers()->CheckpointEffect->activeSelf());
    EXPECT_EQ(point(2)->player.get(), nullptr);
}

// After two passes CheckpointId is 2 and the last checkpoint is the one at index 1. The respawn
// uses that one's position and faces the truck the opposite way, hence a dot product of -1. No
// frame runs in between, so RespawnNow must place the truck before it returns.
TEST_F(CheckpointChainTest, RespawnAfterTheSecondCheckpointLandsOnTheFirstTurnedRound) {
    Load(3, false);
    DriveThrough(0);
    DriveThrough(1);
    ASSERT_EQ(chain->CheckpointId, 2);
    ASSERT_EQ(chain->LastCheckPointPosition(), point(1));
    Teleport({40, 0.6f, 10});
    manager->RespawnNow();
    const Transform& cp1 = point(1)->transform();
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), cp1.position()), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(truck()->transform().forward(), cp1.forward()), -1.0f, 1e-4f);
}

// With no checkpoints the index 0 is already past the end, so each of these calls has to cope with
// an empty list and leave the state alone.
TEST_F(CheckpointChainTest, AnEmptyChainStaysAtZeroAndShowsNothing) {
    Load(0, false);
    DrawMapPath* route = MakeRoute();
    chain->CheckpointActivated();
    chain->SetArrow();
    chain->OffObjects(true);
    Simulate(1);
    EXPECT_EQ(chain->CheckpointId, 0);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), nullptr);
    EXPECT_EQ(chain->LastCheckPointPosition(), nullptr);
    EXPECT_EQ(route->Target.get(), nullptr);
    EXPECT_FALSE(ui->isAnyPanel);
}

TEST_F(CheckpointChainTest, OffObjectsRepointsTheRouteWhileTheChainLastsAndDoesNothingAfter) {
    Load(2, true);
    DrawMapPath* route = MakeRoute();
    DriveThrough(0);
    GameObject* elsewhere = Object("Pickup", {90, 0, 0});
    // Points the route away first, so that the return to checkpoint 1 can only come from
    // OffObjects.
    route->UpdateTarget(elsewhere);
    chain->OffObjects(true);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), point(1));
    EXPECT_EQ(route->Target.get(), &point(1)->gameObject());

    DriveThrough(1);
    ASSERT_EQ(chain->CheckpointId, 2);
    chain->OffObjects(true);
    // Past the end another activation must not count further: the index stays at 2, and the route
    // keeps the final point.
    chain->CheckpointActivated();
    EXPECT_EQ(chain->CheckpointId, 2);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), nullptr);
    EXPECT_FALSE(point(0)->gameObject().activeSelf());
    EXPECT_FALSE(point(1)->gameObject().activeSelf());
    EXPECT_EQ(route->Target.get(), finalPoint);
}

TEST_F(CheckpointChainTest, ARouteThatAppearsWithinAMomentIsPointedAtTheCurrentCheckpoint) {
    Load(3, false);  // checkpoint 0 became current with no route in the scene
    Simulate(0.1f);
    DrawMapPath* route = MakeRoute();
    EXPECT_EQ(route->Target.get(), nullptr);
    Simulate(0.2f);
    EXPECT_EQ(route->Target.get(), &point(0)->gameObject());

    // A pointing still waiting never overrides a newer one made once the route is there.
    DrawMapPath::instance.reset();
    // With no instance set, the pointing at checkpoint 1 has to wait. Once the route is back,
    // passing checkpoint 1 points it straight at checkpoint 2.
    DriveThrough(0);
    DrawMapPath::instance = route;
    DriveThrough(1);
    EXPECT_EQ(route->Target.get(), &point(2)->gameObject());
    // Gives the older pointing time to come due; if it were still applied, the target would fall
    // back to checkpoint 1.
    Simulate(0.4f);
    EXPECT_EQ(route->Target.get(), &point(2)->gameObject());
}

// ---- the route line ----

class DrawMapPathTest : public ::testing::Test {
protected:
    DrawMapPathTest() {
        w.simulatedClock()->SetFrameStep(0.02);
        PrefsManager::SetGameMode("challange");
        // 40 m of ground with a 6 m block in the middle that the route must go round.
        NavMeshSource source;
        source.AddQuad(-20, -20, 20, 20, 0);
        // Centre and half extents: the block covers -3 to 3 in x and z, the range the corner check
        // below uses.
        source.AddBoxObstacle({0, 1, 0}, {3, 1, 3});
        NavMeshBuildSettings settings;
        settings.cellSize = 0.3f;
        settings.tileSize = 64;
        EXPECT_TRUE(w.Service<NavigationWorld>().Build(source, settings));
        line = w.CreateGameObject("RouteLine")->AddComponent<LineRenderer>();
        target = w.CreateGameObject("Target");
        target->transform().SetPosition({10, 0, 0});
    }
    // Agent and line are handed over directly, so no manager is needed. Each call replaces the
    // fixture's agent pointer with the newest one.
    DrawMapPath* MakeRoute(Vector3 at, float waitTime) {
        GameObject* go = w.CreateGameObject("DrawMapPath");
        go->transform().SetPosition(at);
        agent = go->AddComponent<NavMeshAgent>();
        return go->AddComponentWith<DrawMapPath>([&](DrawMapPath& d) {
            d.agent = agent;
            d.line = line;
            d.waitTime = waitTime;
        });
    }

    // Declared before the world, so it is constructed first and destroyed after it.
    ScopedPrefStore prefs;
    World w;
    LineRenderer* line = nullptr;
    GameObject* target = nullptr;
    NavMeshAgent* agent = nullptr;
};

// With waitTime 5 the line is recomputed every sixth frame. The path drawn by frame 6 is still
// shown at frame 11, although the target has moved, and frame 12 brings the new one. A clear way
// has two corners, start and end; a detour has at least three.
TEST_F(DrawMapPathTest, DrawsRoundTheBlockEveryFewFramesWithoutMovingItsObject) {
    DrawMapPath* route = MakeRoute({-10, 0, 0.5f}, 5);
    route->UpdateTarget(target);
    w.RunFrames(6);
    ASSERT_GE(line->positionCount(), 3) << "the straight way is blocked";
    EXPECT_LT(Vector3::Distance(line->GetPosition(0), {-10, 0, 0.5f}), 0.5f);
    EXPECT_LT(Vector3::Distance(line->GetPosition(line->positionCount() - 1), {10, 0, 0}), 0.5f);
    for (const Vector3& p : line->positions()) EXPECT_FALSE(std::fabs(p.x) < 3 && std::fabs(p.z) < 3);
    EXPECT_EQ(route->totalPositions, line->positionCount());
    EXPECT_EQ(route->aa, line->positions());

    // A clear way is only shown at the next recomputation, waitTime frames on.
    target->transform().SetPosition({-10, 0, 15});
    w.RunFrames(5);
    EXPECT_GE(line->positionCount(), 3);
    w.RunFrames(1);
    EXPECT_EQ(line->positionCount(), 2);

    EXPECT_EQ(route->transform().position(), Vector3(-10, 0, 0.5f));
    // The agent holds no path of its own, so drawing the line does not set it walking.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(DrawMapPathTest, OffTheMeshItShowsTheRememberedCornersAgain) {
    DrawMapPath* route = MakeRoute({-10, 0, 0.5f}, 0);
    route->UpdateTarget(target);
    w.RunFrames(2);
    const std::vector<Vector3> remembered = line->positions();
    ASSERT_GE(remembered.size(), 3u);

    // The target now has a clear way and the line is emptied, so the old corners can only come
    // back from the route's memory; a fresh path would have different ones.
    route->transform().SetPosition({-10, 6, 0.5f});  // airborne, more than 2 m above the ground
    target->transform().SetPosition({-10, 0, 15});
    line->SetPositions({});
    w.RunFrames(2);
    EXPECT_EQ(line->positions(), remembered);

    // Drawn at once on request, sampling or not.
    route->SetDestinationAtFirst();
    EXPECT_EQ(line->positionCount(), 0) << "a start 6 m above the mesh has no path";
    route->transform().SetPosition({-10, 0, 0.5f});
    route->drawOnce = true;
    route->SetDestinationAtFirst();
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(DrawMapPathTest, SwitchesItselfOffInModesWithoutARoute) {
    struct Case {
        const char* mode;
        bool shown;
    } cases[] = {{"challange", true}, {"ParkingMode", false}, {"free", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the route is created, because the route decides within its first frame
        // whether to stay active.
        PrefsManager::SetGameMode(c.mode);
        DrawMapPath* route = MakeRoute({-10, 0, 0.5f}, 0);
        w.RunFrames(1);
        EXPECT_EQ(route->gameObject().activeSelf(), c.shown);
        w.Destroy(&route->gameObject());
        w.RunFrames(1);
    }
}

// With itself as target, start and end coincide, so the redrawn line shrinks to at most two points
// close to the object.
TEST_F(DrawMapPathTest, ResetTargetLeadsToItsOwnObject) {
    DrawMapPath* route = MakeRoute({-10, 0, 0.5f}, 0);
    route->UpdateTarget(target);
    w.RunFrames(2);
    route->ResetTarget();
    EXPECT_EQ(route->Target.get(), &route->gameObject());
    w.RunFrames(2);
    EXPECT_LE(line->positionCount(), 2);
    for (const Vector3& p : line->positions()) EXPECT_LT(Vector3::Distance(p, {-10, 0, 0.5f}), 0.5f);
}

}  // namespace
