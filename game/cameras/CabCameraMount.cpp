/*
 * Pins its object to a seat point in the player vehicle, copying the vehicle's full rotation so
 * that pitch and roll carry over. The vehicle is looked up anew in each LateUpdate; with none
 * found, the object keeps its last pose.
 */
#include "game/cameras/CabCameraMount.h"

#include "engine/core/Core.h"
#include "game/cameras/CameraChanger.h"
#include "game/level_play/LevelManger.h"
#include "sdk/vehicle/VehicleController.h"

void CabCameraMount::LateUpdate() {
    const VehicleController* vehicle = nullptr;
    if (const CameraChanger* changer = GetComponentInParent<CameraChanger>(true)) vehicle = changer->vehicleController.get();
    if (!vehicle)
        if (const LevelManger* manager = LevelManger::instance.get()) vehicle = manager->vehicleController.get();
    if (!vehicle) return;
    const Transform& body = vehicle->transform();
    transform().SetPositionAndRotation(body.TransformPoint(seat), body.rotation());
}
