#pragma once
// Screen controller of the gameplay scene: every overlay of a level (objective
// panel, pause menu, level-complete screen and confetti, time-up dialog, free
// and video revives, level-fail screen, dialog bubbles, cut-scene letterbox,
// camera-shutter flash) and the buttons that leave the level. Objectives decide
// that a level is won or lost and call it; it shows the outcome after a delay
// and reports it to analytics. It keeps the respawn budget `totalChance` that
// the respawn button shares.
//
// This class is the table of operations: the level's phase is one LevelOutcome,
// which decides what each operation may do (the first of completion, failure,
// time-up and pause wins; the others are ignored until a hide operation reopens
// the way), and each screen's behaviour is a small class of its own that
// switches the widgets of this controller's one GameplayScreenRefs, which the
// screens builder hands over whole (Configure). Every delayed call and wait
// runs on game time, under this component's names. A scene reference may be
// unset (an operation whose target is missing skips that step); Validate names
// the ones a gameplay scene must set.
//
// What was shown is also kept in plain fields (isAnyPanel, gamePaused,
// isSingleRevive, failedFnCalled, levelComplete, levelFailed, failStatment,
// freeRevivesOffered), so the headless runner and tests can read how a level
// ended. The flags mirror the outcome as each phase change is announced and
// after every operation; writing one changes only what its readers see.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/hud/CameraShutter.h"
#include "game/level_play/hud/CutSceneScreen.h"
#include "game/level_play/hud/DialogBubbles.h"
#include "game/level_play/hud/ObjectiveScreen.h"
#include "game/level_play/outcome/CompleteScreen.h"
#include "game/level_play/outcome/FailFlow.h"
#include "game/level_play/outcome/LevelOutcome.h"
#include "game/level_play/outcome/PauseScreen.h"
#include "game/level_play/outcome/TimeUpScreen.h"

class Canvas;
class Text;

class UIManagerObject : public Component {
public:
    /// The live controller (last one wins, lives with its scene).
    static inline Ref<UIManagerObject> instance;
    /// Respawns and free revives left; 6 at start and again at each screen's first frame; survives scene loads.
    static inline int totalChance = 6;
    static constexpr int kChancesPerLevel = 6;

    /// Fixed objective text of the first objective level (it teaches the coupling).
    static constexpr const char* kFirstLevelObjective =
        "Drive Truck to Destination to connect it with oil tanker \n\n Hint: Follow Checkpoints.";
    /// Objective text of free roam.
    static constexpr const char* kFreeRoamObjective = "Collect more and more coins while practice your driving skills.";
    /// Cause sent with every level failure.
    static constexpr const char* kFailReason = "Fall From Height.";

    // ---- scene references ----
    /// The screens and widgets this controller switches, as the screens builder hands them over; the names
    /// below are its parts (see GameplayScreenRefs for what each one is).
    GameplayScreenRefs refs;
    Ref<GameObject>& pauseMenu = refs.pauseMenu;
    Ref<GameObject>& levelCompleteMenu = refs.levelCompleteMenu;
    Ref<GameObject>& timeUpDialog = refs.timeUpDialog;
    Ref<GameObject>& levelFailMenu = refs.levelFailMenu;
    Ref<GameObject>& ObjectivePanel = refs.ObjectivePanel;
    Ref<Text>& objectiveText = refs.objectiveText;
    Ref<GameObject>& freeRevivePanel = refs.freeRevivePanel;
    Ref<GameObject>& ReviewPanel = refs.ReviewPanel;
    Ref<GameObject>& ContinuePannel = refs.ContinuePannel;
    Ref<GameObject>& Loading = refs.Loading;
    Ref<GameObject>& DialogShow = refs.DialogShow;
    Ref<Text>& dialogText = refs.dialogText;
    Ref<GameObject>& landslidingImage = refs.landslidingImage;
    Ref<GameObject>& resetBtn = refs.resetBtn;
    Ref<Text>& levelFailText = refs.levelFailText;
    Ref<GameObject>& LevelCompleteConfiti = refs.LevelCompleteConfiti;
    Ref<GameObject>& uicamera = refs.uicamera;
    Ref<GameObject>& cameraShutter = refs.cameraShutter;
    Ref<GameObject>& AnimatedCamera = refs.AnimatedCamera;
    Ref<GameObject>& AllControlsbuttons = refs.AllControlsbuttons;
    Ref<GameObject>& CutSceneObject = refs.CutSceneObject;
    Ref<GameObject>& speedoMeter = refs.speedoMeter;
    Ref<Canvas>& MapCanvas = refs.MapCanvas;
    Ref<Text>& timerText = refs.timerText;
    Ref<GameObject>& arrow = refs.arrow;
    Ref<GameObject>& stering = refs.stering;
    Ref<GameObject>& tild = refs.tild;

    /// Praise lines for a passed checkpoint.
    std::vector<std::string> AllCheckpointDialog = {"Great You look very nice Rider", "Surprise Get More Checkpoints",
                                                    "Wow great skill set"};

