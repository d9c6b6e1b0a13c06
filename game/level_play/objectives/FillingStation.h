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

/// The scene objects of one station, as its builder hands them over; a station keeps them
/// whole as one member, under the names the game gives them.
struct StationParts {
    /// Marker where the truck is parked.
    Ref<GameObject> position;
    /// The station's cut-scene camera.
    Ref<GameObject> camera;
    /// The station animation (filling arm).
    Ref<GameObject> animatedObject;
    /// The filling ring; its first child carries the fill image.
    Ref<GameObject> fillingImage;
    /// Shown while filling.
    Ref<GameObject> effect, arrow;
    /// "FuelPark" only: swapped when filling starts (isChangeMesh), and the patrol picture (isPatrollevel).
    Ref<GameObject> oldmesh, newmesh;
    Ref<GameObject> Image_;
    /// The driving camera rig: its controls are off while the station's camera has the view.
    Ref<GameObject> driveCamera;

    /// Names the parts every station needs that are unset.
    void RequireShared(std::vector<std::string>& missing) const;
};

/// Hands the driving camera rig `rig` its controls back (true), or takes them for a station's cut-scene.
void SetDriveCameraControls(const Ref<GameObject>& rig, bool on);
