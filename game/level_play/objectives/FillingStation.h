#pragma once
// What the two kinds of filling station share: their options and scene objects,
// kept whole; their ring; and switching the driving camera rig's controls off
// and on around the cut-scene.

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

/// The base of both kinds of station: the options and scene objects the builder hands over, kept
/// whole, under the names the game gives them, and the filling ring's progress.
class FillingStation : public Component {
public:
    /// The station's options as the level's content gives them.
    StationDef settings;
    /// The station's scene objects (see StationParts for each).
    StationParts parts;
    Ref<GameObject>& position = parts.position;
    Ref<GameObject>& camera = parts.camera;
    Ref<GameObject>& animatedObject = parts.animatedObject;
    Ref<GameObject>& fillingImage = parts.fillingImage;
    Ref<GameObject>& effect = parts.effect;
    Ref<GameObject>& arrow = parts.arrow;
    Ref<GameObject>& driveCamera = parts.driveCamera;
    /// A full ring completes the level instead of releasing the truck.
    bool& isCompleteLevel = settings.isCompleteLevel;

    /// Takes the station's options and its scene objects.
    void Configure(const StationDef& def, const StationParts& sceneParts);
    void Validate(std::vector<std::string>& missing) const override { parts.RequireShared(missing); }

protected:
    void SetFill(float amount) { ring_.Set(fillingImage, amount); }

    StationRing ring_;
    /// The sequence has begun (it runs once).
    bool started_ = false;
};
