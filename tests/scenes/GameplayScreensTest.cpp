// The gameplay scene's screens as the builder makes them: every panel and
// button is there by name and bound, the screen controller is fully wired,
// and pressing the buttons drives the controller; stations, passenger zones
// and the route point at the shared widgets.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/VectorIcon.h"
#include "game/cameras/CameraChanger.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/TimeController.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/hud/UIGameController.h"
#include "game/level_play/objectives/Continue.h"
#include "game/level_play/objectives/ContinueEnd.h"
#include "game/level_play/objectives/OilParkRefainery.h"
#include "game/level_play/objectives/OilRefainery.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/level_play/route/DrawMapPath.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneCatalog.h"
#include "sdk/vehicle/HelicopterController.h"

namespace {

/// The first object called `name` at or below `root`, inactive ones too.
GameObject* FindIn(GameObject* root, std::string_view name) {
    // A null root gives null, so searches can be nested: when the outer panel is missing the inner
    // search also returns null and the test reports a failure instead of crashing.
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (int i = 0; i < root->transform().childCount(); ++i)
        if (GameObject* found = FindIn(&root->transform().GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

class GameplayScreensTest : public ::testing::Test {
protected:
    // Saves the player's choices first and builds the scene afterwards, because the level manager
    // made by the build plays what is saved. It runs no frames itself, so a test sees the screens
    // as they are before the first frame.
    void Build(const std::string& mode, int level) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetLevelMode(mode == kModeParking ? 1 : 0);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetSelectedPlayerValue(0);
        w.simulatedClock()->SetFrameStep(0.02);
        RegisterScenes(w.Service<SceneManager>());  // the leave buttons load by name
        scene = BuildGamePlayOffroad(w);
        ui = scene.screens.ui;
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(scene.levelManger, nullptr);
    }
    // The screens and the driving controls are two separate canvases. A button must be looked up
    // under the right one, or FindIn and Press will not find it.
    GameObject* screens() const { return scene.screens.canvas; }
    GameObject* drive() const { return scene.drive.canvas; }
    /// Presses `button` under `panel`, which must exist and take the press.
    void Press(GameObject* panel, std::string_view button) {
        // A missing button ends only this helper, and the test goes on after the call. Finding the
        // button and having it accept the press are checked apart, so the failure tells which of
        // the two went wrong.
        ASSERT_NE(UiQuery::FindButton(panel, button), nullptr) << button;
        EXPECT_TRUE(UiQuery::Press(panel, button)) << button << " did not take the press";
    }
    /// Lets the objective panel come up, then closes it.
    void StartDriving() {
        // The objective panel needs a few frames to appear and holds the time scale at 0 while it
        // is up. Tests that wait for simulated time must therefore close it first, which is what
        // the press does.
        w.RunFrames(3);
        ASSERT_TRUE(ui->ObjectivePanel->activeSelf());
        Press(ui->ObjectivePanel, "OkButton");
    }
    // Looks up challenge levels only and uses the result without a null check, so it may be called
    // only after Build and with a valid challenge level number.
    const LevelContent& Content(int level) const {
        return *scene.Content(kModeChallange, level)->GetComponent<LevelContent>();
    }

    // The order matters: the store outlives the world, and the raw pointers in `scene` and `ui`
    // point at objects of the world, so they are good only while `w` exists.
    ScopedPrefStore prefs;
    World w;
    GameplayScene scene;
    UIManagerObject* ui = nullptr;
};

TEST_F(GameplayScreensTest, EveryPanelAndButtonIsThereByNameAndBound) {
    Build(kModeChallange, 2);
    const Canvas* overlay = screens()->GetComponent<Canvas>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->sortingOrder, 10);
    ASSERT_NE(drive()->GetComponent<Canvas>(), nullptr);

    struct Named {
        const char* panel;
        std::vector<const char*> buttons;
    };
    const std::vector<Named> panels = {
        {"ObjectivePanel", {"OkButton"}},
        {"pauseMenu", {"ResumeButton", "RestartButton", "HomeButton", "SteeringButton", "ArrowsButton", "TiltButton"}},
        {"levelCompleteMenu", {"NextButton", "RestartButton", "HomeButton", "DoubleRewardButton"}},
        {"levelFailMenu", {"RestartButton", "HomeButton"}},
        {"timeUpDialog", {"MoreTimeButton", "RestartButton", "HomeButton"}},
        {"freeRevivePanel", {"ContinueButton", "RestartButton", "HomeButton"}},
        {"ReviewPanel", {"WatchVideoButton"}},
        {"Loading", {}},
        {"DialogShow", {}},
        {"landslidingImage", {}},
        {"cameraShutter", {}},
        {"CutSceneObject", {}},
        {"LevelCompleteConfiti", {}},
        {"ContinuePannel", {}},
        {"uicamera", {}},
    };
    for (const Named& p : panels) {
        SCOPED_TRACE(p.panel);
        // The search has to include inactive objects, as every panel in the table is expected to
        // be hidden at this point.
        GameObject* panel = FindIn(screens(), p.panel);
        ASSERT_NE(panel, nullptr);
        // The objective panel is up by now only if a frame ran; none has.
        EXPECT_FALSE(panel->activeSelf()) << "screens start hidden";
        for (const char* b : p.buttons) {
            const Button* button = UiQuery::FindButton(panel, b);
            ASSERT_NE(button, nullptr) << b;
            // Counts listeners instead of pressing, because a press could leave the scene or
            // change the state that the remaining rows are checked in.
            EXPECT_GT(const_cast<Button*>(button)->onClick.listenerCount(), 0) << b << " does nothing";
        }
    }
    for (const char* b : {"PauseButton", "CameraButton", "resetBtn", "hornButton", "RespawnButton"}) {
        Button* button = UiQuery::FindButton(drive(), b);
        ASSERT_NE(button, nullptr) << b;
        EXPECT_GT(button->onClick.listenerCount(), 0) << b;
    }
    // Compares identity, not just presence: the text the controller writes must be the one inside
    // this dialog, and a second text of the same name elsewhere would fail.
    EXPECT_EQ(FindIn(FindIn(screens(), "DialogShow"), "DialogText"), &ui->dialogText->gameObject());
    EXPECT_NE(FindIn(screens(), "LoadingBar"), nullptr);
    GameObject* ring = FindIn(drive(), "FillingRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf());
    const Image* fill = ring->transform().GetChild(0)->gameObject().GetComponent<Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(ring->transform().GetChild(0)->gameObject().name, "Fill");
    EXPECT_EQ(fill->type, ImageType::Filled);

    // Every field of the controller points into the scene.
    const std::vector<std::pair<const char*, const Object*>> fields = {
        {"pauseMenu", ui->pauseMenu.get()},           {"levelCompleteMenu", ui->levelCompleteMenu.get()},
        {"timeUpDialog", ui->timeUpDialog.get()},     {"levelFailMenu", ui->levelFailMenu.get()},
        {"ObjectivePanel", ui->ObjectivePanel.get()}, {"objectiveText", ui->objectiveText.get()},
        {"freeRevivePanel", ui->freeRevivePanel.get()}, {"ReviewPanel", ui->ReviewPanel.get()},
        {"ContinuePannel", ui->ContinuePannel.get()}, {"Loading", ui->Loading.get()},
        {"DialogShow", ui->DialogShow.get()},         {"dialogText", ui->dialogText.get()},
        {"landslidingImage", ui->landslidingImage.get()}, {"resetBtn", ui->resetBtn.get()},
        {"levelFailText", ui->levelFailText.get()},   {"LevelCompleteConfiti", ui->LevelCompleteConfiti.get()},
        {"uicamera", ui->uicamera.get()},             {"cameraShutter", ui->cameraShutter.get()},
        {"AnimatedCamera", ui->AnimatedCamera.get()}, {"AllControlsbuttons", ui->AllControlsbuttons.get()},
        {"CutSceneObject", ui->CutSceneObject.get()}, {"speedoMeter", ui->speedoMeter.get()},
        {"MapCanvas", ui->MapCanvas.get()},           {"timerText", ui->timerText.get()},
        {"arrow", ui->arrow.get()},                   {"stering", ui->stering.get()},
        {"tild", ui->tild.get()},
    };
    // Each field carries its name and is checked without stopping, so a single run lists all the
    // unwired ones.
    for (const auto& [name, target] : fields) EXPECT_NE(target, nullptr) << name;
    // Needs the `true`, since the loading panel is still hidden here and its loader would
    // otherwise be passed over.
    EXPECT_EQ(ui->Loading->GetComponentInChildren<SceneLoader>(true) != nullptr, true);
    // The level timer writes the text the controller shows its start value in.
    ASSERT_NE(scene.drive.timer, nullptr);
    EXPECT_EQ(scene.drive.timer->timecounterText.get(), ui->timerText.get());

    const LevelManger& m = *scene.levelManger;
    // From here on, pointers are compared with the builder's own. A manager wired to a second
    // widget of the same kind would pass a null check but show its changes on something the player
    // never sees.
    EXPECT_EQ(m.lineRenderer.get(), scene.drive.lineRenderer);
    EXPECT_EQ(m.lineRenderer->gameObject().name, "RouteLine");
    EXPECT_EQ(m.counterUp.get(), scene.drive.counterUp);
    EXPECT_NE(m.attachFiller.get(), nullptr);
    EXPECT_NE(m.textRespawn.get(), nullptr);
    EXPECT_NE(m.map.get(), nullptr);
    // One set of scene references, handed whole: the manager's are the builder's.
    const GameplayRefs& r = scene.refs;
    EXPECT_EQ(m.drive_canvas.get(), scene.drive.canvas);
    // Fatal, unlike its neighbours, because the next line reads the camera's name through this
    // pointer.
    ASSERT_NE(r.drive_camera.get(), nullptr);
    EXPECT_EQ(r.drive_camera->name, "drive_camera");
    EXPECT_EQ(m.drive_camera.get(), r.drive_camera.get());
    EXPECT_EQ(m.cameraSettarget.get(), r.drive_camera.get());
    EXPECT_EQ(m.attachFiller.get(), scene.drive.attachFiller);
    EXPECT_EQ(m.flybutton.get(), scene.drive.flybutton);
    EXPECT_EQ(m.flyendButton.get(), scene.drive.flyendButton);
    EXPECT_EQ(m.FreeModeTimer.get(), scene.drive.FreeModeTimer);
    EXPECT_EQ(m.hornButton.get(), scene.drive.hornButton);
    EXPECT_EQ(m.textRespawn.get(), scene.drive.textRespawn);
    EXPECT_EQ(m.map.get(), scene.drive.map);
    EXPECT_EQ(r.fillingRing.get(), scene.drive.FillingRing);
    EXPECT_EQ(r.passengerRing.get(), scene.drive.passengerRing);
    EXPECT_EQ(r.fadeImage.get(), scene.drive.FadeImage);
}

TEST_F(GameplayScreensTest, OkClosesTheObjectiveAndPauseStopsAndResumesTime) {
    Build(kModeChallange, 2);
    w.RunFrames(3);
    EXPECT_TRUE(ui->ObjectivePanel->activeSelf());
    // The time scale is 0 while the panel is up, yet frames still run. This is why the tests count
    // frames here and use seconds only after the panel is closed.
    EXPECT_EQ(w.time().timeScale(), 0);
    EXPECT_FALSE(ui->objectiveText->text.empty());

    Press(ui->ObjectivePanel, "OkButton");
    EXPECT_FALSE(ui->ObjectivePanel->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1);

    Press(drive(), "PauseButton");
    EXPECT_TRUE(ui->pauseMenu->activeSelf());
    EXPECT_TRUE(ui->gamePaused);
    EXPECT_EQ(w.time().timeScale(), 0);
    // Each scheme button marks its own scheme only.
    struct Scheme {
        const char* button;
        int value;
        // Refers to the controller's own field rather than copying it. The controller lives in the
        // world, so the reference stays good for the whole loop.
        const Ref<GameObject>& mark;
    };
    for (const Scheme s : {Scheme{"SteeringButton", 0, ui->stering}, Scheme{"ArrowsButton", 1, ui->arrow},
                           Scheme{"TiltButton", 2, ui->tild}}) {
        SCOPED_TRACE(s.button);
        // Pressed one after another without leaving the pause menu, so each press also has to
        // clear the mark set by the one before. The buttons must work while the time scale is 0.
        Press(ui->pauseMenu, s.button);
        EXPECT_EQ(PrefsManager::GetControlls(), s.value);
        for (GameObject* mark : {ui->stering.get(), ui->arrow.get(), ui->tild.get()})
            EXPECT_EQ(mark->activeSelf(), mark == s.mark.get()) << mark->name;
    }
    Press(ui->pauseMenu, "ResumeButton");
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_FALSE(ui->gamePaused);
    EXPECT_EQ(w.time().timeScale(), 1);
}

// The complete screen counts into the right texts and its buttons leave through the loading screen.
TEST_F(GameplayScreensTest, EveryIconTheScreensAskForIsOneWeDraw) {
    Build(kModeChallange, 4);
    int icons = 0;
    // Takes in inactive objects too, because most screens are hidden at this point and their icons
    // would go unchecked.
    for (const Image* img : w.FindObjectsOfType<Image>(true)) {
        if (!img->sprite || !img->sprite->texture.empty()) continue;  // plain panels and pictures of cameras
        ++icons;
        EXPECT_NE(FindVectorIcon(img->sprite->name), nullptr)
            << img->gameObject().name << " asks for \"" << img->sprite->name << "\"";
    }
    // Guards against an empty pass: if no image asked for an icon, the loop above would have
    // checked nothing.
    EXPECT_GT(icons, 0);
    // The driving buttons wear theirs and keep their captions.
    for (const char* b : {"PauseButton", "CameraButton", "resetBtn", "hornButton", "RespawnButton"}) {
        GameObject* button = FindIn(drive(), b);
        ASSERT_NE(button, nullptr) << b;
        EXPECT_NE(FindIn(button, "Icon"), nullptr) << b;
        ASSERT_NE(FindIn(button, "Label"), nullptr) << b;
        EXPECT_FALSE(FindIn(button, "Label")->GetComponent<Text>()->text.empty()) << b;
    }
}

TEST_F(GameplayScreensTest, TheViewButtonChangesTheCameraAsTheCameraKeyDoes) {
    Build(kModeChallange, 2);
    StartDriving();
    w.RunFrames(5);
    CameraChanger* changer = CameraChanger::instance.get();
    ASSERT_NE(changer, nullptr);
    // The starting view is remembered rather than assumed, so the test holds whichever camera the
    // level begins with.
    const int before = changer->currentCamera;
    Press(drive(), "CameraButton");
    w.RunFrames(2);
    // The view wraps after the last camera: with 3 cameras and a start at 2, the first press gives
    // 0 and the second gives 1. Two frames run after each press, so a press that still counted in
    // the next frame would move on too far.
    EXPECT_EQ(changer->currentCamera, (before + 1) % static_cast<int>(changer->vehicleCameras.size()));
    Press(drive(), "CameraButton");
    w.RunFrames(2);
    EXPECT_EQ(changer->currentCamera, (before + 2) % static_cast<int>(changer->vehicleCameras.size()))
        << "one change a press, not one a frame";
}

TEST_F(GameplayScreensTest, LevelCompleteCountsUpAndHomeLeavesThroughTheLoadingScreen) {
    Build(kModeChallange, 2);
    StartDriving();
    // The delay is 0.1 s and the run after it 0.5 s, so the menu is up but its count has not yet
    // begun when the buttons are checked.
    ui->ShowLevelCompleteAfter(0.1f);
    w.RunFor(0.5);
    GameObject* complete = ui->levelCompleteMenu;
    ASSERT_TRUE(complete->activeSelf());
    GameObject* buttons = FindIn(complete, "AllButton");
    EXPECT_FALSE(buttons->activeSelf()) << "buttons wait for the count";
    // 3 s to the count, then 63 ticks of 0.05 s.
    w.RunFor(7.0);
    // The count needs 3 + 63 * 0.05 = 6.15 s. Even if every tick were rounded up to three frames
    // of 0.02 s, it would take 6.78 s, which still fits in the 7 s run.
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(FindIn(complete, "Stars")->activeSelf());
    const int reward = Content(2).def.properties.Reward;
    EXPECT_EQ(FindIn(complete, "CoinsText")->GetComponent<Text>()->text, "0");
    EXPECT_EQ(FindIn(complete, "RewardText")->GetComponent<Text>()->text, std::to_string(reward));
    // The balance is compared with the saved value as it stands now, not with a sum worked out
    // here, so the text must agree with the store after the count.
    EXPECT_EQ(FindIn(complete, "BalanceText")->GetComponent<Text>()->text,
              std::to_string(PrefsManager::GetCoinsValue()));
    EXPECT_FALSE(FindIn(complete, "timetocompleteLevel")->GetComponent<Text>()->text.empty());

    Press(complete, "HomeButton");
    EXPECT_TRUE(ui->Loading->activeSelf());
    // Searched without the inactive flag, unlike in the wiring test: by now the loading screen is
    // up, so its loader must be found as an active object.
    const SceneLoader* loader = ui->Loading->GetComponentInChildren<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    // Checked straight after the press, before another frame runs, so the load is still pending
    // and the name of its target can be read.
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingScene(), "MenuScene");
}

// In free roam the level timer hides its own box, never the driving controls.
TEST_F(GameplayScreensTest, FreeRoamRunsTheFreeTimerAndKeepsTheControls) {
    Build(kModeFree, 1);
    w.RunFrames(3);
    Press(ui->ObjectivePanel, "OkButton");
    w.RunFor(1.0);
    EXPECT_TRUE(drive()->activeSelf());
    EXPECT_TRUE(scene.drive.AllControlsbuttons->activeInHierarchy());
    // Asks for the state in the hierarchy, because hiding the box around the text leaves the
    // text's own flag untouched.
    EXPECT_FALSE(ui->timerText->gameObject().activeInHierarchy());
    ASSERT_TRUE(scene.drive.FreeModeTimer->activeInHierarchy());
    const TimeController* t = scene.drive.freeTimer;
    EXPECT_EQ(t->timeForFreeCoin, scene.freemode->GetComponent<LevelContent>()->def.timeForFreeCoin);
    EXPECT_GT(t->timeForFreeCoin, 0);
    // Together with the next line this brackets the clock: if it started at 120, one second of
    // play must leave it between 118 and 120. It has to have started running, but not much faster
    // than real seconds.
    EXPECT_LT(t->timeToCompleteLevel, float(t->timeForFreeCoin));
    EXPECT_GT(t->timeToCompleteLevel, float(t->timeForFreeCoin) - 2);
}

// The time-up dialog's extension is good once; the extended clock can run out again.
TEST_F(GameplayScreensTest, MoreTimeExtendsFreeRoamOnceAndTheClockRunsOutAgain) {
    Build(kModeFree, 1);
    w.RunFrames(3);
    Press(ui->ObjectivePanel, "OkButton");
    TimeController* clock = scene.drive.freeTimer;
    // Cuts the clock short by hand so the test need not play through the whole free-roam time.
    clock->timeToCompleteLevel = 0.5f;
    // 0.5 s to run out and 2 s until the dialog make 2.5 s, which leaves half a second to spare.
    w.RunFor(3.0);  // out of time, and the dialog 2 s later
    GameObject* dialog = ui->timeUpDialog;
    ASSERT_TRUE(dialog->activeSelf());
    // The stopped time is looked for half a second after the dialog is seen, so the dialog may
    // finish coming up before time halts.
    w.RunFor(0.5);
    EXPECT_EQ(w.time().timeScale(), 0);

    Press(dialog, "MoreTimeButton");
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1);
    // The clock had run out, so a value above 100 can only come from the extension.
    EXPECT_GT(clock->timeToCompleteLevel, 100);
    EXPECT_FALSE(FindIn(dialog, "MoreTimeButton")->activeSelf()) << "the extension is offered once";

    // This second time-out works only if the first one left nothing latched: the press must have
    // started time again, and the clock must be able to raise the dialog more than once.
    clock->timeToCompleteLevel = 0.5f;
    w.RunFor(3.0);
    EXPECT_TRUE(dialog->activeSelf()) << "the extended clock never ran out";
    EXPECT_NE(UiQuery::FindButton(dialog, "RestartButton"), nullptr);
}

TEST_F(GameplayScreensTest, StationsPassengerZonesAndRoutePointAtTheSharedWidgets) {
    Build(kModeChallange, 2);
    GameObject* ring = scene.drive.FillingRing;
    // Count the stations of each kind so that the checks after the loop can prove both branches
    // were taken.
    int park = 0, fuelPark = 0;
    // Goes through every challenge level although only level 2 is being played, because the
    // builder makes the content of all of them.
    for (int level = 1; level <= kChallangeLevels; ++level) {
        const LevelContent& c = Content(level);
        SCOPED_TRACE(c.def.file);
        // Fatal, because the loop below uses one index for both lists and would read past the end
        // of the shorter one.
        ASSERT_EQ(c.stations.size(), c.def.stations.size());
        for (size_t i = 0; i < c.stations.size(); ++i) {
            const LevelStationDef& def = c.def.stations[i];
            GameObject* station = c.stations[i];
            char name[16];
            // Numbers start at 1 and are padded to two digits: index 0 gives "Station 01", which
            // takes 11 of the 16 characters with its terminator.
            std::snprintf(name, sizeof name, "Station %02d", int(i) + 1);
            EXPECT_EQ(station->name, name);
            // The zone is its own object under the component's: filling destroys the zone, and
            // the full ring switches off the component's object, not the building or camera.
            GameObject* sequence = &station->transform().GetChild(0)->gameObject();
            // Three levels deep: the station holds the sequence object as its first child, and
            // that holds the zone as its own first child. The lookup goes by position, so the
            // order of children matters.
            GameObject* zone = &sequence->transform().GetChild(0)->gameObject();
            EXPECT_EQ(zone->tag, def.kind);
            // The outer object must not carry the kind's tag, so that the zone, and not the whole
            // station, answers to it.
            EXPECT_NE(station->tag, def.kind);
            if (def.kind == kStationPark) {
                ++park;
                const OilRefainery* r = sequence->GetComponent<OilRefainery>();
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->fillingImage.get(), ring);
                EXPECT_NE(r->position.get(), nullptr);
                ASSERT_NE(r->camera.get(), nullptr);
                // The station's camera and its animated object start switched off; they belong to
                // the filling sequence and must not show before it runs.
                EXPECT_FALSE(r->camera->activeSelf());
                ASSERT_NE(r->animatedObject.get(), nullptr);
                EXPECT_FALSE(r->animatedObject->activeSelf());
                EXPECT_NE(r->effect.get(), nullptr);
                EXPECT_NE(r->arrow.get(), nullptr);
                EXPECT_EQ(r->isCompleteLevel, def.isCompleteLevel);
                EXPECT_EQ(r->isOilRefinery, def.isOilRefinery);
                EXPECT_EQ(r->isStartFilling, def.isStartFilling);
                EXPECT_EQ(r->driveCamera.get(), scene.levelManger->drive_camera.get());
            } else {
                // Every kind other than kStationPark comes here. A third kind would be caught by
                // the component check below rather than skipped.
                ++fuelPark;
                const OilParkRefainery* r = sequence->GetComponent<OilParkRefainery>();
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->fillingImage.get(), ring);
                EXPECT_NE(r->position.get(), nullptr);
                EXPECT_NE(r->camera.get(), nullptr);
                EXPECT_NE(r->oldmesh.get(), nullptr);
                EXPECT_NE(r->newmesh.get(), nullptr);
                EXPECT_NE(r->Image_.get(), nullptr);
                EXPECT_EQ(r->isCompleteLevel, def.isCompleteLevel);
                EXPECT_EQ(r->isChangeMesh, def.isChangeMesh);
                EXPECT_EQ(r->isAnimateObject, def.isAnimateObject);
                EXPECT_EQ(r->isPatrollevel, def.isPatrollevel);
                EXPECT_EQ(r->driveCamera.get(), scene.levelManger->drive_camera.get());
            }
        }
        // Without a destination the chain leads to the completing station's zone or the pick-up.
        const CheckpointController* chain = c.checkpoints.empty()
                                                ? nullptr
                                                : c.checkpoints[0]->GetComponentInParent<CheckpointController>(true);
        // Levels with a destination are left out, as are those without checkpoints, for which
        // `chain` is null.
        if (chain && !c.finish) {
            GameObject* final = chain->FinalPoint.get();
            ASSERT_NE(final, nullptr) << "the chain leads nowhere";
            EXPECT_FALSE(final->activeSelf()) << "the final point shows before the chain is done";
            // Accepts either station component. The final point must be the object that carries
            // the component, not the station around it, so that switching it on brings up the
            // sequence and its zone together.
            const bool station = final->GetComponent<OilRefainery>() || final->GetComponent<OilParkRefainery>();
            EXPECT_TRUE(station || final == c.passengerPickup.get()) << final->name;
        }
        if (c.def.passenger) {
            const Continue* pickup = c.passengerPickup->GetComponent<Continue>();
            const ContinueEnd* dropoff = c.passengerDropoff->GetComponent<ContinueEnd>();
            ASSERT_NE(pickup, nullptr);
            ASSERT_NE(dropoff, nullptr);
            EXPECT_EQ(c.passengerPickup->tag, "Untagged");
            // The pick-up's `controller` is the drop-off object. As the drop-off is expected to be
            // inactive below, the pick-up holds the link to what comes next.
            EXPECT_EQ(pickup->controller.get(), c.passengerDropoff.get());
            EXPECT_EQ(pickup->continueImage.get(), scene.drive.passengerRing);
            EXPECT_EQ(dropoff->continueImage.get(), scene.drive.passengerRing);
            EXPECT_NE(pickup->pessanger.get(), nullptr);
            EXPECT_NE(pickup->FadeImage.get(), nullptr);
            EXPECT_NE(dropoff->controller.get(), nullptr);
            EXPECT_FALSE(c.passengerDropoff->activeSelf());
        }
    }
    // Without these two checks the test would still pass if the levels had lost all stations of
    // one kind, along with every check made on them.
    EXPECT_GT(park, 0);
    EXPECT_GT(fuelPark, 0);

    // The spawned truck draws the route, with an agent that stays put.
    GameObject* truck = scene.levelManger->selectPlayer;
    const DrawMapPath* route = truck->GetComponentInChildren<DrawMapPath>(true);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->gameObject().name, "DrawMapPath");
    // The shared instance must be the one on this truck. A route left over from another vehicle
    // would draw its line from the wrong place.
    EXPECT_EQ(DrawMapPath::instance.get(), route);
    EXPECT_GT(route->waitTime, 0);
    EXPECT_NE(route->agent.get(), nullptr);
}

