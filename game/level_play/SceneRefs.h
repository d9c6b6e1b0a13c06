#pragma once
// The gameplay scene's shared objects that level play points at: the driving
// controls, their widgets and the driving camera rig. The scene builder fills
// one GameplayRefs and hands it whole to the components that need it (the level
// manager, the stations, the passenger zones), instead of wiring each reference
// into each component by hand.

#include "engine/core/Object.h"

class CounterUp;
class GameObject;
class Image;
class LineRenderer;
class MiniMap;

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
