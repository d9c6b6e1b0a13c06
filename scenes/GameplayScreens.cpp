/*
 * Builds the driving controls and the overlay screens of the gameplay scene as trees of widgets,
 * and connects their buttons to the controllers that act on them. BuildDriveControls comes first
 * and returns handles to what it made; SharedRefs picks from these the ones that level content
 * uses, and BuildGameplayScreens takes the same handles to finish wiring the flight controls and
 * the free-roam timer. While the screens are made, their handles collect in one
 * GameplayScreenRefs, which UIManagerObject receives through Configure once the set is full.
 * Buttons that need a controller are therefore made without an action and get it afterwards.
 * Controls built before any controller exists look it up at the moment of the press instead.
 */
#include "scenes/GameplayScreens.h"

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/SceneNames.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/hud/TimeController.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/hud/UIGameController.h"
#include "game/level_play/outcome/FailContinueTimer.h"
#include "game/level_play/outcome/LevelCompleteScript.h"
#include "game/level_play/outcome/MoneyCounterAdd.h"
#include "game/level_play/outcome/MoneyCounterFail.h"
#include "game/level_play/outcome/ReviweFail.h"
#include "game/level_play/outcome/StarActive.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/Data.h"
#include "game/sound/ClipLibrary.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/ScreenWidgets.h"
#include "sdk/minimap/MiniMap.h"

namespace {

using namespace screen_widgets;

/// Binds an operation of whichever screen controller is live when pressed.
std::function<void()> OnScreen(std::function<void(UIManagerObject&)> op) {
    // The controller is looked up at press time, not when the button is made, because the driving
    // controls are built before UIManagerObject exists. With no live controller the press does
    // nothing, so controls built without the screens can still be pressed.
    return [op = std::move(op)] {
        if (UIManagerObject* ui = UIManagerObject::instance.get()) op(*ui);
    };
}

/// A tap on a virtual button: down for one frame, then up.
void TapVirtualButton(World& w, std::string_view name) {
    // Press and release go out back to back in the same call, so the caller owes no later release
    // and the button can't stay stuck down if the widget vanishes after the press.
    Input& input = w.Service<Input>();
    input.SetButton(name, true);
    input.SetButton(name, false);
}

}  // namespace

// Copies handles and makes nothing, so it has to run on controls that BuildDriveControls has
// already filled. A widget that level content needs must be added here as well as to both structs;
// otherwise the content finds its field unset. Some names differ in case between the two sides,
// such as FillingRing and fillingRing.
GameplayRefs SharedRefs(const DriveControls& d) {
    GameplayRefs r;
    r.drive_canvas = d.canvas;
    r.flybutton = d.flybutton;
    r.flyendButton = d.flyendButton;
    r.FreeModeTimer = d.FreeModeTimer;
    r.hornButton = d.hornButton;
    r.textRespawn = d.textRespawn;
    r.attachFiller = d.attachFiller;
    r.counterUp = d.counterUp;
    r.map = d.map;
    r.lineRenderer = d.lineRenderer;
    r.fillingRing = d.FillingRing;
    r.passengerRing = d.passengerRing;
    r.fadeImage = d.FadeImage;
    return r;
}