// A station in the built level fills the shared ring and hands the truck back.
TEST_F(GameplayScreensTest, AFuelStationFillsTheSharedRingAndReleasesTheTruck) {
    int level = 0;
    // Picks the first level with a suitable station from the content itself, so the test needs no
    // fixed level number. The `!level` condition ends the search once one is found.
    for (int n = 1; n <= kChallangeLevels && !level; ++n) {
        LevelDef def;
        ContentErrors errors;
        // Only reads the description, with no world needed, so the search can come before Build,
        // which must be told the level.
        ASSERT_TRUE(LoadLevel(kModeChallange, n, def, errors));
        for (const LevelStationDef& s : def.stations)
            if (s.kind == kStationFuelPark && !s.isCompleteLevel) level = n;
    }
    ASSERT_GT(level, 0) << "no level with a fuel station that releases the truck";
    Build(kModeChallange, level);
    StartDriving();
    OilParkRefainery* refinery = nullptr;
    GameObject* station = nullptr;
    for (GameObject* s : Content(level).stations)
        if (OilParkRefainery* r = s->GetComponentInChildren<OilParkRefainery>(true)) {
            refinery = r;
            station = s;
        }
    ASSERT_NE(refinery, nullptr);
    // Starts the sequence directly instead of driving the truck into the zone, so the timing below
    // does not depend on physics.
    refinery->RefineryProcess();
    // 3.6 s of sequence, then one press fills the ring in 250 frames.
    w.RunFor(3.8);
    // The sequence takes 3.6 s and 3.8 s have passed, so the view has changed hands and the ring
    // is ready for its press.
    EXPECT_FALSE(scene.levelManger->drive_camera->activeSelf()) << "the station's camera takes the view";
    Press(scene.drive.FillingRing, "FillingButton");
    // 250 frames of 0.02 s are 5 s, which leaves half a second for the station to finish and hand
    // the view back.
    w.RunFor(5.5);
    EXPECT_FALSE(refinery->gameObject().activeSelf());
    EXPECT_TRUE(station->activeSelf()) << "the building stays";
    EXPECT_FALSE(scene.drive.FillingRing->activeSelf());
    // The ring is hidden by now but keeps its full amount, which shows that it was filled to the
    // end and not just switched off early.
    EXPECT_FLOAT_EQ(scene.drive.fill->fillAmount(), 1.0f);
    EXPECT_TRUE(scene.levelManger->drive_camera->activeSelf());
    EXPECT_FALSE(ui->CutSceneObject->activeSelf());
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own while they share
// the same build and helpers.
class GameplayCompanionTest : public GameplayScreensTest {};

}  // namespace

