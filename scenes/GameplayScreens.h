#pragma once
// The widgets of the gameplay scene, laid out on the 1280×720 canvas:
//
// - the driving controls under "drive_canvas" (pause, reset, horn and respawn
//   buttons, the level timer and the free-roam timer, the shared filling ring,
//   the level's elapsed-time counter and the route line of the mini-map);
// - every overlay screen under the Canvas "GameplayScreens" (objective panel,
//   pause menu, level-complete and level-fail screens, time-up dialog, free and
//   video revive offers, loading screen, dialog bubble, letterbox, shutter
//   flash, confetti), all hidden, with the screen controller on its own object.
//
// Objects and buttons carry the names the screen controller's fields have, so
// tests, the autopilot and the front end find them by name. The widgets are
// made once per scene: level contents only point at the shared ring.

#include "engine/core/World.h"
#include "game/level_play/SceneRefs.h"

class Canvas;
class CounterUp;
class Image;
class LineRenderer;
class MiniMap;
class Slider;
class Text;
class TimeController;
class Timer;
class UIGameController;
class UIManagerObject;

/// The driving controls, for the scene builder and tests.
struct DriveControls {
    /// "drive_canvas" (a Canvas, sortingOrder 0).
    GameObject* canvas = nullptr;
    /// "AllControlsbuttons": every driving button; hidden during cut-scenes.
    GameObject* AllControlsbuttons = nullptr;
    GameObject* PauseButton = nullptr;
    GameObject* resetBtn = nullptr;
    GameObject* hornButton = nullptr;
    GameObject* RespawnButton = nullptr;
    /// The respawns-left label on the respawn button.
    GameObject* textRespawn = nullptr;
    GameObject* flybutton = nullptr;
    GameObject* flyendButton = nullptr;
    /// "FlightControls" (hidden): the flying vehicle's "HeightSlider" and boost buttons.
    GameObject* FlightControls = nullptr;
    Slider* heightSlider = nullptr;
    GameObject* BoostButton = nullptr;
    GameObject* BoostStopButton = nullptr;
    /// The level timer's text ("timerText", on its own box so the timer can hide the box).
    Text* timerText = nullptr;
    /// "TimeUptext", hidden until time runs out.
    Text* TimeUptext = nullptr;
    /// The level time limit (objective and parking levels).
    Timer* timer = nullptr;
    /// "FreeModeTimer" (hidden; the level manager shows it in free roam) with its TimeController.
    GameObject* FreeModeTimer = nullptr;
    TimeController* freeTimer = nullptr;
    /// "FillingRing" (hidden): the refineries' shared ring; its first child "Fill" is `fill`.
    GameObject* FillingRing = nullptr;
    Image* fill = nullptr;
    /// "attachFiller": the coupling and refinery zones' standing ring.
    Image* attachFiller = nullptr;
    /// "PassengerRing" (hidden): the passenger zones' standing ring, a Filled image.
    Image* passengerRing = nullptr;
    /// "FadeImage" (hidden): the passenger zones' fade over the screen.
    GameObject* FadeImage = nullptr;
    GameObject* speedoMeter = nullptr;
    /// The level's elapsed-time counter.
    CounterUp* counterUp = nullptr;
    /// "RouteLine": the route the mini-map draws.
    LineRenderer* lineRenderer = nullptr;
    /// "MapCanvas" (under the driving canvas): the mini-map's canvas, with the map on it.
    Canvas* MapCanvas = nullptr;
    MiniMap* map = nullptr;
};

/// The scene references level play shares, as far as the driving controls give them (no camera rig yet).
GameplayRefs SharedRefs(const DriveControls& drive);

/// Builds the driving controls on `canvas` (which gets a Canvas). `timeForFreeCoin`
/// is the free-roam allowance (s). The buttons call whichever screen controller
/// and level manager are live when pressed.
DriveControls BuildDriveControls(World& world, GameObject* canvas, int timeForFreeCoin);

/// The overlay screens, for the scene builder and tests.
struct GameplayScreens {
    /// "GameplayScreens" (a Canvas, sortingOrder 10).
    GameObject* canvas = nullptr;
    /// The screen controller, on its own object "UIManagerObject".
    UIManagerObject* ui = nullptr;
    /// Its companion on the screens' canvas: the hint panel "InfoPanel" and the flight controls.
    UIGameController* game = nullptr;
};

/// Builds every overlay screen under a new Canvas "GameplayScreens", all hidden, and
/// the screen controller wired to them and to `drive`. Call before the level manager
/// is switched on: the controller must be live when the level sets itself up.
GameplayScreens BuildGameplayScreens(World& world, const DriveControls& drive);
