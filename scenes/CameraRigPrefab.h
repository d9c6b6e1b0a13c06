#pragma once
// The gameplay scene's driving camera rig ("drive_camera"): the switcher
// (CameraChanger) on the rig object and, as its children tagged
// "VehicleCamera", the orbit camera (index 0), the chase camera (index 1) and
// the cab view (index 2, an interior view). Their distances and heights come
// from the framing of the vehicle the level will spawn (vehicles.json,
// "camera"). The bottom bar and the orbit camera's drag area go under the
// driving-controls canvas.

#include <vector>

#include "engine/core/World.h"
#include "scenes/content/VehicleDef.h"

/// The rig's objects, for the scene builder and tests.
struct CameraRig {
    GameObject* rig = nullptr;
    GameObject* orbit = nullptr;
    GameObject* chase = nullptr;
    GameObject* cab = nullptr;
    GameObject* BottomBar = nullptr;
    GameObject* touchpad = nullptr;
};

/// Tag the rig's cameras carry.
inline constexpr const char* kVehicleCameraTag = "VehicleCamera";

/// The entry of `vehicles` the level manager will spawn ("SELECTEDPlayer", the
/// first entry when out of range); null when the list is empty.
const VehicleDef* SelectedVehicleDef(const std::vector<VehicleDef>& vehicles);

/// Builds the rig framed for `vehicle` (defaults when null), inactive: switch it
/// on once the level manager has spawned the vehicle, so the rig's cameras find
/// it when they are enabled. `controls` (may be null) receives the bottom bar
/// and the drag area.
CameraRig BuildCameraRig(World& world, const VehicleDef* vehicle, GameObject* controls);
