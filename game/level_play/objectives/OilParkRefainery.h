#pragma once
// A filling station started by the "FuelPark" zone (OnOilRefinery): the truck
// is parked under the station in a cut-scene, and one press of "FillingPark"
// fills the ring to the end. Options swap the station's mesh while filling,
// show a patrol picture and start the station's animation.

#include "game/level_play/objectives/FillingStation.h"

class OilParkRefainery : public FillingStation {
public:
    /// Swapped when filling starts (isChangeMesh), and the patrol picture (isPatrollevel).
    Ref<GameObject>& oldmesh = parts.oldmesh;
    Ref<GameObject>& newmesh = parts.newmesh;
    Ref<GameObject>& Image_ = parts.Image_;
    bool& isChangeMesh = settings.isChangeMesh;
    bool& isAnimateObject = settings.isAnimateObject;
    bool& isPatrollevel = settings.isPatrollevel;
    /// Filling runs without the button; cleared at the first frame.
    bool isStartFillingPark = false;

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
    void Finish();
};
