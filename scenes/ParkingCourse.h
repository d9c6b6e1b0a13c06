#pragma once
// The scene pieces of a parking course, built under its level content from the
// course's bay, hurdles and security scan, and the scene-wide cameras and
// blinker the parking pieces share.
//
// Meshes are shared between hurdles of a kind (and between courses for the
// fixed shapes); a hurdle's first mesh renderer gets its own material copy
// the first time the blinker paints it, so only the touched hurdle flashes.

#include "engine/core/World.h"

class EnvironmentTerrain;
class LevelContent;
struct LevelDef;

/// Builds what `def` has of a parking course under `root` (the level content, inactive) on
/// `terrain`, and sets the parking fields of `content`. The scan gauge goes on `gaugeCanvas`
/// (the driving canvas, hidden until the zone is live), or under `root` when there is none.
void BuildParkingCourse(World& world, const LevelDef& def, const EnvironmentTerrain& terrain, GameObject* root,
                        LevelContent& content, GameObject* gaugeCanvas);

/// The cameras the parking pieces switch to, both built switched off.
struct ParkingCameras {
    /// Moved to a touched hurdle; its child camera looks down at it from the side.
    GameObject* killCam = nullptr;
    /// Placed on the bay's trigger on arrival; its child carries the camera and the look-at constraint.
    GameObject* parkingEndCamera = nullptr;
};

/// The kill camera, the parking end camera and the scene's blinker (OnBlink).
ParkingCameras BuildParkingCameras(World& world);
