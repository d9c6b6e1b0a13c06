/*
 * Checks how failures, completion and checkpoints move the level screens. Failures spend a shared
 * budget of free continues, then one revive offer, then open the fail screen; a completion already
 * scheduled shuts out a later failure. The route tests drive a chain of checkpoints whose end
 * completes the level through the same screen controller. Delayed screens need simulated time to
 * pass before they can be seen.
 */
#include "game/level_play/Checkpoint.h"
#include "game/level_play/CheckpointController.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

class UIManagerObjectTest : public LevelPlayScene {
protected:
    void Load() {
        Choose("challange", 2);
        ui = MakeUi();
        MakeManager({LevelContent("Level1", true), LevelContent("Level2", true)});
        Frames(2);
    }
    /// Closes whatever panel the last failure opened, as its buttons do.
    void ClosePanels() {
        ui->freeRevivePanel->SetActive(false);
        ui->ReviewPanel->SetActive(false);
        ui->isAnyPanel = false;
    }
    UIManagerObject* ui = nullptr;
};

TEST_F(UIManagerObjectTest, SixFreeContinuesThenOneVideoReviveThenTheFailScreen) {
    Load();
    ASSERT_EQ(UIManagerObject::totalChance, 6);
    // Each pass spends one chance, 6 down to 0, and waits 1.1 s for the delayed panel. Closing it
    // puts the screens back to a state where the next failure can be shown.
    for (int i = 1; i <= 6; ++i) {
        ui->ShowLevelFailAfter(2, "Crashed");
        Simulate(1.1f);
        EXPECT_TRUE(ui->freeRevivePanel->activeSelf()) << "failure " << i;
        ClosePanels();
    }
    EXPECT_EQ(ui->freeRevivesOffered, 6);
    EXPECT_EQ(UIManagerObject::totalChance, 0);

    // From here nothing is simulated between the call and the checks: once the budget is gone, the
    // revive offer and the fail screen open before the call returns, whatever delay was passed.
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_TRUE(ui->ReviewPanel->activeSelf());
    EXPECT_FALSE(ui->levelFailed);
    ClosePanels();

    ui->ShowLevelFailAfter(2, "Try not to fall in water");
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_TRUE(ui->levelFailMenu->activeSelf());
    EXPECT_EQ(ui->failStatment, "Try not to fall in water");
    // The fail screen stops time a moment after it opens, so the time scale is read after 0.4 s
    // and not straight away.
    Simulate(0.4f);
    EXPECT_EQ(w.time().timeScale(), 0.0f);
}

TEST_F(UIManagerObjectTest, CompletionScheduledFirstWinsOverALaterCrash) {
    Load();
    ui->ShowLevelCompleteAfter(3);
    ui->ShowLevelFailAfter(2, "Crashed");
    // The budget still at 6 shows that the crash was dropped when it was reported, before any
    // chance was spent, and not merely covered by the completion later.
    EXPECT_EQ(UIManagerObject::totalChance, 6);
    Simulate(2.9f);
    EXPECT_FALSE(ui->levelComplete);
    Simulate(0.2f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_FALSE(ui->freeRevivePanel->activeSelf());
    EXPECT_FALSE(driveCanvas->activeSelf());
}

TEST(UIManagerObjectResetButton, HiddenOnTheFirstLevelAndInFreeRoam) {
    for (const char* mode : {"challange", "free"}) {
        SCOPED_TRACE(mode);
        // Made anew for each mode, and declared before the world so that it outlives it. The first
        // mode's saved values can't reach the second.
        ScopedPrefStore fresh;
        World world;
        PrefsManager::SetGameMode(mode);
        // Free roam gets level 4 so that the mode alone must hide the button; with level 1 the
        // first-level rule could hide it and the case would prove nothing.
        PrefsManager::SetCurrentLevel(std::string(mode) == "free" ? 4 : 1);
        GameObject* reset = world.CreateGameObject("Reset");
        world.CreateGameObject("Ui")->AddComponentWith<UIManagerObject>(
            [&](UIManagerObject& u) { u.resetBtn = reset; });
        world.RunFrames(1);
        EXPECT_FALSE(reset->activeSelf());
    }
}

class CheckpointRouteTest : public LevelPlayScene {
protected:
    CheckpointController* Route(int checkpoints) {
        Choose("challange", 2);
        ui = MakeUi();
        MakeManager({LevelContent("Level1", false), LevelContent("Level2", false)});
        GameObject* go = Object("Route");
        std::vector<Ref<Checkpoint>> points;
        for (int i = 0; i < checkpoints; ++i) {
            GameObject* cp = Object("Checkpoint" + std::to_string(i), {0, 0, 40.0f * static_cast<float>(i + 1)}, go);
            // Checkpoints start inactive, 40 units apart along z (40, 80 and so on), so one found
            // active later was switched on by the route.
            cp->SetActive(false);
            points.push_back(cp->AddComponent<Checkpoint>());
        }
        CheckpointController* c =
            go->AddComponentWith<CheckpointController>([&](CheckpointController& r) { r.CheckpointsList = points; });
        Frames(10);
        return c;
    }
    UIManagerObject* ui = nullptr;
};

TEST_F(CheckpointRouteTest, EmptyChainIgnoresTheCouplingsCallAndCompletesNothing) {
    CheckpointController* route = Route(0);
    route->CheckpointActivated();
    EXPECT_EQ(route->CheckpointId, 0);
    EXPECT_FALSE(ui->isAnyPanel);
}

TEST_F(CheckpointRouteTest, PassingTheLastCheckpointCompletesTheLevelOnce) {
    CheckpointController* route = Route(2);
    ASSERT_TRUE(route->CheckpointsList[0]->gameObject().activeSelf());
    route->CurrentCheckpoint->ActiveCheckpoint();
    EXPECT_FALSE(route->CheckpointsList[0]->gameObject().activeSelf());
    EXPECT_TRUE(route->CheckpointsList[1]->gameObject().activeSelf());
    // CurrentCheckpoint is read again because the first call moved it to the next point.
    // CheckpointId counts the points passed, 0 to 1 to 2, and the reference is null once the chain
    // ends.
    route->CurrentCheckpoint->ActiveCheckpoint();
    EXPECT_EQ(route->CheckpointId, 2);
    EXPECT_EQ(route->CurrentCheckpoint.get(), nullptr);
    EXPECT_TRUE(ui->isAnyPanel);
    EXPECT_FALSE(manager->vehicleController->enabled());
    route->CheckpointActivated();  // the chain has ended
    EXPECT_EQ(route->CheckpointId, 2);
}

TEST_F(CheckpointRouteTest, DrivingThroughTheCurrentCheckpointMovesTheRouteOn) {
    CheckpointController* route = Route(2);
    Teleport(route->CheckpointsList[0]->transform().position() + Vector3{0, 0.6f, 0});
    // The truck already stands at the checkpoint when the trigger is added around it, so the entry
    // comes from the new collider and no driving is needed.
    route->CheckpointsList[0]->gameObject().AddComponentWith<BoxCollider>([](BoxCollider& b) {
        b.SetSize({10, 6, 4});
        b.SetIsTrigger(true);
    });
    Frames(3);
    EXPECT_EQ(route->CheckpointId, 1);
    EXPECT_TRUE(triggers()->CheckpointEffect->activeSelf());
}

}  // namespace
