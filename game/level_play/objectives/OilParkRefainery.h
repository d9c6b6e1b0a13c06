#pragma once
// A filling station started by the "FuelPark" zone (OnOilRefinery): the truck
// is parked under the station in a cut-scene, and one press of "FillingPark"
// fills the ring to the end. Options swap the station's mesh while filling,
// show a patrol picture and start the station's animation.

#include "engine/core/Core.h"
#include "game/level_play/objectives/FillingStation.h"

class OilParkRefainery : public Component {
public:
    /// Marker where the truck is parked.
    Ref<GameObject> position;
    /// The station animation.
    Ref<GameObject> animatedObject;
    /// The station's cut-scene camera.
    Ref<GameObject> camera;
    /// Shown while filling.
    Ref<GameObject> effect, arrow;
    /// The filling ring; its first child carries the fill image.
    Ref<GameObject> fillingImage;
    /// Swapped when filling starts, with isChangeMesh.
    Ref<GameObject> oldmesh, newmesh;
    /// The patrol picture, with isPatrollevel.
    Ref<GameObject> Image_;
    /// The driving camera rig, off while the station's camera has the view.
    Ref<GameObject> driveCamera;
    /// The station's options as the level's content gives them.
    StationDef settings;
    /// A full ring completes the level instead of releasing the truck.
    bool& isCompleteLevel = settings.isCompleteLevel;
    bool& isChangeMesh = settings.isChangeMesh;
    bool& isAnimateObject = settings.isAnimateObject;
    bool& isPatrollevel = settings.isPatrollevel;
    /// Filling runs without the button; cleared at the first frame.
    bool isStartFillingPark = false;

    /// Takes the station's options and its scene objects.
    void Configure(const StationDef& def, const StationParts& parts);

    /// Fill added per frame; a full ring takes 250 frames.
    static constexpr float kFillStep = 0.004f;

    void Validate(std::vector<std::string>& missing) const override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts the station sequence (OnOilRefinery while enabled).
    void RefineryProcess();
    /// The sequence: cut-scene, park the truck, options, arm the ring.
    Routine StartProcess();
    /// Shows `arrow` (for scene bindings).
    void EnableEffect();

private:
    void SetFill(float amount) { ring_.Set(fillingImage, amount); }
    void Finish();

    StationRing ring_;
    /// The sequence has begun (it runs once).
    bool started_ = false;
};
