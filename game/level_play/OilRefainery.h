#pragma once
// A filling station started by the "Park" zone (OnParkRefinery) or, with
// isOilRefinery, by itself when enabled: a short cut-scene parks the truck
// under the station, then the ring fills while "Filling" is held. A full ring
// releases the truck, or completes the level with isCompleteLevel.

#include "engine/core/Core.h"

class Image;

class OilRefainery : public Component {
public:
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
    /// Start the sequence as soon as the station is enabled.
    bool isOilRefinery = false;
    /// A full ring completes the level instead of releasing the truck.
    bool isCompleteLevel = false;
    /// Filling runs without the button.
    bool isStartFilling = false;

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
    /// The Filled image under fillingImage, or null.
    Image* Fill() const;
    /// Sets the ring's fill (kept within 0..1) and shows it on the fill image.
    void SetFill(float amount);
    void Finish();

    /// The ring's fill; kept here so a ring without its fill image still completes.
    float fill_ = 0;
    /// The sequence has begun (it runs once).
    bool started_ = false;
};