// Works in one pass from top to bottom, and the order matters where one part is handed to the
// next: the time-up text exists before the two timers that share it, and the route line and map
// camera exist before the mini-map that draws them. `canvas` is supplied by the caller and gains
// its tag and Canvas component here. `timeForFreeCoin` goes unchanged to the free-roam
// TimeController.
DriveControls BuildDriveControls(World& w, GameObject* canvas, int timeForFreeCoin) {
    DriveControls d;
    d.canvas = canvas;
    // Cameras that take the screen for an intro hide the first child of the main canvas: the controls.
    canvas->tag = Tags::MainCanvas;
    // The lowest of the three sorting orders used here: the mini-map's canvas has 5 and the
    // overlay screens have 10, so a pause menu or result screen covers both the controls and the
    // map.
    canvas->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = 0; });

    // Has to stay the first child made under the canvas, because the intro cameras find the
    // controls by that position. The timers, rings, fade and map are siblings made later, so
    // hiding this group alone leaves them as they are.
    d.AllControlsbuttons = Stretch(w, canvas, "AllControlsbuttons");
    GameObject* controls = d.AllControlsbuttons;
    // The left column, top down: pause, then the view (the top edge stays clear for the sky).
    d.PauseButton = MakeIconButton(w, controls, "PauseButton", "Pause", "icon-pause", {0, 1}, {20, -20},
                                   OnScreen([](UIManagerObject& ui) { ui.ShowPauseMenu(); }), kControl, {140, 60});
    // The view behind, in the cab, from above: the same as C on the keyboard and Y on a pad.
    MakeIconButton(
        w, controls, "CameraButton", "View", "icon-camera", {0, 1}, {20, -92},
        [controls = Ref<GameObject>(controls)] {
            // The reference is checked at the press, so a press after the controls are destroyed
            // does nothing. The world is reached through the object instead of being captured on
            // its own.
            if (GameObject* c = controls.get()) TapVirtualButton(c->world(), "ChangeCamera");
        },
        kControl, {140, 60});
    // Right-hand column, below the mini-map in the top-right corner.
    constexpr Vector2 kSide{186, 60};
    // The right-hand column is measured up from the bottom-right corner in steps of 80: the flight
    // slot at 180, Horn at 260, Respawn at 340, Reset at 420. The buttons are 60 tall, which
    // leaves 20 between neighbours; a new button needs a free step of its own.
    d.resetBtn = MakeIconButton(w, controls, "resetBtn", "Reset", "icon-reset", {1, 0}, {-20, 420},
                                OnScreen([](UIManagerObject& ui) { ui.ResetCar(); }), kControl, kSide);
    d.RespawnButton = MakeIconButton(
        w, controls, "RespawnButton", "Respawn", "icon-respawn", {1, 0}, {-20, 340},
        [] {
            // Respawning goes straight to the level manager and not through the screen controller,
            // so it depends on a live LevelManger and is ignored when the scene was built without
            // one.
            if (LevelManger* m = LevelManger::instance.get()) m->GamePlayRespawn();
        },
        kControl, kSide);
    // The respawns left (or "Ad"), in the button's corner.
    Text* respawnsLeft = Label(w, d.RespawnButton, "textRespawn", "", 20, {1, 1}, {-4, -2}, {40, 24},
                               TextAnchor::UpperRight, true);
    respawnsLeft->color = kGold;
    // Handed out as the object and not as the Text, so whoever uses it can hide the figure as well
    // as change it, but has to fetch the Text component to write to it.
    d.textRespawn = &respawnsLeft->gameObject();
    d.hornButton = MakeIconButton(w, controls, "hornButton", "Horn", "icon-horn", {1, 0}, {-20, 260},
                                  OnScreen([](UIManagerObject& ui) { ui.PlayHornSound(); }), kControl, kSide);
    // The flight buttons appear where a level has a flight section.
    d.flybutton = Widget(w, controls, "flybutton", {1, 0}, {-20, 180}, kSide);
    Paint(d.flybutton, kBlue);
    Label(w, d.flybutton, "Label", "Fly", 24, kCentre, {0, 0}, kSide, TextAnchor::MiddleCenter, true);
    d.flybutton->SetActive(false);
    // Takes the same slot as the fly button, 180 up the right-hand column, so the two are to be
    // shown one at a time; with both active, one would cover the other. Neither is given an action
    // here; they go out to level content through SharedRefs.
    d.flyendButton = Widget(w, controls, "flyendButton", {1, 0}, {-20, 180}, kSide);
    Paint(d.flyendButton, kBlue);
    Label(w, d.flyendButton, "Label", "Land", 24, kCentre, {0, 0}, kSide, TextAnchor::MiddleCenter, true);
    d.flyendButton->SetActive(false);
    // The flying vehicle's height and boost, for the flight sections (the companion binds them).
    d.FlightControls = Widget(w, controls, "FlightControls", {0, 0}, {20, 240}, {360, 140});
    GameObject* height = Widget(w, d.FlightControls, "HeightSlider", {0, 1}, {0, 0}, {360, 40});
    // Sets the starting value without raising onValueChanged. The listener that passes movement on
    // to the flight controller is attached later, in BuildGameplayScreens.
    d.heightSlider = height->AddComponentWith<Slider>([](Slider& s) { s.SetValueWithoutNotify(0.5f); });  // hover
    // Made without an action, like the stop button below: the UIGameController that handles both
    // is only added in BuildGameplayScreens, which binds the presses there.
    d.BoostButton = MakeButton(w, d.FlightControls, "BoostButton", "Boost", {0, 0}, {0, 0}, {}, kAccent, {170, 60});
    d.BoostStopButton =
        MakeButton(w, d.FlightControls, "BoostStopButton", "Cruise", {1, 0}, {0, 0}, {}, kControl, {170, 60});
    d.FlightControls->SetActive(false);
    d.speedoMeter = Widget(w, controls, "speedoMeter", {0, 0}, {20, 160}, {160, 60});

    // The level timer sits in its own box: in free roam the timer hides the box, not the canvas.
    // Light boxes with dark figures: the free-roam counter turns red, and black after an extension.
    const Color clockFace{1, 1, 1, 0.85f};
    const Color figures{0.1f, 0.1f, 0.12f, 1};
    // A child of the canvas and not of the controls group, so the clock stays on screen when only
    // the buttons are hidden.
    GameObject* timerBox = Widget(w, canvas, "TimerBox", {0.5f, 1}, {0, -16}, {220, 60});
    Paint(timerBox, clockFace, false);
    d.timerText = Label(w, timerBox, "timerText", "", 36, kCentre, {0, 0}, {220, 60}, TextAnchor::MiddleCenter, true);
    d.timerText->color = figures;
    // One text serves both clocks: the level Timer and the free-roam TimeController are each given
    // it. It starts empty and hidden, and a change to its look or place shows in both modes.
    d.TimeUptext =
        Label(w, canvas, "TimeUptext", "", 30, {0.5f, 1}, {0, -84}, {640, 48}, TextAnchor::MiddleCenter, true);
    d.TimeUptext->color = kRed;
    d.TimeUptext->gameObject().SetActive(false);
    d.timer = timerBox->AddComponentWith<Timer>([&](Timer& t) {
        t.timecounterText = d.timerText;
        t.TimeUptext = d.TimeUptext;
    });

    // Sits at the same top-centre place as the level's timer box and starts hidden, so only one of
    // the two clocks is meant to show. Level content receives this object through SharedRefs.
    d.FreeModeTimer = Widget(w, canvas, "FreeModeTimer", {0.5f, 1}, {0, -16}, {220, 84});
    Paint(d.FreeModeTimer, clockFace, false);
    Text* freeCount = Label(w, d.FreeModeTimer, "timecounterText", "", 36, {0.5f, 1}, {0, 0}, {220, 56},
                            TextAnchor::MiddleCenter, true);
    freeCount->color = figures;
    // The Animator is added switched off, so the counter stands still until something enables it.
    freeCount->gameObject().AddComponent<Animator>()->SetEnabled(false);  // the warning pulse
    Text* elapsed = Label(w, d.FreeModeTimer, "timeOnLevelComplete", "", 20, {0.5f, 0}, {0, 2}, {220, 26});
    elapsed->color = figures;
    d.freeTimer = d.FreeModeTimer->AddComponentWith<TimeController>([&](TimeController& t) {
        t.timecounterText = freeCount;
        t.TimeUptext = d.TimeUptext;
        t.timeOnLevelComplete = elapsed;
        t.timeForFreeCoin = timeForFreeCoin;
    });
    d.FreeModeTimer->SetActive(false);

    // The coupling zone's standing ring.
    GameObject* attach = Widget(w, canvas, "attachFiller", kCentre, {0, -120}, {120, 120});
    // The handle kept is the fill Image, while what is hidden on the next line is the object
    // carrying it. Setting the fill amount alone shows nothing; the object has to be activated
    // too. The passenger ring below is handed out the same way.
    d.attachFiller = FillImage(attach, kGreen, FillMethod::Radial360);
    attach->SetActive(false);

    // The refineries' shared ring; the button taps the stations' virtual filling buttons.
    // A ring filling clockwise from the top, the oil drop in its middle.
    d.FillingRing = Widget(w, canvas, "FillingRing", kCentre, {0, -60}, {140, 140});
    d.fill = FillImage(Stretch(w, d.FillingRing, "Fill"), kGold, FillMethod::Radial360);
    // Made after the fill so that it draws on top of it; made before, the drop would vanish as the
    // ring fills.
    Icon(w, d.FillingRing, "FillIcon", "icon-fill", kCentre, {0, 0}, {56, 56}, kGold);
    MakeIconButton(
        w, d.FillingRing, "FillingButton", "Fill", "icon-fill", {0.5f, 0}, {0, -76},
        [ring = Ref<GameObject>(d.FillingRing)] {
            if (GameObject* r = ring.get()) {
                // Both virtual buttons are tapped because the one ring is shared and the press
                // can't tell which of the two names is being listened for at that moment.
                TapVirtualButton(r->world(), "Filling");
                TapVirtualButton(r->world(), "FillingPark");
            }
        },
        kAccent, {160, 56});
    d.FillingRing->SetActive(false);

    // The passenger zones' ring and fade (one zone is live at a time).
    GameObject* passengerRing = Widget(w, canvas, "PassengerRing", kCentre, {0, -120}, {120, 120});
    d.passengerRing = FillImage(passengerRing, kBlue, FillMethod::Radial360);
    passengerRing->SetActive(false);
    d.FadeImage = Stretch(w, canvas, "FadeImage");
    Paint(d.FadeImage, Color{0, 0, 0, 0.6f}, false);
    // The fade stretches over the whole canvas and is made after the buttons and timers, so it
    // darkens them when active. Left active from the start, it would dim the screen from the first
    // frame.
    d.FadeImage->SetActive(false);

    // Made at the root of the world and not under the canvas, as is the route line below, so
    // switching off the driving canvas doesn't switch these two off with it.
    GameObject* counter = w.CreateGameObject("CounterUp");
    d.counterUp = counter->AddComponent<CounterUp>();

    // On the UI layer: the mini-map draws it, the world cameras leave it out.
    GameObject* route = w.CreateGameObject(SceneNames::RouteLine);
    route->layer = LayerMask::NameToLayer(Layers::UI);
    d.lineRenderer = route->AddComponentWith<LineRenderer>([](LineRenderer& l) {
        l.startColor = l.endColor = Color{1.0f, 0.85f, 0.2f, 1};
        l.startWidth = l.endWidth = 3;
    });

    // Inside the driving controls: the map goes with them (coupling cut-scene, result screens).
    GameObject* map = Stretch(w, canvas, "MapCanvas");
    // A canvas of its own lets the map sort at 5, above the rest of the driving controls, while it
    // remains their child and is hidden along with them.
    d.MapCanvas = map->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = 5; });
    // The map's picture of the land: a small top-down view into a texture the map draws.
    GameObject* top = w.CreateGameObject("MiniMapCamera", map);
    // Takes only the UI layer's bit out of the mask and keeps the others. The route line is on
    // that layer, so this picture shows the land without it, and the mini-map draws the line
    // itself through the `route` it is given below; leaving the bit in would put the line in the
    // picture as well. With a target texture set, the camera fills that texture and not the
    // screen.
    Camera* topCamera = top->AddComponentWith<Camera>([](Camera& c) {
        c.orthographic = true;
        c.depth = -1;
        c.cullingMask &= ~LayerMask::GetMask(Layers::UI);
        c.targetTexture = std::make_shared<RenderTexture>("MiniMap", 256, 256);
    });
    d.map = map->AddComponentWith<MiniMap>([&](MiniMap& m) {
        m.viewSize = 120;
        m.route = d.lineRenderer;
        m.mapCamera = topCamera;
    });
    return d;
}

