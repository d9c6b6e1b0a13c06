#pragma once
// The gameplay scene's shared objects that level play points at: the driving
// controls, their widgets and the driving camera rig. The scene builder fills
// one GameplayRefs and hands it whole to the components that need it (the level
// manager, the stations, the passenger zones), instead of wiring each reference
// into each component by hand. The overlay screens and the widgets the screen
// controller switches are one GameplayScreenRefs, filled by the screens builder
// as it makes each screen and handed whole to the screen controller.

#include "engine/core/Object.h"

class Canvas;
class CounterUp;
class GameObject;
class Image;
class LineRenderer;
class MiniMap;
class Text;

struct GameplayRefs {
    /// The driving-controls canvas.
    Ref<GameObject> drive_canvas;
    /// The driving camera rig (made with the level manager; null before).
    Ref<GameObject> drive_camera;
    /// Start-flying and stop-flying buttons.
    Ref<GameObject> flybutton, flyendButton;
    /// The free-roam timer and the horn button.
    Ref<GameObject> FreeModeTimer, hornButton;
    /// Carries the text widget that shows the respawns left.
    Ref<GameObject> textRespawn;
    /// The coupling and refinery zones' standing ring.
    Ref<Image> attachFiller;
    /// The level's elapsed-time counter.
    Ref<CounterUp> counterUp;
    /// The mini-map, and the route line it shows.
    Ref<MiniMap> map;
    Ref<LineRenderer> lineRenderer;
    /// The refineries' filling ring (its first child is the Filled image).
    Ref<GameObject> fillingRing;
    /// The passenger zones' standing ring and their fade picture.
    Ref<Image> passengerRing;
    Ref<GameObject> fadeImage;
};

struct GameplayScreenRefs {
    // ---- the overlay screens ----
    Ref<GameObject> pauseMenu, levelCompleteMenu, timeUpDialog, levelFailMenu;
    /// The objective panel shown before driving starts, and its objective text.
    Ref<GameObject> ObjectivePanel;
    Ref<Text> objectiveText;
    /// The free continue offer (uses one of the respawn budget) and the video revive offer.
    Ref<GameObject> freeRevivePanel;
    Ref<GameObject> ReviewPanel;
    /// A continue panel shown and hidden on request.
    Ref<GameObject> ContinuePannel;
    /// The loading screen; contains the scene loader.
    Ref<GameObject> Loading;
    /// The dialog bubble (its first child holds the bubble's text) and the animated bubble's text.
    Ref<GameObject> DialogShow;
    Ref<Text> dialogText;
    /// Warning picture shown with the animated dialog.
    Ref<GameObject> landslidingImage;
    /// Headline of the level-fail screen (some fail causes rewrite it).
    Ref<Text> levelFailText;
    /// End confetti and end scene.
    Ref<GameObject> LevelCompleteConfiti;
    /// The white flash of the camera shutter.
    Ref<GameObject> cameraShutter;
    /// The cut-scene letterbox.
    Ref<GameObject> CutSceneObject;
    /// Marks of the three control schemes in the pause menu (arrows, steering wheel, tilt).
    Ref<GameObject> arrow, stering, tild;

    // ---- cameras ----
    /// Camera that renders the overlay screens.
    Ref<GameObject> uicamera;
    /// Intro camera, switched off when the objective panel closes.
    Ref<GameObject> AnimatedCamera;

    // ---- driving-control widgets the screens switch ----
    /// The reset-vehicle button.
    Ref<GameObject> resetBtn;
    /// All driving buttons (hidden during cut-scenes).
    Ref<GameObject> AllControlsbuttons;
    /// The speedometer and the mini-map canvas.
    Ref<GameObject> speedoMeter;
    Ref<Canvas> MapCanvas;
    /// The level timer text.
    Ref<Text> timerText;
};
