/*
 * Runs a refuelling station from a zone event to the release of the truck. RefineryProcess, called
 * through TriggerObject::OnOilRefinery, starts the StartProcess coroutine, which stages the
 * cut-scene and parks the truck. It then sets isStartFillingPark, the flag through which it hands
 * control to Update. Update raises the ring frame by frame and calls Finish when it is full.
 */
#include "game/level_play/OilParkRefainery.h"

#include "engine/input/Input.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/UIManagerObject.h"

void OilParkRefainery::Start() { isStartFillingPark = false; }

void OilParkRefainery::OnEnable() {
    // Subscribed while enabled and removed in OnDisable, so a disabled station does not react to
    // the event. The event carries no station, so each enabled subscriber receives it.
    TriggerObject::OnOilRefinery.Subscribe(this, &OilParkRefainery::RefineryProcess);
}

void OilParkRefainery::OnDisable() {
    TriggerObject::OnOilRefinery.Unsubscribe(this, &OilParkRefainery::RefineryProcess);
}

void OilParkRefainery::RefineryProcess() {
    // One sequence per station, however often it is asked.
    if (started_) return;
    started_ = true;
    StartCoroutine(StartProcess());
    if (isPatrollevel) ShowPart(Image_, true);
}

// The waits add up to 3.6 seconds, after which filling begins even if the button was never
// pressed. Driving controls go off before the truck is moved to its marker, and come back in
// Finish when the truck is released.
Routine OilParkRefainery::StartProcess() {
    co_await WaitForSeconds{0.5f};
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->StartCutSceneScreen();
    ShowPart(camera, true);
    SetDriveCameraControls(false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->SetPosition(position.get());
    if (isChangeMesh) ShowPart(oldmesh, true);
    co_await WaitForSeconds{0.1f};
    if (isAnimateObject) ShowPart(animatedObject, true);
    co_await WaitForSeconds{0.5f};
    if (isPatrollevel) ShowPart(Image_, false);
    co_await WaitForSeconds{2.5f};
    isStartFillingPark = true;
    // Filling is counted from an empty ring, whatever an earlier button press had added during the
    // cut-scene.
    SetFill(0);
}

void OilParkRefainery::EnableEffect() { ShowPart(arrow, true); }

void OilParkRefainery::Update() {
    // A press only counts at a station that has begun its sequence: pressed
    // anywhere else it would fill (and finish) a station the truck never reached.
    const bool pressed = started_ && world().Service<Input>().GetButtonDown("FillingPark");
    // One press is enough: it latches the flag, and later frames keep filling after the button is
    // released.
    if (pressed || isStartFillingPark) {
        isStartFillingPark = true;
        ShowPart(effect, true);
        ShowPart(arrow, true);
        if (isChangeMesh) {
            ShowPart(oldmesh, false);
            ShowPart(newmesh, true);
        }
        ShowPart(fillingImage, true);
        SetFill(ring_.fill() + kFillStep);
        // Below full, the effect and arrow stay on; the lines that hide them are reached just on
        // frames without filling.
        if (ring_.fill() < 1) return;
        Finish();
    }
    ShowPart(effect, false);
    ShowPart(arrow, false);
}

void OilParkRefainery::Finish() {
    UIManagerObject* ui = UIManagerObject::instance.get();
    // This branch leaves the cut-scene camera on and the driving controls off, since the level is
    // ending.
    if (isCompleteLevel) {
        // The truck stays parked under the station while the level completes.
        if (ui) ui->ShowLevelCompleteAfter(1);
        gameObject().SetActive(false);
        return;
    }
    ShowPart(camera, false);
    if (ui) ui->EndCutSceneScreen();
    ShowPart(fillingImage, false);
    ShowPart(animatedObject, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->AfterRefaineryProcess();
    gameObject().SetActive(false);
    SetDriveCameraControls(true);
}
