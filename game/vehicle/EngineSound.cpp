/*
 * Finds or adds the audio source once, then turns the vehicle's speed and pedals into pitch and
 * volume every frame. Awake must come first, since it fills the two references the other methods
 * read. With no source both do nothing, and Update also needs the vehicle.
 */
#include "game/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/sound/ClipLibrary.h"
#include "sdk/vehicle/VehicleController.h"

void EngineSound::Awake() {
    vehicle_ = GetComponentInParent<VehicleController>();
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) s = gameObject().AddComponent<AudioSource>();
    if (!s->clip)
        if (const ClipLibrary* clips = world().FindService<ClipLibrary>()) s->clip = clips->Get(ClipLibrary::EngineLoop);
    s->loop = true;
    source_ = s;
}

void EngineSound::OnEnable() {
    if (AudioSource* s = source_.get(); s && !s->isPlaying()) s->Play();
}

void EngineSound::Update() {
    AudioSource* s = source_.get();
    const VehicleController* v = vehicle_.get();
    if (!s || !v) return;
    const bool driving = v->isActiveAndEnabled();
    const float kmh = driving ? std::fabs(v->speed()) : 0.0f;
    // The brake pedal drives in reverse, so either pedal loads the engine.
    const VehicleInput& in = v->lastInput();
    const float gas = driving ? std::clamp(std::max(in.throttle, in.brake), 0.0f, 1.0f) : 0.0f;
    // With the defaults, 50 km/h gives 0.8 + 0.6 = 1.4 and the cap of 2.0 is reached at 100 km/h;
    // a speed that is not finite counts as a standstill.
    s->pitch = std::min(maxPitch, idlePitch + pitchPerKmh * (std::isfinite(kmh) ? kmh : 0.0f));
    s->volume = (idleVolume + (fullVolume - idleVolume) * gas) * (v->interiorSound ? interiorFactor : 1.0f);
    if (!s->isPlaying() && s->clip) s->Play();
}
