/*
 * Runs one station sequence from the zone event to a released truck or a completed level.
 * RefineryProcess starts the coroutine once; StartProcess parks the truck and, after waits of 3.6
 * s in all, sets isStartFillingPark. From then on Update adds a step each frame until Finish
 * switches the station off. A button press during the cut-scene sets the same flag early.
 */
#include "game/level_play/objectives/OilParkRefainery.h"

#include "engine/input/Input.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"

void OilParkRefainery::Validate(std::vector<std::string>& missing) const {
    FillingStation::Validate(missing);
    Require(missing, "oldmesh", oldmesh);
    Require(missing, "newmesh", newmesh);
    Require(missing, "Image_", Image_);
}

void OilParkRefainery::Start() { isStartFillingPark = false; }

void OilParkRefainery::OnEnable() {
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
    // The picture stays up for the first three waits of StartProcess: 0.5 + 0.1 + 0.5, about 1.1
    // s.
    if (isPatrollevel) Show(Image_, true);
}

Routine OilParkRefainery::StartProcess() {
    co_await WaitForSeconds{0.5f};
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->StartCutSceneScreen();
    Show(camera, true);
    SetDriveCameraControls(driveCamera, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->SetPosition(position.get());
    if (isChangeMesh) Show(oldmesh, true);
    co_await WaitForSeconds{0.1f};
    if (isAnimateObject) Show(animatedObject, true);
    co_await WaitForSeconds{0.5f};
    if (isPatrollevel) Show(Image_, false);
    co_await WaitForSeconds{2.5f};
    isStartFillingPark = true;
    // The ring starts from 0 here even if an early press had already filled part of it.
    SetFill(0);
}

void OilParkRefainery::EnableEffect() { Show(arrow, true); }

void OilParkRefainery::Update() {
    // A press only counts at a station that has begun its sequence: pressed
    // anywhere else it would fill (and finish) a station the truck never reached.
    const bool pressed = started_ && world().Service<Input>().GetButtonDown("FillingPark");
    if (pressed || isStartFillingPark) {
        // GetButtonDown reports a press for one frame only, so it is latched here and filling
        // carries on by itself.
        isStartFillingPark = true;
        Show(effect, true);
        Show(arrow, true);
        if (isChangeMesh) {
            Show(oldmesh, false);
            Show(newmesh, true);
        }
        Show(fillingImage, true);
        // The step is per frame, not per second: about 250 frames take some 4.2 s at 60 frames a
        // second and 8.3 s at 30.
        SetFill(ring_.fill() + kFillStep);
        if (ring_.fill() < 1) return;
        Finish();
    }
    // Reached on idle frames and on the frame the ring fills; while it is still filling, the
    // return above keeps both objects on.
    Show(effect, false);
    Show(arrow, false);
}

void OilParkRefainery::Finish() {
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (isCompleteLevel) {
        // The truck stays parked under the station while the level completes.
        if (ui) ui->ShowLevelCompleteAfter(1);
        gameObject().SetActive(false);
        return;
    }
    Show(camera, false);
    if (ui) ui->EndCutSceneScreen();
    Show(fillingImage, false);
    Show(animatedObject, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->AfterRefaineryProcess();
    gameObject().SetActive(false);
    SetDriveCameraControls(driveCamera, true);
}