namespace {

/// The driving-control widgets the screens switch; the screens themselves are added as they are made.
GameplayScreenRefs ScreenRefs(const DriveControls& d) {
    GameplayScreenRefs r;
    r.resetBtn = d.resetBtn;
    r.AllControlsbuttons = d.AllControlsbuttons;
    r.speedoMeter = d.speedoMeter;
    r.MapCanvas = d.MapCanvas;
    r.timerText = d.timerText;
    return r;
}

}  // namespace

// Works in three stages: it makes the screens and records what must be switched in `refs`, adds
// UIManagerObject with the finished `refs`, then binds the presses that need it. `drive` has to
// come from BuildDriveControls, because its height slider, boost buttons and free timer are wired
// here. A new screen needs its widgets, its `refs` field and its presses placed in the matching
// stages.
GameplayScreens BuildGameplayScreens(World& w, const DriveControls& drive) {
    GameplayScreens out;
    // The null parent makes this a root canvas, separate from the driving controls, so hiding
    // those leaves the screens usable.
    out.canvas = Stretch(w, nullptr, "GameplayScreens");
    GameObject* screens = out.canvas;
    screens->AddComponentWith<Canvas>([](Canvas& c) { c.sortingOrder = 10; });
    // Overwritten by each Overlay call with the new panel's content object. Widgets added to
    // `body` therefore land in the panel made last, so a screen's own widgets must all be made
    // before the next Overlay call.
    GameObject* body = nullptr;
    // What the screen controller switches, filled in as each screen is made.
    GameplayScreenRefs refs = ScreenRefs(drive);

    // ---- the loading screen (made first so the result screens can point at it; drawn last) ----
    GameObject* loading = Stretch(w, screens, "Loading");
    Paint(loading, Color{0.05f, 0.06f, 0.08f, 1});
    Label(w, loading, "Title", "Loading...", 44, kCentre, {0, 60}, {600, 70}, TextAnchor::MiddleCenter, true);
    GameObject* barBack = Widget(w, loading, "LoadingBack", kCentre, {0, -20}, {640, 28});
    Paint(barBack, kControl, false);
    Image* bar = FillImage(Stretch(w, barBack, "LoadingBar"), kAccent, FillMethod::Horizontal);
    SceneLoader* loader = loading->AddComponent<SceneLoader>();
    // The loader sits on the very object it is given as its loading screen. LoadingProgressBar is
    // on that object too and links the loader to the fill image.
    loader->loadingScreen = loading;
    loading->AddComponentWith<LoadingProgressBar>([&](LoadingProgressBar& p) {
        p.loader = loader;
        p.bar = bar;
    });
    loading->SetActive(false);
    refs.Loading = loading;

    // ---- cut-scene letterbox, bubble, warning picture, confetti ----
    GameObject* letterbox = Stretch(w, screens, "CutSceneObject");
    // The bars are anchored to the top and bottom edges, so the picture between them grows or
    // shrinks with the screen height while the bars stay 90 tall.
    Paint(Widget(w, letterbox, "TopBar", {0.5f, 1}, {0, 0}, {1280, 90}), Color::black, false);
    Paint(Widget(w, letterbox, "BottomBar", {0.5f, 0}, {0, 0}, {1280, 90}), Color::black, false);
    letterbox->SetActive(false);
    refs.CutSceneObject = letterbox;

    GameObject* bubble = Widget(w, screens, "DialogShow", {0.5f, 1}, {0, -150}, {720, 90});
    Paint(bubble, Color{1, 1, 1, 0.92f}, false);
    Text* dialogText = Label(w, bubble, "DialogText", "", 26, kCentre, {0, 0}, {690, 80});
    dialogText->color = Color{0.1f, 0.1f, 0.12f, 1};
    bubble->SetActive(false);
    refs.DialogShow = bubble;
    refs.dialogText = dialogText;

    GameObject* landslide = Widget(w, screens, "landslidingImage", {0.5f, 1}, {0, -250}, {160, 100});
    Paint(landslide, kRed, false);
    Icon(w, landslide, "Warning", "icon-warning", {0.5f, 1}, {0, -8}, {48, 48}, kGold);
    Label(w, landslide, "Label", "Rocks!", 24, {0.5f, 0}, {0, 8}, {160, 34}, TextAnchor::MiddleCenter, true);
    landslide->SetActive(false);
    refs.landslidingImage = landslide;

    GameObject* confetti = Stretch(w, screens, "LevelCompleteConfiti");
    {
        const Color pieces[] = {kGold, kRed, kBlue, kGreen, Color{0.85f, 0.3f, 0.85f, 1}};
        for (int i = 0; i < 24; ++i) {
            // Scattered over the upper screen, the same every time.
            const float x = 60.0f + static_cast<float>((i * 379) % 1160);
            // Offsets run from the top-left corner, so y is negative. x falls between 60 and 1219,
            // y between -40 and -459. Piece 1 lands at (439, -251) and piece 4 at (416, -44). As
            // 379 has no common factor with 1160, the 24 pieces all get different x values; a new
            // multiplier or range should keep that.
            const float y = -40.0f - static_cast<float>((i * 211) % 420);
            // The five colours repeat in turn: piece 4 gets the last one and piece 5 starts again
            // with gold.
            Paint(Widget(w, confetti, "Piece", {0, 1}, {x, y}, {18, 10}), pieces[i % 5], false);
        }
    }
    confetti->SetActive(false);
    refs.LevelCompleteConfiti = confetti;

    // ---- objective panel ----
    GameObject* objective = Overlay(w, screens, SceneNames::ObjectivePanel, {760, 380}, body, "Objective");
    Text* objectiveText = Label(w, body, "objectiveText", "", 28, kCentre, {0, 10}, {680, 200});
    // The empty action is filled near the end of the function: the press calls UIManagerObject,
    // which can't be added until the screens it switches exist. The other buttons made with `{}`
    // below wait for their controller in the same way.
    GameObject* okButton = MakeButton(w, body, "OkButton", "OK", {0.5f, 0}, {0, 30}, {});
    refs.ObjectivePanel = objective;
    refs.objectiveText = objectiveText;

    // ---- pause menu ----
    GameObject* pause = Overlay(w, screens, "pauseMenu", {640, 520}, body, "Paused");
    GameObject* resume = MakeButton(w, body, "ResumeButton", "Resume", {0.5f, 1}, {0, -100}, {}, kGreen);
    GameObject* pauseRestart = MakeButton(w, body, "RestartButton", "Restart", {0.5f, 1}, {0, -175}, {});
    GameObject* pauseHome = MakeButton(w, body, "HomeButton", "Home", {0.5f, 1}, {0, -250}, {}, kBlue);
    Label(w, body, "ControlsTitle", "Controls", 24, {0.5f, 0}, {0, 100}, {400, 36});
    struct Scheme {
        const char* button;
        const char* caption;
        const char* mark;
        float x;
    };
    GameObject* marks[3] = {};
    GameObject* schemeButtons[3] = {};
    // The row number is the scheme number: row i fills marks[i], and its button later calls
    // SetControlls(i), so 0 is the wheel, 1 the arrows and 2 the tilt. Reordering the rows would
    // mix up the check marks and the chosen scheme unless both uses change too. The buttons are
    // 180 wide and 200 apart, leaving 20 between them.
    const Scheme schemes[3] = {{"SteeringButton", "Wheel", "stering", -200},
                               {"ArrowsButton", "Arrows", "arrow", 0},
                               {"TiltButton", "Tilt", "tild", 200}};
    for (int i = 0; i < 3; ++i) {
        schemeButtons[i] =
            MakeButton(w, body, schemes[i].button, schemes[i].caption, {0.5f, 0}, {schemes[i].x, 30}, {}, kBlue,
                       {180, 60});
        marks[i] = CheckMark(w, schemeButtons[i], schemes[i].mark);
    }
    refs.pauseMenu = pause;
    refs.stering = marks[0];
    refs.arrow = marks[1];
    refs.tild = marks[2];

    // ---- time-up dialog (free roam) ----
    GameObject* timeUp = Overlay(w, screens, "timeUpDialog", {640, 420}, body, "Time's Up");
    Label(w, body, "Message", "Watch a video for more time, or try again.", 24, kCentre, {0, 40}, {580, 80});
    // Offers paid for with a video wear the play mark, as on the menus.
    GameObject* moreTime = VideoButton(w, body, "MoreTimeButton", "+2 min", {0.5f, 0}, {0, 110}, kButton);
    GameObject* timeUpRestart = MakeButton(w, body, "RestartButton", "Restart", {0.5f, 0}, {-110, 30}, {});
    GameObject* timeUpHome = MakeButton(w, body, "HomeButton", "Home", {0.5f, 0}, {110, 30}, {}, kBlue);
    refs.timeUpDialog = timeUp;

    // ---- free continue offer ----
    GameObject* freeRevive = Overlay(w, screens, "freeRevivePanel", {640, 440}, body, "Continue?");
    GameObject* mainImage = Widget(w, body, "MainImage", kCentre, {0, 60}, {120, 120});
    Paint(mainImage, kGreen, false);
    Label(w, mainImage, "Label", "Free", 28, kCentre, {0, 0}, {120, 120}, TextAnchor::MiddleCenter, true);
    GameObject* fillerBack = Widget(w, body, "FillerBack", kCentre, {0, -30}, {400, 20});
    Paint(fillerBack, kControl, false);
    Image* filler = FillImage(Stretch(w, fillerBack, "FillerBar"), kAccent, FillMethod::Horizontal);
    Text* counterText = Label(w, body, "CounterText", "5", 40, kCentre, {0, -80}, {120, 56}, TextAnchor::MiddleCenter,
                              true);
    Text* missed = Label(w, body, "Missedtext", "Offer missed", 30, kCentre, {0, -80}, {400, 50});
    // The panel holds two sets of widgets in the same places. The offer starts visible: the "Free"
    // picture, the countdown figure and the Continue button. This text, the Native box and the
    // Restart and Home buttons start hidden, over the figure, the picture and Continue in turn.
    // FailContinueTimer is given both sets, so a widget moved in one set should be checked against
    // its partner in the other.
    missed->gameObject().SetActive(false);
    GameObject* continueButton = MakeButton(w, body, "ContinueButton", "Continue", {0.5f, 0}, {0, 30}, {}, kGreen);
    GameObject* native = Widget(w, body, "Native", kCentre, {0, 60}, {480, 120});
    Paint(native, Color{0.2f, 0.22f, 0.26f, 1}, false);
    native->SetActive(false);
    GameObject* reviveButtons = Widget(w, body, "buttons", {0.5f, 0}, {0, 30}, {460, 60});
    GameObject* reviveRestart = MakeButton(w, reviveButtons, "RestartButton", "Restart", {0, 0.5f}, {0, 0}, {});
    GameObject* reviveHome = MakeButton(w, reviveButtons, "HomeButton", "Home", {1, 0.5f}, {0, 0}, {}, kBlue);
    reviveButtons->SetActive(false);
    freeRevive->AddComponentWith<FailContinueTimer>([&](FailContinueTimer& t) {
        t.FillerBar = filler;
        t.CounterText = counterText;
        t.Missedtext = missed;
        t.Button_ = continueButton;
        t.MainImage = mainImage;
        t.Native = native;
        t.buttons = reviveButtons;
    });
    refs.freeRevivePanel = freeRevive;

    // ---- video revive offer ----
    GameObject* review = Overlay(w, screens, "ReviewPanel", {640, 400}, body, "");
    // The title, draining bar and video button are grouped under one object, so hiding it removes
    // all three together and leaves the panel for `textLose`, which is a sibling and not a child.
    // That is why the overlay itself gets an empty title: its own heading would stay behind.
    GameObject* failPanel = Stretch(w, body, "FailPanel");
    Label(w, failPanel, "Title", "Revive?", 40, {0.5f, 1}, {0, -24}, {600, 56}, TextAnchor::MiddleCenter, true);
    GameObject* drainBack = Widget(w, failPanel, "FillBack", kCentre, {0, 20}, {400, 20});
    Paint(drainBack, kControl, false);
    Image* drain = FillImage(Stretch(w, drainBack, "fillngBar"), kAccent, FillMethod::Horizontal);
    GameObject* watch = VideoButton(w, failPanel, "WatchVideoButton", "Watch Video", {0.5f, 0}, {0, 40}, {240, 60});
    Text* lose = Label(w, body, "textLose", "", 28, kCentre, {0, 0}, {600, 80});
    lose->gameObject().SetActive(false);
    review->AddComponentWith<ReviweFail>([&](ReviweFail& r) {
        r.fillngBar = drain;
        r.textLose = lose;
        r.buttonVieo = watch;
        r.FailPanel = failPanel;
    });
    refs.ReviewPanel = review;

    AudioClipRef tick;
    // The clip library is optional. Without the service `tick` stays empty, and the two result
    // screens are still built and simply get an empty clip.
    if (const ClipLibrary* clips = w.FindService<ClipLibrary>()) tick = clips->Get(ClipLibrary::CoinTick);
    const auto tickSource = [](GameObject* go) {
        // Without this the source could start by itself when its screen is first activated; the
        // money counters are given the source to play when they need it.
        return go->AddComponentWith<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    };
    // A caption on the left, its figure on the right; each caption wears its icon (the coin, the clock).
    const auto row = [&](GameObject* parent, const char* caption, const char* valueName, float y, bool coins) {
        // Names the caption object after its text, so "Coins" gives "CoinsCaption". The figure's
        // name is passed separately, and its Text is what the lambda returns, starting at "0", for
        // a counter or script to write to.
        Label(w, parent, std::string(caption) + "Caption", caption, 26, {0.5f, 1}, {-116, y}, {260, 40},
              TextAnchor::MiddleLeft, false, kTextDim);
        // The icon is 30 high in a row 40 high, so it sits (40 - 30) / 2 = 5 below the row's top
        // edge to be centred on it. A change to either height needs a new offset.
        if (coins) CoinIcon(w, parent, {0.5f, 1}, {-266, y - 5}, 30);
        else Icon(w, parent, "Clock", "icon-clock", {0.5f, 1}, {-266, y - 5}, {30, 30}, kTextLight);
        // Coin figures in gold, as on the menu's coin counters.
        return Label(w, parent, valueName, "0", 26, {0.5f, 1}, {140, y}, {260, 40}, TextAnchor::MiddleRight, true,
                     coins ? kGold : kTextLight);
    };

    // ---- level-fail screen ----
    GameObject* fail = Overlay(w, screens, "levelFailMenu", {680, 460}, body, "");
    // The heading is a label of its own, with the overlay's title left empty, because the
    // controller gets it through `refs` and can change its words to suit the failure.
    Text* levelFailText = Label(w, body, "levelFailText", "Level Failed", 40, {0.5f, 1}, {0, -24}, {640, 56},
                                TextAnchor::MiddleCenter, true);
    levelFailText->color = kRed;
    Text* failCoins = row(body, "Coins", "CoinsText", -110, true);
    Text* failBalance = row(body, "Balance", "BalanceText", -160, true);
    Text* failTime = row(body, "Time", "TimeText", -210, false);
    GameObject* failButtons = Widget(w, body, "AllButton", {0.5f, 0}, {0, 30}, {460, 60});
    GameObject* failRestart = MakeButton(w, failButtons, "RestartButton", "Restart", {0, 0.5f}, {0, 0}, {});
    GameObject* failHome = MakeButton(w, failButtons, "HomeButton", "Home", {1, 0.5f}, {0, 0}, {}, kBlue);
    // Starts hidden so that Restart and Home can't be pressed as soon as the screen opens;
    // MoneyCounterFail holds the group as AllButton.
    failButtons->SetActive(false);
    AudioSource* failTicks = tickSource(fail);
    fail->AddComponentWith<MoneyCounterFail>([&](MoneyCounterFail& m) {
        // The list carries no names, so position alone tells the counter which figure is which:
        // coins, balance, time here, but coins, reward, balance on the complete screen. Reordering
        // a list would put amounts beside the wrong captions.
        m.rewradMoneyText = {failCoins, failBalance, failTime};
        m.rate = 0.05f;
        m.coinsSource = failTicks;
        m.coinsCountSound = tick;
        m.AllButton = failButtons;
    });
    refs.levelFailMenu = fail;
    refs.levelFailText = levelFailText;

    // ---- level-complete screen ----
    GameObject* complete = Overlay(w, screens, "levelCompleteMenu", {760, 560}, body, "Level Complete");
    GameObject* stars = Widget(w, body, "Stars", {0.5f, 1}, {0, -90}, {300, 80});
    for (int i = 0; i < 3; ++i) {
        // The middle star stands a little taller, as on a podium.
        const float size = i == 1 ? 76.0f : 64.0f;
        // For i = 0, 1, 2 the stars stand at x = -92, 0 and 92. The middle one is 76 in size and
        // raised by 6; the outer two are 64 and not raised.
        GameObject* star = StarIcon(w, stars, "Star" + std::to_string(i + 1), kCentre,
                                    {(i - 1) * 92.0f, i == 1 ? 6.0f : 0.0f}, size, true);
        // The missed-star cover lifts shortly after the stars appear.
        GameObject* cover = StarIcon(w, star, "Cover", kCentre, {0, 0}, size, false);
        // The cover is a child of its star with the same size and centre, so it hides the star
        // completely until it is lifted, and it moves with the star.
        star->AddComponentWith<StarActive>([&](StarActive& s) { s.Star = cover; });
    }
    // The whole row starts hidden. LevelCompleteScript and MoneyCounterAdd both receive it, so a
    // change to when the stars appear has to take both into account.
    stars->SetActive(false);
    Text* timeTaken = row(body, "Time", "timetocompleteLevel", -180, false);
    Text* coins = row(body, "Coins", "CoinsText", -225, true);
    Text* reward = row(body, "Reward", "RewardText", -270, true);
    Text* balance = row(body, "Balance", "BalanceText", -315, true);
    GameObject* doubleReward = VideoButton(w, body, "DoubleRewardButton", "2x Reward", {0.5f, 0}, {0, 110}, {260, 56});
    // Can be bound at once, since the call goes to Data directly and needs no controller of this
    // scene.
    OnPress(doubleReward, [] { Data::RequestRewardedAd(4); });
    GameObject* allButton = Widget(w, body, "AllButton", {0.5f, 0}, {0, 30}, {680, 60});
    GameObject* next = MakeButton(w, allButton, "NextButton", "Next", {1, 0.5f}, {0, 0}, {}, kGreen);
    GameObject* restart = MakeButton(w, allButton, "RestartButton", "Restart", kCentre, {0, 0}, {});
    GameObject* home = MakeButton(w, allButton, "HomeButton", "Home", {0, 0.5f}, {0, 0}, {}, kBlue);
    allButton->SetActive(false);
    AudioSource* ticks = tickSource(complete);
    // The pointer is kept because Next, Restart and Home on this screen are bound to the script at
    // the end, not to UIManagerObject. It also takes the loading screen, one of the reasons that
    // screen is built first.
    LevelCompleteScript* script = complete->AddComponentWith<LevelCompleteScript>([&](LevelCompleteScript& s) {
        s.timetocompleteLevel = timeTaken;
        s.nextbutton = next;
        s.restartButton = restart;
        s.LOADING = loading;
        s.starobj = stars;
    });
    complete->AddComponentWith<MoneyCounterAdd>([&](MoneyCounterAdd& m) {
        m.rewradMoneyText = {coins, reward, balance};
        m.rate = 0.05f;
        m.coinsSource = ticks;
        m.coinsCountSound = tick;
        m.AllButton = allButton;
        m.startsObj = stars;
        m.DoubleRewardBtn = doubleReward;
    });
    refs.levelCompleteMenu = complete;

    // ---- screens a keyboard or pad player moves through (focus, Esc / B for back) ----
    MarkScreen(objective, "Objective", okButton, okButton);
    MarkScreen(pause, "Pause", resume, resume);
    MarkScreen(timeUp, "TimeUp", timeUpHome, moreTime);
    // The two revive offers pass null where the other screens name the button for going back, so
    // Esc or B has no button to press there, and the focus starts on the button that accepts the
    // offer.
    MarkScreen(freeRevive, "FreeRevive", nullptr, continueButton);
    MarkScreen(review, "VideoRevive", nullptr, watch);
    MarkScreen(fail, "LevelFail", failHome, failRestart);
    MarkScreen(complete, "LevelComplete", home, next);

    // ---- the first-run hint panel of the screen's companion ----
    GameObject* info = Overlay(w, screens, "InfoPanel", {700, 380}, body, "How to Play");
    Label(w, body, "InfoText",
          "Follow the checkpoints and the arrow. Stand in a glowing zone until its ring is full to couple the "
          "tanker or fill it.",
          26, kCentre, {0, 20}, {620, 160});
    GameObject* infoOk = MakeButton(w, body, "InfoOkButton", "OK", {0.5f, 0}, {-130, 30}, {}, kGreen);
    GameObject* infoNever = MakeButton(w, body, "DontShowAgainButton", "Don't Show Again", {0.5f, 0}, {130, 30}, {},
                                       kBlue, {240, 60});
    // Hidden before the UIGameController that holds it is added, so the panel stays out of sight
    // until that controller or another caller shows it.
    info->SetActive(false);
    MarkScreen(info, "Info", infoOk, infoOk);
    // Before the screen controller: its own first step sets the time scale the level starts with.
    out.game = screens->AddComponentWith<UIGameController>([&](UIGameController& g) {
        g.InfoPanel = info;
        g.slider = drive.heightSlider;
    });
    OnPress(infoOk, Call(out.game, &UIGameController::HideInfo));
    OnPress(infoNever, Call(out.game, &UIGameController::HideInfoDontSeeAgain));
    // The slider may be unset, in which case height control is simply not wired. The new value is
    // dropped because the controller was given the slider itself above. The listener lives on the
    // driving controls, not on these screens, so it checks through a Ref that the controller still
    // exists.
    if (Slider* s = drive.heightSlider)
        s->onValueChanged.AddListener([game = Ref<UIGameController>(out.game)](float) {
            if (UIGameController* g = game.get()) g->Controll_Height();
        });
    OnPress(drive.BoostButton, Call(out.game, &UIGameController::Boostups));
    OnPress(drive.BoostStopButton, Call(out.game, &UIGameController::BoostDown));

    // ---- a continue panel shown on request ----
    GameObject* continuePanel = Overlay(w, screens, "ContinuePannel", {560, 240}, body, "Continue");
    Label(w, body, "Message", "Get ready to drive on.", 26, kCentre, {0, -10}, {500, 60});
    refs.ContinuePannel = continuePanel;

    // ---- shutter flash, then the loading screen over everything ----
    GameObject* shutter = Stretch(w, screens, "cameraShutter");
    Paint(shutter, Color::white, false);
    shutter->SetActive(false);
    refs.cameraShutter = shutter;
    // Siblings draw in order and this screen was made first, so without the move the later panels
    // and the shutter would cover it. A new screen with a picture of its own has to be made above
    // this line; the two objects added below draw nothing.
    loading->transform().SetAsLastSibling();

    // Markers with no picture of their own: the overlay screens draw whenever they are shown.
    GameObject* uicamera = w.CreateGameObject("uicamera", screens);
    uicamera->SetActive(false);
    GameObject* intro = w.CreateGameObject("AnimatedCamera", screens);
    intro->SetActive(false);
    refs.uicamera = uicamera;
    refs.AnimatedCamera = intro;

    // Placed on its own root object, so hiding the screens' canvas doesn't switch the controller
    // off.
    GameObject* uiObject = w.CreateGameObject("UIManagerObject");
    UIManagerObject* ui =
        uiObject->AddComponentWith<UIManagerObject>([&](UIManagerObject& u) { u.Configure(refs); });
    // Configure has run by this point, so fields of `refs` must be filled above it and not in the
    // wiring below.
    out.ui = ui;

    OnPress(okButton, Call(ui, &UIManagerObject::DisableObjectivePanel));
    OnPress(resume, Call(ui, &UIManagerObject::HidePauseMenu));
    OnPress(pauseRestart, Call(ui, &UIManagerObject::ReplayButtonEvent));
    OnPress(pauseHome, Call(ui, &UIManagerObject::RedirectToHome));
    // The closure copies i, so each button keeps its own number: the Tilt button still calls
    // SetControlls(2) after the loop has ended.
    for (int i = 0; i < 3; ++i)
        OnPress(schemeButtons[i], [ref = Ref<UIManagerObject>(ui), i] {
            if (UIManagerObject* u = ref.get()) u->SetControlls(i);
        });
    // More time once: the button goes when used.
    OnPress(moreTime, [ref = Ref<UIManagerObject>(ui), timer = Ref<TimeController>(drive.freeTimer),
                    button = Ref<GameObject>(moreTime)] {
        // The three references are checked one by one, so a timer that is gone doesn't keep the
        // dialog from closing. Nothing here shows the button again, so it stays hidden for as long
        // as this scene lives.
        if (TimeController* t = timer.get()) t->TimeReward();
        if (UIManagerObject* u = ref.get()) u->HideTimeUp();
        if (GameObject* b = button.get()) b->SetActive(false);
    });
    OnPress(timeUpRestart, Call(ui, &UIManagerObject::ReplayButtonEvent));
    OnPress(timeUpHome, Call(ui, &UIManagerObject::RedirectToHome));
    OnPress(continueButton, Call(ui, &UIManagerObject::FreeContinue));
    OnPress(reviveRestart, Call(ui, &UIManagerObject::ReplayButtonEvent));
    OnPress(reviveHome, Call(ui, &UIManagerObject::RedirectToHome));
    OnPress(watch, Call(ui, &UIManagerObject::VideoContinue));
    OnPress(failRestart, Call(ui, &UIManagerObject::ReplayButtonEvent));
    // This Home button calls RedirectHome, while those of the pause, time-up and free-revive
    // screens call RedirectToHome. They are separate methods of the controller, so check both when
    // changing how the player leaves a level.
    OnPress(failHome, Call(ui, &UIManagerObject::RedirectHome));
    // The complete screen's three buttons go to LevelCompleteScript, so a change to
    // UIManagerObject's restart or home handling doesn't reach them by itself.
    OnPress(next, Call(script, &LevelCompleteScript::NextButtonEvent));
    OnPress(restart, Call(script, &LevelCompleteScript::ReplayButtonEvent));
    OnPress(home, Call(script, &LevelCompleteScript::RedirectHome));
    return out;
}
