#pragma once
// How the vehicles' smoke, dust and spray look: the particle settings shared
// by the gameplay trucks (whose VehicleEffects sets the rates) and the showroom.

class ParticleSystem;

/// Grey smoke rising and spreading out of a stack, fading as it goes.
void LookOfExhaust(ParticleSystem& p);
/// Brown dust thrown up and back off a tyre, billowing.
void LookOfDust(ParticleSystem& p);
/// Water thrown up round a wheel and falling back.
void LookOfSplash(ParticleSystem& p);
