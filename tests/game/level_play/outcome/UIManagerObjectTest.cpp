/*
 * Puts the gameplay screen through whole levels: start, objective, failures, pause, time-up,
 * completion and leaving. Tests call the screen's methods, let simulated time pass and then read
 * the panels, the time scale, the prefs and the analytics records. A call that is accepted takes
 * the way at once, while its panel may follow after a delay, and a panel that stops time has to
 * give it back when it closes. UIManagerObject::totalChance is static; free continues and respawns
 * both draw on it, and a level start refills it to 6. The last fixture follows a checkpoint route
 * to its end, which completes the level.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdOnNoTouch.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

class UIManagerObjectTest : public LevelPlayScene {
protected:
    /// Objective level 2 of the objective list (time runs: the screen has no objective panel).
    void Load() {
        Choose("challange", 2);
        ui = MakeUi();
        MakeManager({LevelContent("Level1", true), LevelContent("Level2", true)});
        Frames(2);
    }
    /// The whole screen, over started analytics, in `mode` at `level` of list `selectMode`.
    void LoadScreens(const std::string& mode = "challange", int level = 2, int selectMode = 0) {
        Choose(mode, level, selectMode);
        // Analytics start before the screen is built, so that the start events it sends are on
        // record.
        services = &StartAnalytics();
        MakeManager({LevelContent("Level1", true), LevelContent("Level2", true)}, {LevelContent("Parking1", false)});
        // Index 1 holds the content of level 2. The text is set before the screen exists, because
        // the objective panel shows it as the level starts.
        manager->AllLevelContent[1]->GetComponent<LevelProperties>()->statment = "Deliver the oil";
        ui = MakeUi(true);
        Frames(2);
    }
    /// The whole screen of objective level 2, its objective panel closed: driving.
    void LoadDriving() {
        LoadScreens();
        // The open panel holds the time scale at 0, so no delay could run out until it is closed.
        ui->DisableObjectivePanel();
        Frames(1);
    }
    /// Closes the overlay the last failure opened with its own button.
    void Continue() {
        // ReviewPanel is the video offer; when it is not showing, the free offer is taken to be
        // the open one.
        if (ui->ReviewPanel->activeSelf()) ui->VideoContinue();
        else ui->FreeContinue();
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& r : services->analytics().RecordsOf("event")) out.push_back(r["name"]);
        return out;
    }
    std::vector<std::string> Progressions() const {
        std::vector<std::string> out;
        // Status and progression are joined without a separator, so the space in results such as
        // "complete Level 2" comes from the record itself.
        for (const auto& r : services->gameAnalytics().RecordsOf("progression"))
            out.push_back(std::string(r["status"]) + std::string(r["progression"]));
        return out;
    }
    static int Count(const std::vector<std::string>& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    float TimeScale() const { return w.time().timeScale(); }

    UIManagerObject* ui = nullptr;
    AnalyticsServices* services = nullptr;
};

TEST_F(UIManagerObjectTest, SixFreeContinuesThenOneVideoReviveThenTheFailScreen) {
    Load();
    ASSERT_EQ(UIManagerObject::totalChance, 6);
    for (int i = 1; i <= 6; ++i) {
        // The truck is moved well away from the start, so the position check after the continue
        // proves a respawn.
        Teleport({30, 0.6f, 30});
        ui->ShowLevelFailAfter(2, "Crashed");
        Simulate(0.9f);
        EXPECT_FALSE(ui->freeRevivePanel->activeSelf()) << "failure " << i;  // the offer waits 1 s
        Simulate(0.2f);
        EXPECT_TRUE(ui->freeRevivePanel->activeSelf()) << "failure " << i;
        Continue();
        EXPECT_FALSE(ui->isAnyPanel);
        EXPECT_NEAR(truck()->transform().position().x, kStart.x, 1e-3f) << "a continue respawns at the start";
    }
    EXPECT_EQ(ui->freeRevivesOffered, 6);
    EXPECT_EQ(UIManagerObject::totalChance, 0);

    // The seventh failure finds no free chance left, and the video offer shows within the call,
    // without the 1 s wait of the free one.
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_TRUE(ui->ReviewPanel->activeSelf());
    EXPECT_FALSE(ui->levelFailed);
    Continue();
    EXPECT_FALSE(ui->ReviewPanel->activeSelf());
    EXPECT_EQ(Data::AdType, 5) << "the video revive asks for the respawn grant";

    // Both kinds of revive are used up, so this failure leads to the fail screen and its reason is
    // kept in failStatment.
    ui->ShowLevelFailAfter(2, "Try not to fall in water");
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_TRUE(ui->levelFailMenu->activeSelf());
    EXPECT_FALSE(ui->ReviewPanel->activeSelf()) << "the video revive is offered once per scene";
    EXPECT_EQ(ui->failStatment, "Try not to fall in water");
    // The fail screen stops time 0.3 s after it opens, and 0.4 s is just past that.
    Simulate(0.4f);
    EXPECT_EQ(TimeScale(), 0.0f);
}

// The budget falls from 6 to 4 with two respawns, to 2 with two free continues and to 0 with two
// more respawns. The next failure has only the video revive left, while freeRevivesOffered counts
// just the two continues.
TEST_F(UIManagerObjectTest, RespawnButtonAndFreeContinuesShareOneBudget) {
    Load();
    manager->GamePlayRespawn();
    manager->GamePlayRespawn();
    EXPECT_EQ(UIManagerObject::totalChance, 4);
    for (int i = 0; i < 2; ++i) {
        ui->ShowLevelFailAfter(2, "Crashed");
        Simulate(1.1f);
        ASSERT_TRUE(ui->freeRevivePanel->activeSelf());
        Continue();
    }
    EXPECT_EQ(UIManagerObject::totalChance, 2);
    manager->GamePlayRespawn();
    manager->GamePlayRespawn();
    EXPECT_EQ(UIManagerObject::totalChance, 0);
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_TRUE(ui->ReviewPanel->activeSelf()) << "no free continue is left after the respawns";
    EXPECT_EQ(ui->freeRevivesOffered, 2);
}

TEST_F(UIManagerObjectTest, CompletionScheduledFirstWinsOverALaterCrashOrTimeOut) {
    LoadDriving();
    // The way is taken as soon as the completion is scheduled, 3 s before its screen shows, so the
    // crash is ignored and costs no chance.
    ui->ShowLevelCompleteAfter(3);
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_EQ(UIManagerObject::totalChance, 6);
    Simulate(1.0f);
    ui->LevelFail();  // the level clock running out on the way to the complete screen
    ui->ShowPauseMenu();
    EXPECT_FALSE(ui->levelFailMenu->activeSelf());
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    // The clock stands at 2.9 s after this step and at 3.1 s after the next, on either side of the
    // 3 s delay.
    Simulate(1.9f);
    EXPECT_FALSE(ui->levelComplete);
    Simulate(0.2f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_TRUE(ui->levelCompleteMenu->activeSelf());
    EXPECT_TRUE(ui->uicamera->activeSelf());
    EXPECT_FALSE(ui->freeRevivePanel->activeSelf());
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_FALSE(driveCanvas->activeSelf());
    EXPECT_EQ(Count(Events(), "CareerMode_Complete_level_2"), 1);
    // The refused failure must not reach the analytics either, or a won level would be reported as
    // lost too.
    EXPECT_EQ(Count(Events(), "CareerMode_Failed_level_2"), 0);
    EXPECT_EQ(Count(Progressions(), "complete Level 2"), 1);
}

TEST_F(UIManagerObjectTest, LevelFailTwiceShowsOneScreenAndSendsOneSetOfEvents) {
    LoadDriving();
    ui->LevelFail();
    // Hiding the screen reopens the way, but the fact that it was shown stays, so the second
    // LevelFail is refused and sends no events.
    ui->HideLevelFail();
    ui->LevelFail();
    EXPECT_FALSE(ui->levelFailMenu->activeSelf()) << "the second call shows nothing";
    EXPECT_EQ(Count(Events(), "CareerMode_Failed_level_2"), 1);
    EXPECT_EQ(Count(Progressions(), "fail Level 2"), 1);
    EXPECT_EQ(TimeScale(), 1.0f) << "the screen closed before its 0.3 s delay: time must not stop afterwards";
    // 0.5 s outlasts the 0.3 s delay, so a stop still pending from the closed screen would show
    // here.
    Simulate(0.5f);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(UIManagerObjectTest, LevelFailStopsTimeAfterItsDelayAndBlocksOtherScreens) {
    LoadDriving();
    ui->LevelFail();
    EXPECT_TRUE(ui->levelFailMenu->activeSelf());
    EXPECT_TRUE(ui->uicamera->activeSelf());
    // 0.24 s and then 0.34 s lie on either side of the 0.3 s delay before time stops.
    Simulate(0.24f);
    EXPECT_EQ(TimeScale(), 1.0f);
    Simulate(0.1f);
    EXPECT_EQ(TimeScale(), 0.0f);
    ui->ShowPauseMenu();
    // Time stands at 0, so a longer delay could not run out anyway; with a delay of 0, only a
    // refusal explains why no complete screen comes.
    ui->ShowLevelCompleteAfter(0);
    Frames(2);
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_FALSE(ui->levelComplete);
}

TEST_F(UIManagerObjectTest, TheFailScreenHoldsOffRevivesAndAfterResetTheLevelCanBeWon) {
    LoadDriving();
    ui->LevelFail();  // the level timer ran out
    // The failed level holds the way, so this crash opens no offer and takes nothing from the
    // budget.
    ui->ShowLevelFailAfter(2, "Crashed");
    Simulate(1.1f);
    EXPECT_EQ(UIManagerObject::totalChance, 6) << "no free continue over a failed level";
    EXPECT_FALSE(ui->freeRevivePanel->activeSelf());

    // The timer's restart binding: the fail screen goes and driving goes on.
    ui->Reset();
    EXPECT_FALSE(ui->levelFailMenu->activeSelf());
    EXPECT_FALSE(ui->isAnyPanel);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Pausing and resuming shows that Reset really reopened the way.
    ui->ShowPauseMenu();
    EXPECT_TRUE(ui->pauseMenu->activeSelf());
    ui->HidePauseMenu();
    ui->LevelFail();  // the clock runs out again: the fail screen was already shown in this scene
    EXPECT_FALSE(ui->levelFailMenu->activeSelf());
    // The refused fail screen must leave the way open, otherwise the completion below could not be
    // scheduled.
    EXPECT_FALSE(ui->isAnyPanel);
    ui->ShowLevelCompleteAfter(1);
    Simulate(1.1f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_TRUE(ui->levelCompleteMenu->activeSelf());
}

TEST_F(UIManagerObjectTest, EachPhaseChangeIsAnnouncedAndTheFlagsFollowIt) {
    LoadDriving();
    std::vector<std::string> phases;
    // The checks inside the handler run at each announcement, so the screen must update its flags
    // before subscribers are called; updating them afterwards would fail here.
    ui->PhaseChanged().Subscribe([&](LevelOutcome::Phase p) {
        phases.push_back(LevelOutcome::Name(p));
        // Subscribers read a screen whose flags already tell the new phase.
        EXPECT_EQ(ui->outcome().phase(), p);
        EXPECT_EQ(ui->isAnyPanel, p != LevelOutcome::Phase::Playing);
        EXPECT_EQ(ui->gamePaused, p == LevelOutcome::Phase::Paused);
        EXPECT_EQ(ui->levelComplete, p == LevelOutcome::Phase::Complete);
    });
    ui->ShowPauseMenu();
    EXPECT_TRUE(ui->isAnyPanel && ui->gamePaused);
    ui->HidePauseMenu();
    ui->ShowLevelFailAfter(2, "Crashed");
    // The phase turns to ReviveOffered with the failure itself, while the panel needs 1 s; the
    // continue is pressed once the panel is there.
    Simulate(1.1f);
    ui->FreeContinue();
    EXPECT_FALSE(ui->isAnyPanel);
    // Scheduling and showing the completion are two phases, CompletionPending at once and Complete
    // 1 s later, so the list holds both.
    ui->ShowLevelCompleteAfter(1);
    ui->ShowPauseMenu();  // refused: nothing announced
    Simulate(1.1f);
    EXPECT_TRUE(ui->isAnyPanel && ui->levelComplete && !ui->levelFailed && !ui->gamePaused);
    EXPECT_EQ(phases, (std::vector<std::string>{"Paused", "Playing", "ReviveOffered", "Playing", "CompletionPending",
                                                "Complete"}));
}

struct StartCase {
    const char* mode;
    int level;
    int selectMode;
    const char* event;
};

class LevelStartTest : public UIManagerObjectTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTest, SendsItsEventsAndSetsTheScreenUp) {
    const StartCase& c = GetParam();
    // The lent vehicle, the low budget and the volume are set before loading, because the level
    // start is what clears, refills and applies them.
    PrefsManager::SetTryAnimal(1);
    PrefsManager::SetSound(0.4f);
    UIManagerObject::totalChance = 2;
    LoadScreens(c.mode, c.level, c.selectMode);
    EXPECT_EQ(Events(), std::vector<std::string>{c.event});
    EXPECT_EQ(Progressions(), std::vector<std::string>{"start Level " + std::to_string(c.level)});
    EXPECT_EQ(PrefsManager::GetTryAnimal(), 0) << "a lent vehicle is lent for one level only";
    EXPECT_EQ(UIManagerObject::totalChance, 6);
    EXPECT_EQ(ui->timerText->text, "200");
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.4f);
    const bool parking = std::string(c.mode) == "ParkingMode";
    // Parking levels hide the speedometer and the map and the other modes show them, so each must
    // be the opposite of parking.
    EXPECT_NE(ui->speedoMeter->activeSelf(), parking);
    EXPECT_NE(ui->MapCanvas->gameObject().activeSelf(), parking);
}

// The free mode's event ends in an underscore with no level number, while its progression still
// reads Level 4.
INSTANTIATE_TEST_SUITE_P(Modes, LevelStartTest,
                         ::testing::Values(StartCase{"challange", 3, 0, "CareerMode_Start_level_3"},
                                           StartCase{"ParkingMode", 1, 1, "ParkingMode_Start_level_1"},
                                           StartCase{"free", 4, 0, "FreeMode_Start_level_"}));

struct ObjectiveCase {
    int selectMode;
    int level;
    bool panel;
    const char* text;
};

class ObjectivePanelTest : public UIManagerObjectTest, public ::testing::WithParamInterface<ObjectiveCase> {};

// selectMode 1 is the parking list: no panel, no text and time running, even though the mode is
// "challange". In list 0, level 1 shows a text of its own, and level 2 shows the statment that
// LoadScreens gave its content.
TEST_P(ObjectivePanelTest, StopsTimeWithTheLevelsObjectiveExceptInParkingLevels) {
    const ObjectiveCase& c = GetParam();
    LoadScreens("challange", c.level, c.selectMode);
    EXPECT_EQ(ui->ObjectivePanel->activeSelf(), c.panel);
    EXPECT_EQ(ui->uicamera->activeSelf(), c.panel);
    EXPECT_EQ(ui->objectiveText->text, c.text);
    EXPECT_EQ(TimeScale(), c.panel ? 0.0f : 1.0f);
    // Without a panel there is nothing to close, so the parking case ends here.
    if (!c.panel) return;
    ui->DisableObjectivePanel();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(ui->ObjectivePanel->activeSelf());
    EXPECT_FALSE(ui->uicamera->activeSelf());
    EXPECT_FALSE(ui->AnimatedCamera->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ObjectivePanelTest,
    ::testing::Values(
        ObjectiveCase{0, 1, true, "Drive Truck to Destination to connect it with oil tanker \n\n Hint: Follow Checkpoints."},
        ObjectiveCase{0, 2, true, "Deliver the oil"}, ObjectiveCase{1, 2, false, ""}));

TEST_F(UIManagerObjectTest, FreeRoamStopsTimeForItsPanelAndShowsTheOverlayOnceItCloses) {
    LoadScreens("free", 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(ui->ObjectivePanel->activeSelf());
    EXPECT_EQ(ui->objectiveText->text, "Collect more and more coins while practice your driving skills.");
    // Time is stopped, so this second brings no game time and the overlay stays off. Once the
    // panel has closed, frames still have to pass before the overlay shows.
    Simulate(1.0f);
    EXPECT_FALSE(ui->uicamera->activeSelf()) << "the overlay waits on game time";
    ui->DisableObjectivePanel();
    EXPECT_FALSE(ui->uicamera->activeSelf());
    Frames(2);
    EXPECT_TRUE(ui->uicamera->activeSelf());
    EXPECT_FALSE(ui->resetBtn->activeSelf());
}

TEST_F(UIManagerObjectTest, SetControllsMarksTheSchemeStoresItAndAppliesIt) {
    LoadScreens("challange", 2, 1);
    MobileInputManager& input = w.Service<MobileInputManager>();
    struct Case {
        int value;
        bool stering, arrow, tild;
    };
    // Values 1 and 3 both mark the arrow, yet each is stored as given. Since 1 comes after 2, the
    // arrow has to be switched on and tild switched off again.
    for (const Case& c : {Case{0, true, false, false}, Case{2, false, false, true}, Case{1, false, true, false},
                          Case{3, false, true, false}}) {
        SCOPED_TRACE(c.value);
        ui->SetControlls(c.value);
        EXPECT_EQ(ui->stering->activeSelf(), c.stering);
        EXPECT_EQ(ui->arrow->activeSelf(), c.arrow);
        EXPECT_EQ(ui->tild->activeSelf(), c.tild);
        EXPECT_EQ(PrefsManager::GetControlls(), c.value);
        EXPECT_EQ(input.storedControls(), c.value) << "the input manager read the new scheme";
    }
}

TEST_F(UIManagerObjectTest, PauseStopsTimeAndSoundAndResumingGivesThemBack) {
    // The prefs are set before loading so that the screen starts from them: volume 0.6 has to come
    // back after the pause, and scheme 2 has to be marked as tild in the menu. List 1 opens no
    // objective panel, so time is running when the pause begins.
    PrefsManager::SetSound(0.6f);
    PrefsManager::SetControlls(2);
    LoadScreens("challange", 2, 1);
    ui->ShowPauseMenu();
    EXPECT_TRUE(ui->pauseMenu->activeSelf());
    EXPECT_TRUE(ui->gamePaused);
    EXPECT_TRUE(ui->isAnyPanel);
    EXPECT_TRUE(ui->uicamera->activeSelf());
    EXPECT_TRUE(ui->tild->activeSelf());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.0f);
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_EQ(UIManagerObject::totalChance, 6) << "no failure while paused";

    ui->HidePauseMenu();
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_FALSE(ui->gamePaused);
    EXPECT_FALSE(ui->isAnyPanel);
    EXPECT_FALSE(ui->uicamera->activeSelf());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.6f);

    // The pending result already holds the way, so the refused pause must not stop time either; at
    // 0 the 3 s delay would not run out.
    ui->ShowLevelCompleteAfter(3);
    ui->ShowPauseMenu();
    EXPECT_FALSE(ui->pauseMenu->activeSelf()) << "no pause over a result on its way";
    EXPECT_EQ(TimeScale(), 1.0f);
}

struct LeaveCase {
    const char* button;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and so
    // convert to it.
    void (*press)(UIManagerObject&);
    const char* scene;
};

class LeaveLevelTest : public UIManagerObjectTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveLevelTest, SetsTimeRunningAndLoadsThroughTheLoadingScreen) {
    SceneManager& scenes = w.Service<SceneManager>();
    // The scenes are registered before a button is pressed, since the switch looks them up by
    // these names.
    scenes.Register("MenuScene", [](World& world) { world.CreateGameObject("Menu"); });
    scenes.Register("GamePlayOffroad", [](World& world) { world.CreateGameObject("Gameplay"); });
    LoadScreens("challange", 2, 1);
    // The pause puts time at 0, so the button has to set it running again by itself.
    ui->ShowPauseMenu();
    GetParam().press(*ui);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(ui->Loading->activeSelf());
    SceneLoader* loader = ui->Loading->GetComponent<SceneLoader>();
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingScene(), GetParam().scene);
    // ui and loader belong to the scene being left, so they are read before this step and not
    // after it.
    Simulate(1.1f);  // the loading screen's shortest time, then the switch
    EXPECT_EQ(w.sceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveLevelTest,
                         ::testing::Values(LeaveCase{"RedirectToHome", [](UIManagerObject& u) { u.RedirectToHome(); },
                                                     "MenuScene"},
                                           LeaveCase{"RedirectHome", [](UIManagerObject& u) { u.RedirectHome(); },
                                                     "MenuScene"},
                                           LeaveCase{"Replay", [](UIManagerObject& u) { u.ReplayButtonEvent(); },
                                                     "GamePlayOffroad"}),
                         [](const auto& row) { return std::string(row.param.button); });

TEST_F(UIManagerObjectTest, DialogBubblesShowForTheirTime) {
    LoadScreens("challange", 2, 1);
    // The bubble's text is found on the first child of DialogShow; ShowDialogAnim is checked
    // through dialogText instead.
    Text* bubbleText = ui->DialogShow->transform().GetChild(0)->gameObject().GetComponent<Text>();

    ui->ShowCheckpointDialog();
    EXPECT_TRUE(ui->DialogShow->activeSelf());
    // The test does not fix which line is shown, so the text only has to be one of the list.
    const std::vector<std::string>& lines = ui->AllCheckpointDialog;
    EXPECT_NE(std::find(lines.begin(), lines.end(), bubbleText->text), lines.end()) << bubbleText->text;
    // A checkpoint bubble lasts 1.5 s: still up at 1.4 s and gone at 1.6 s.
    Simulate(1.4f);
    EXPECT_TRUE(ui->DialogShow->activeSelf());
    Simulate(0.2f);
    EXPECT_FALSE(ui->DialogShow->activeSelf());

    ui->ShowCustomDialog("Passenger picked up", 3);
    EXPECT_EQ(bubbleText->text, "Passenger picked up");
    Simulate(1.0f);
    ui->ShowCheckpointDialog();  // a newer bubble keeps its own full time
    // Counted from the start of the 3 s bubble, this step ends at 2.4 s and the next at 2.6 s. The
    // newer bubble began at 1.0 s and ends at 2.5 s, on its own 1.5 s, so the older one's 3 s no
    // longer matters.
    Simulate(1.4f);
    EXPECT_TRUE(ui->DialogShow->activeSelf());
    Simulate(0.2f);
    EXPECT_FALSE(ui->DialogShow->activeSelf());

    ui->ShowDialogAnim("Landslide ahead", true, 2);
    EXPECT_EQ(ui->dialogText->text, "Landslide ahead");
    EXPECT_TRUE(ui->landslidingImage->activeSelf());
    // The hide of the earlier 3 s bubble would have fallen due 0.4 s into this one. That the
    // bubble still shows at 1.9 s proves the old hide no longer acts on it.
    Simulate(1.9f);
    EXPECT_TRUE(ui->DialogShow->activeSelf());
    Simulate(0.2f);
    EXPECT_FALSE(ui->DialogShow->activeSelf());
    EXPECT_FALSE(ui->landslidingImage->activeSelf());
    ui->ShowDialogAnim("Careful", false, 2);
    EXPECT_FALSE(ui->landslidingImage->activeSelf());
}

TEST_F(UIManagerObjectTest, CameraShutterFlashesFromATenthOfASecondForTwoTenths) {
    LoadScreens("challange", 2, 1);
    ui->PlayCameraShutter();
    // The checks fall at 0.08, 0.12, 0.28 and 0.32 s, just outside and just inside a flash that
    // lasts from 0.1 s to 0.3 s.
    Simulate(0.08f);
    EXPECT_FALSE(ui->cameraShutter->activeSelf());
    Simulate(0.04f);
    EXPECT_TRUE(ui->cameraShutter->activeSelf());
    Simulate(0.16f);
    EXPECT_TRUE(ui->cameraShutter->activeSelf());
    Simulate(0.04f);
    EXPECT_FALSE(ui->cameraShutter->activeSelf());
}

TEST_F(UIManagerObjectTest, TimeUpDialogAfterItsDelayAndTheExtensionDrivesOn) {
    LoadScreens("free", 1);
    // The free-roam panel stops time, so it has to be closed before the time-up delay can run.
    ui->DisableObjectivePanel();
    ui->ShowTimeUpAfter(2, "TimeUp");
    ui->ShowLevelFailAfter(2, "Crashed");
    EXPECT_EQ(UIManagerObject::totalChance, 6) << "the time-up came first";
    // The dialog is due at 2 s: absent at 1.9 s, there at 2.1 s. Time stops a little later and is
    // found at 0 by 2.4 s.
    Simulate(1.9f);
    EXPECT_FALSE(ui->timeUpDialog->activeSelf());
    Simulate(0.2f);
    EXPECT_TRUE(ui->timeUpDialog->activeSelf());
    EXPECT_TRUE(ui->uicamera->activeSelf());
    Simulate(0.3f);
    EXPECT_EQ(TimeScale(), 0.0f);
    ui->HideTimeUp();
    EXPECT_FALSE(ui->timeUpDialog->activeSelf());
    EXPECT_FALSE(ui->isAnyPanel);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Count(Events(), "FreeMode_Failed_level_"), 0) << "a time-up is not a failed level";
}

TEST_F(UIManagerObjectTest, CutSceneScreenHoldsIdleAdvertsBackAndRestartsTheirClock) {
    LoadScreens("challange", 2, 1);
    AdOnNoTouch* idle = Object("AdOnNoTouch")->AddComponent<AdOnNoTouch>();
    // Starts away from 0, so that the reset at the end of the cut-scene can be seen.
    idle->idleTime = 4;
    // The flag is static, so a value left by an earlier test is cleared first.
    AdOnNoTouch::CutSceneActive = false;
    ui->StartCutSceneScreen();
    EXPECT_TRUE(AdOnNoTouch::CutSceneActive);
    EXPECT_TRUE(ui->CutSceneObject->activeSelf());
    EXPECT_FALSE(ui->AllControlsbuttons->activeSelf());
    EXPECT_FALSE(ui->MapCanvas->enabled());
    MobileInputManager& input = w.Service<MobileInputManager>();
    // EndCutSceneScreen has to release this input, or the throttle of 1 would stay held once the
    // player drives again.
    VehicleInput held;
    held.throttle = 1;
    input.SetInput(held);
    ui->EndCutSceneScreen();
    EXPECT_FALSE(AdOnNoTouch::CutSceneActive);
    EXPECT_EQ(idle->idleTime, 0.0f);
    EXPECT_FALSE(ui->CutSceneObject->activeSelf());
    EXPECT_TRUE(ui->AllControlsbuttons->activeSelf());
    EXPECT_TRUE(ui->MapCanvas->enabled());
    EXPECT_FALSE(input.scripted()) << "input held when the cut-scene began is let go";
}

TEST_F(UIManagerObjectTest, ResetCarRespawnsOncePerLevel) {
    Load();
    ASSERT_TRUE(ui->resetBtn->activeSelf());
    Teleport({25, 0.6f, 60});
    ui->ResetCar();
    EXPECT_NEAR(truck()->transform().position().z, kStart.z, 1e-3f);
    // The button disappears with its first use, which is what limits it to one respawn per level.
    EXPECT_FALSE(ui->resetBtn->activeSelf());
}

TEST(UIManagerObjectResetButton, HiddenOnTheFirstLevelAndInFreeRoam) {
    for (const char* mode : {"challange", "free"}) {
        SCOPED_TRACE(mode);
        ScopedPrefStore fresh;
        World world;
        PrefsManager::SetGameMode(mode);
        // Free roam runs as level 4, so it is the mode and not the first-level rule that hides the
        // button.
        PrefsManager::SetCurrentLevel(std::string(mode) == "free" ? 4 : 1);
        GameObject* reset = world.CreateGameObject("Reset");
        // Only resetBtn is wired, so the screen also has to get through its start with its other
        // references unset.
        world.CreateGameObject("Ui")->AddComponentWith<UIManagerObject>(
            [&](UIManagerObject& u) { u.resetBtn = reset; });
        world.RunFrames(1);
        EXPECT_FALSE(reset->activeSelf());
    }
}

TEST(UIManagerObjectScreenRefs, HandedOverWholeAndSwitchedUnderTheGameNames) {
    ScopedPrefStore fresh;
    World world;
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(2);
    // Each object starts inactive, so one found active later was switched on by the screen.
    const auto hidden = [&](const char* name) {
        GameObject* go = world.CreateGameObject(name);
        go->SetActive(false);
        return go;
    };
    GameplayScreenRefs screens;
    screens.pauseMenu = hidden("pauseMenu");
    screens.stering = hidden("stering");
    screens.arrow = hidden("arrow");
    screens.tild = hidden("tild");
    UIManagerObject* ui = world.CreateGameObject("Ui")->AddComponentWith<UIManagerObject>(
        [&](UIManagerObject& u) { u.Configure(screens); });
    world.RunFrames(1);
    EXPECT_EQ(ui->pauseMenu.get(), screens.pauseMenu.get());
    EXPECT_EQ(ui->tild.get(), screens.tild.get());

    // A reference set under its game name after the hand-over is the one the screens switch.
    GameObject* otherPause = hidden("OtherPause");
    // The game name and the entry in refs must be one and the same reference. With two copies,
    // this assignment would reach only one of them, and ShowPauseMenu could switch the object that
    // was replaced.
    ui->pauseMenu = otherPause;
    EXPECT_EQ(ui->refs.pauseMenu.get(), otherPause);
    ui->ShowPauseMenu();
    EXPECT_TRUE(otherPause->activeSelf());
    EXPECT_FALSE(screens.pauseMenu->activeSelf());
    ui->SetControlls(2);
    EXPECT_TRUE(screens.tild->activeSelf());
    EXPECT_FALSE(screens.stering->activeSelf());
    ui->HidePauseMenu();
    EXPECT_FALSE(otherPause->activeSelf());
}

class CheckpointRouteTest : public LevelPlayScene {
protected:
    // Builds a route with the given number of checkpoints, 40 apart along z: the first at 40, the
    // second at 80. They start inactive because switching on the current one is the controller's
    // job, and the ten frames give it time to do so.
    CheckpointController* Route(int checkpoints) {
        Choose("challange", 2);
        ui = MakeUi();
        MakeManager({LevelContent("Level1", false), LevelContent("Level2", false)});
        GameObject* go = Object("Route");
        std::vector<Ref<Checkpoint>> points;
        for (int i = 0; i < checkpoints; ++i) {
            GameObject* cp = Object("Checkpoint" + std::to_string(i), {0, 0, 40.0f * static_cast<float>(i + 1)}, go);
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
    // In an empty chain the id 0 already equals the length of the list, which must not be taken
    // for having passed the last checkpoint: the id stays 0 and no completion is scheduled.
    route->CheckpointActivated();
    EXPECT_EQ(route->CheckpointId, 0);
    EXPECT_FALSE(ui->isAnyPanel);
}

TEST_F(CheckpointRouteTest, PassingTheLastCheckpointCompletesTheLevelOnce) {
    CheckpointController* route = Route(2);
    ASSERT_TRUE(route->CheckpointsList[0]->gameObject().activeSelf());
    // Passing checkpoint 0 hides it and shows checkpoint 1. Passing that one brings the id to 2,
    // the length of the list, and ends the chain: no current checkpoint is left, the completion
    // takes the way and the vehicle controller is switched off.
    route->CurrentCheckpoint->ActiveCheckpoint();
    EXPECT_FALSE(route->CheckpointsList[0]->gameObject().activeSelf());
    EXPECT_TRUE(route->CheckpointsList[1]->gameObject().activeSelf());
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
    // The truck is put inside the checkpoint before the trigger is added, so the two overlap from
    // the start; the three frames let the physics report it and the route move on.
    Teleport(route->CheckpointsList[0]->transform().position() + Vector3{0, 0.6f, 0});
    route->CheckpointsList[0]->gameObject().AddComponentWith<BoxCollider>([](BoxCollider& b) {
        b.SetSize({10, 6, 4});
        b.SetIsTrigger(true);
    });
    Frames(3);
    EXPECT_EQ(route->CheckpointId, 1);
    EXPECT_TRUE(triggers()->CheckpointEffect->activeSelf());
}

}  // namespace
