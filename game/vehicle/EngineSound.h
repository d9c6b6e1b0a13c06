#pragma once
// EngineSound: the truck's engine note, on an audio source of its own object.
// It loops the engine clip while the vehicle's controller drives and follows
// the road speed: pitch rises from idle with km/h, louder under the gas,
// softer heard from inside the cab. A disabled controller (finish line,
// cut-scenes) idles; a switched-off vehicle is silent with its object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AudioSource;
class VehicleController;

class EngineSound : public Component {
public:
    /// Pitch at a standstill and the pitch gained per km/h.
    float idlePitch = 0.8f;
    float pitchPerKmh = 0.012f;
    float maxPitch = 2.0f;
    /// Volume at idle and with the gas fully down.
    float idleVolume = 0.35f;
    float fullVolume = 0.7f;
    /// Volume factor heard from the cab view.
    float interiorFactor = 0.6f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<AudioSource> source_;
    Ref<VehicleController> vehicle_;
};
