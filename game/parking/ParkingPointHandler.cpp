/*
 * Turns the truck's arrival into a win. The trigger schedules the completion screen first, then
 * swaps the drive camera for the end camera, freezes the truck and shows the confetti. The
 * managers are looked up on each call, and a missing one only skips its own step.
 */
#include "game/parking/ParkingPointHandler.h"

#include "engine/physics/Collider.h"
#include "game/common/SceneNames.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/parking/ParkingVehicle.h"
#include "sdk/constraints/LookAtConstraint.h"

void ParkingPointHandler::Validate(std::vector<std::string>& missing) const {
    Require(missing, "arrows", arrows);
    Require(missing, "confetti", confetti);
}

void ParkingPointHandler::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    // The screen controller ignores repeats, so a second collider of the truck changes nothing there.
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(kCompleteDelay);
    Show(arrows, false);
    LevelManger* manager = LevelManger::instance.get();
    if (manager) Show(manager->drive_camera, false);
    GameObject* truck = parking::PlayerVehicle();
    // ShowEndCamera dereferences its argument, so the touching object stands in when there is no
    // spawned vehicle.
    ShowEndCamera(truck ? truck : &other.gameObject());
    parking::FreezePlayerVehicle();
    Show(confetti, true);
}

void ParkingPointHandler::ShowEndCamera(GameObject* truck) {
    LevelManger* manager = LevelManger::instance.get();
    GameObject* camera = manager ? manager->parkingEndCamera.get() : nullptr;
    if (!camera) return;
    camera->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    if (LookAtConstraint* look = camera->GetComponentInChildren<LookAtConstraint>(true)) {
        look->SetSources({ConstraintSource(&truck->transform(), 1)});
        look->constraintActive = true;
    }
    // Switched on last, once it is placed and aimed, so it does not show its old pose first.
    camera->SetActive(true);
}
