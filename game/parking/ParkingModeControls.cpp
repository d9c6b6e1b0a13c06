/*
 * Raises the vehicle controller's steering and braking values once, in Start, on top of whatever
 * they already hold.
 */
#include "game/parking/ParkingModeControls.h"

#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/VehicleController.h"

void ParkingModeControls::Start() {
    if (!PrefsManager::Rules().widensSteering) {
        SetEnabled(false);
        return;
    }
    if (!_vehicleController) _vehicleController = GetComponentInParent<VehicleController>(true);
    VehicleController* vc = _vehicleController.get();
    if (!vc) return;
    vc->lowSpeedSteerAngle += turnAngle;
    // With a turnAngle of 5 the low-speed lock grows by 5 and this one by 15.
    vc->highSpeedSteerAngle += turnAngle + kHighSpeedExtra;
    vc->brakeSmoothing += kBrakeSmoothingExtra;
}