    /// Takes the scene's screens and the widgets they switch, whole.
    void Configure(const GameplayScreenRefs& screens) { refs = screens; }

    // ---- state ----
    /// Value shown in timerText when the screen starts (s).
    float timer = 200;
    /// "LEVEL" read at the first frame.
    int currLevel = 0;
    /// The pause menu is open (mirrors the outcome).
    bool gamePaused = false;
    /// A result, time-up or pause screen is open or scheduled: the outcome is not Playing (mirrors it).
    bool isAnyPanel = false;
    /// The video revive offer was already made in this scene.
    bool isSingleRevive = false;
    /// The level-fail screen was already shown in this scene.
    bool failedFnCalled = false;

    /// The level-complete screen has been shown.
    bool levelComplete = false;
    /// The level-fail screen has been shown.
    bool levelFailed = false;
    /// Cause given with the last failure asked for.
    std::string failStatment;
    /// Free continues offered in this scene.
    int freeRevivesOffered = 0;

    UIManagerObject();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// The screens, texts and buttons a gameplay scene must set.
    void Validate(std::vector<std::string>& missing) const override;

    /// The level's phase and the facts of this scene.
    const LevelOutcome& outcome() const { return outcome_; }
    /// Raised with the new phase on each change of the level's phase.
    Event<LevelOutcome::Phase>& PhaseChanged() { return outcome_.PhaseChanged; }

    // ---- objective panel ----
    /// Stops time and shows the level's objective (not in parking levels).
    void ShowObjective();
    /// The panel's button: time runs, panel and overlay camera off, intro camera off.
    void DisableObjectivePanel();

    // ---- completion ----
    /// The level-complete screen after `time` s (game time), unless another screen is open or scheduled.
    void ShowLevelCompleteAfter(float time);
    void ShowLevelComplete();
    void HideLevelComplete();

    // ---- failure ----
    /// Failure with revives: a free continue while totalChance lasts, then one video revive, then LevelFail.
    /// `time` and `statment` do not change what is shown (statment is kept in failStatment).
    void ShowLevelFailAfter(float time, std::string statment);
    /// Shows the free continue offer.
    void ShowFreeReviveAfter();
    /// The level-fail screen and its events, once per scene and never over a completion on its way. Like
    /// the other result screens it shuts the way to pause, revives and completion until it is closed.
    void LevelFail();
    void HideLevelFail();
    /// Hides the level-fail screen and lets time run; after the level timer's fail the way to the other
    /// screens opens again (the timer's restart drives on).
    void Reset();
    void SetTimeZero();
    /// The free continue offer's button: respawn and drive on.
    void FreeContinue();
    /// The video revive offer's button: a rewarded video that respawns, then drive on.
    void VideoContinue();

    // ---- time-up (free roam) ----
    /// The time-up dialog after `time` s, unless another screen is open or scheduled.
    void ShowTimeUpAfter(float time, std::string statment);
    void TimeUp();
    /// Closes the dialog and drives on.
    void HideTimeUp();

    void ShowContinue();
    void HideContinue();

    // ---- pause ----
    void ShowPauseMenu();
    void HidePauseMenu();
    /// Marks scheme 0 (wheel), 1 (arrows) or 2 (tilt); stores `value` in "Controls" and applies it.
    void SetControlls(int value);

    // ---- driving buttons ----
    /// Respawns the vehicle once per level (the button hides).
    void ResetCar();
    void PlayHornSound();

    // ---- leaving the level ----
    /// To "MenuScene" (banner hidden first).
    void RedirectToHome();
    /// To "MenuScene".
    void RedirectHome();
    /// Reloads "GamePlayOffroad".
    void ReplayButtonEvent();

    // ---- dialog bubbles ----
    /// A praise line for 1.5 s.
    void ShowCheckpointDialog();
    void HideCheckPointDialog();
    /// `text` in the bubble for `timeToShow` s.
    void ShowCustomDialog(std::string text, float timeToShow);
    /// `Statments` in the animated bubble for `time` s, with the warning picture when `islandsliding`.
    void ShowDialogAnim(std::string Statments, bool islandsliding, float time);
    void MakeDialogOff();

    // ---- cut-scenes and overlay ----
    void StartCutSceneScreen();
    void EndCutSceneScreen();
    /// The white flash: 0.1 s after the call for 0.2 s, with the shutter sound.
    void PlayCameraShutter();
    /// Has no effect (the coin count is shown by the result screens).
    void UpdateCoinValue(int val);
    void ShowUi();
    void HideUi();

private:
    /// Copies the outcome into the plain flags.
    void Mirror();
    void LeaveFor(const std::string& scene);

    LevelOutcome outcome_;
    ObjectiveScreen objective_{*this, refs};
    PauseScreen pause_{*this, refs};
    CompleteScreen complete_{*this, refs};
    FailFlow fail_{*this, refs};
    TimeUpScreen timeUp_{*this, refs};
    DialogBubbles bubbles_{*this, refs};
    CutSceneScreen cutScene_{*this, refs};
    CameraShutter shutter_{*this, refs};
};
