#include "game/level_play/objectives/OilRefainery.h"

#include "engine/input/Input.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"

void OilRefainery::OnEnable() {
    TriggerObject::OnParkRefinery.Subscribe(this, &OilRefainery::RefineryProcess);
    if (isOilRefinery) RefineryProcess();
}

void OilRefainery::OnDisable() { TriggerObject::OnParkRefinery.Unsubscribe(this, &OilRefainery::RefineryProcess); }

void OilRefainery::RefineryProcess() {
    // One sequence per station, however often it is asked.
    if (started_) return;
    started_ = true;
    StartCoroutine(StartProcess());
}

Routine OilRefainery::StartProcess() {
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (ui) ui->StartCutSceneScreen();
    Show(camera, true);
    SetDriveCameraControls(driveCamera, false);
    co_await WaitForSeconds{0.1f};
    if (LevelManger* manager = LevelManger::instance.get()) manager->SetPosition(position.get());
    co_await WaitForSeconds{3.0f};
    Show(animatedObject, true);
    co_await WaitForSeconds{3.0f};
    SetFill(0);
    isStartFilling = true;
}

void OilRefainery::Update() {
    // The button only counts at a station that has begun its sequence: held
    // anywhere else it would fill (and finish) a station the truck never reached.
    const bool held = started_ && world().Service<Input>().GetButton("Filling");
    if (!held && !isStartFilling) {
        Show(effect, false);
        Show(arrow, false);
        return;
    }
    isStartFilling = true;
    Show(fillingImage, true);
    SetFill(ring_.fill() + kFillStep);
    Show(effect, true);
    Show(arrow, true);
    if (ring_.fill() >= 1) Finish();
}

void OilRefainery::Finish() {
    if (isCompleteLevel) {
        // The truck stays parked under the station while the level completes.
        gameObject().SetActive(false);
        if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(1);
        return;
    }
    Show(camera, false);
    SetDriveCameraControls(driveCamera, true);
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (ui) ui->EndCutSceneScreen();
    Show(fillingImage, false);
    Show(animatedObject, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->AfterRefaineryProcess();
    gameObject().SetActive(false);
    if (ui) Show(ui->CutSceneObject, false);
    Show(effect, false);
    Show(arrow, false);
}
