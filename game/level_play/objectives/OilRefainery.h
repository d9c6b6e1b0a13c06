#pragma once
// A filling station started by the "Park" zone (OnParkRefinery) or, with
// isOilRefinery, by itself when enabled: a short cut-scene parks the truck
// under the station, then the ring fills while "Filling" is held. A full ring
// releases the truck, or completes the level with isCompleteLevel.

#include "engine/core/Core.h"
#include "game/level_play/objectives/FillingStation.h"

class OilRefainery : public Component {
public:
    /// The station's scene objects, kept whole (see StationParts for each).
    StationParts parts;
    Ref<GameObject>& position = parts.position;
    Ref<GameObject>& camera = parts.camera;
    Ref<GameObject>& animatedObject = parts.animatedObject;
    Ref<GameObject>& fillingImage = parts.fillingImage;
    Ref<GameObject>& effect = parts.effect;
    Ref<GameObject>& arrow = parts.arrow;
    Ref<GameObject>& driveCamera = parts.driveCamera;
    /// The station's options as the level's content gives them.
    StationDef settings;
    /// Start the sequence as soon as the station is enabled.
    bool& isOilRefinery = settings.isOilRefinery;
    /// A full ring completes the level instead of releasing the truck.
    bool& isCompleteLevel = settings.isCompleteLevel;
    /// Filling runs without the button.
    bool& isStartFilling = settings.isStartFilling;

    /// Takes the station's options and its scene objects.
    void Configure(const StationDef& def, const StationParts& sceneParts);

    /// Fill added per frame; a full ring takes 201 frames.
    static constexpr float kFillStep = 0.005f;

    void Validate(std::vector<std::string>& missing) const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts the station sequence (OnParkRefinery while enabled).
    void RefineryProcess();
    /// The sequence: cut-scene, park the truck, start the arm, arm the ring.
    Routine StartProcess();

private:
    void SetFill(float amount) { ring_.Set(fillingImage, amount); }
    void Finish();

    StationRing ring_;
    /// The sequence has begun (it runs once).
    bool started_ = false;
};
