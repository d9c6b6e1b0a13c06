#pragma once
// A filling station started by the "FuelPark" zone (OnOilRefinery): the truck
// is parked under the station in a cut-scene, and one press of "FillingPark"
// fills the ring to the end. Options swap the station's mesh while filling,
// show a patrol picture and start the station's animation.

#include "engine/core/Core.h"
#include "game/level_play/objectives/FillingStation.h"

class OilParkRefainery : public Component {
public:
    /// The station's scene objects, kept whole (see StationParts for each).
    StationParts parts;
    Ref<GameObject>& position = parts.position;
    Ref<GameObject>& camera = parts.camera;
    Ref<GameObject>& animatedObject = parts.animatedObject;
    Ref<GameObject>& fillingImage = parts.fillingImage;
    Ref<GameObject>& effect = parts.effect;
    Ref<GameObject>& arrow = parts.arrow;
    Ref<GameObject>& oldmesh = parts.oldmesh;
    Ref<GameObject>& newmesh = parts.newmesh;
    Ref<GameObject>& Image_ = parts.Image_;
    Ref<GameObject>& driveCamera = parts.driveCamera;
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
    void Configure(const StationDef& def, const StationParts& sceneParts);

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
