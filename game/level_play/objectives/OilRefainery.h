#pragma once
// A filling station started by the "Park" zone (OnParkRefinery) or, with
// isOilRefinery, by itself when enabled: a short cut-scene parks the truck
// under the station, then the ring fills while "Filling" is held. A full ring
// releases the truck, or completes the level with isCompleteLevel.

#include "game/level_play/objectives/FillingStation.h"

class OilRefainery : public FillingStation {
public:
    /// Start the sequence as soon as the station is enabled.
    bool& isOilRefinery = settings.isOilRefinery;
    /// Filling runs without the button.
    bool& isStartFilling = settings.isStartFilling;

    /// Fill added per frame; a full ring takes 201 frames.
    static constexpr float kFillStep = 0.005f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts the station sequence (OnParkRefinery while enabled).
    void RefineryProcess();
    /// The sequence: cut-scene, park the truck, start the arm, arm the ring.
    Routine StartProcess();

private:
    void Finish();
};
