#pragma once
// What the two kinds of filling station share: their ring, and switching
// their parts and the driving camera rig on and off around the cut-scene.

#include "engine/core/Core.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelSettings.h"

/// A station's filling ring: the fill is kept here, so a ring without its fill
/// image still completes, and shown on the Image under the ring object's first child.
class StationRing {
public:
    float fill() const { return fill_; }
    /// Sets the fill (kept within 0..1) and shows it on `ring`'s fill image, if it has one.
    void Set(const Ref<GameObject>& ring, float amount);

private:
    float fill_ = 0;
};

/// The scene objects of one station, as its builder hands them over (any may be null).
struct StationParts {
    /// Marker where the truck is parked.
    GameObject* position = nullptr;
    /// The station's cut-scene camera.
    GameObject* camera = nullptr;
    /// The station animation (filling arm).
    GameObject* animatedObject = nullptr;
    /// The filling ring; its first child carries the fill image.
    GameObject* fillingImage = nullptr;
    /// Shown while filling.
    GameObject* effect = nullptr;
    GameObject* arrow = nullptr;
    /// "FuelPark" only: swapped when filling starts, and the patrol picture.
    GameObject* oldmesh = nullptr;
    GameObject* newmesh = nullptr;
    GameObject* Image_ = nullptr;
    /// The driving camera rig: its controls are off while the station's camera has the view.
    GameObject* driveCamera = nullptr;
};

/// Hands the driving camera rig `rig` its controls back (true), or takes them for a station's cut-scene.
void SetDriveCameraControls(const Ref<GameObject>& rig, bool on);