TEST_F(GameplayCompanionTest, TheCompanionOnTheScreensShowsTheHintPanelAndDrivesTheFlyingVehicle) {
    // Saved before Build, because the hint panel is expected to show as soon as the scene exists,
    // without a frame being run.
    PrefsManager::SetTutorial(1);
    Build(kModeChallange, 3);
    UIGameController* game = scene.screens.game;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(&game->gameObject(), screens());
    EXPECT_EQ(UIGameController::runtime.get(), game);
    ASSERT_NE(game->InfoPanel.get(), nullptr);
    EXPECT_EQ(game->InfoPanel->name, "InfoPanel");
    EXPECT_TRUE(game->InfoPanel->activeSelf()) << "hints on: the panel shows with the screen";
    Press(game->InfoPanel.get(), "DontShowAgainButton");
    EXPECT_FALSE(game->InfoPanel->activeSelf());
    // The press must do two things: hide the panel now, which the line above checks, and save the
    // choice so that it stays off later.
    EXPECT_EQ(PrefsManager::GetTutorial(), 0);

    // The flight controls: the slider and the boost buttons reach the player's flying vehicle.
    ASSERT_EQ(game->slider.get(), scene.drive.heightSlider);
    // Added after the scene was built and its widgets were wired. The slider and the boost buttons
    // must therefore find the flying vehicle when they are used, not remember one from the build.
    HelicopterController* heli = scene.levelManger->selectPlayer->AddComponent<HelicopterController>();
    scene.drive.heightSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(heli->engineForce, 0.8f);
    // Switched on by hand, so the boost buttons are under an active parent when they are pressed.
    scene.drive.FlightControls->SetActive(true);
    Press(scene.drive.FlightControls, "BoostButton");
    EXPECT_TRUE(heli->boost);
    Press(scene.drive.FlightControls, "BoostStopButton");
    EXPECT_FALSE(heli->boost);
}

TEST_F(GameplayCompanionTest, WithHintsOffTheObjectivePanelStillStopsTimeInFreeRoam) {
    Build(kModeFree, 1);
    // Two frames give both the objective panel and the companion time to start, so the time scale
    // read below is what is left after both.
    w.RunFrames(2);
    EXPECT_FALSE(scene.screens.game->InfoPanel->activeSelf());
    EXPECT_TRUE(ui->ObjectivePanel->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 0.0f);  // the companion's own start came first
}
