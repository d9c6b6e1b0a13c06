/*
 * Gives a caller's particle system one of three fixed looks: exhaust, dust or splash. No function
 * here writes an emission rate, so that stays as the caller set it.
 */
#include "scenes/models/VehicleEmitters.h"

#include "engine/anim/ParticleSystem.h"

void LookOfExhaust(ParticleSystem& p) {
    p.startLifetime = 2.2f;
    p.startSpeed = 1.6f;
    p.startSize = 0.32f;
    p.endSizeFactor = 4.5f;
    p.startColor = Color(0.34f, 0.34f, 0.35f, 0.38f);
    p.endAlpha = 0;
    p.gravityModifier = -0.06f;  // warm smoke rises
    p.coneAngle = 10;
    p.shapeRadius = 0.05f;
    p.maxParticles = 120;
    p.worldSpace = true;
}

// Unlike the exhaust, gravity is slightly positive here, 0.04 against -0.06, so dust sinks a
// little instead of rising.
void LookOfDust(ParticleSystem& p) {
    p.startLifetime = 1.8f;
    p.startSpeed = 2.4f;
    p.startSize = 0.7f;
    p.endSizeFactor = 3.5f;
    p.startColor = Color(0.56f, 0.48f, 0.37f, 0.45f);
    p.endAlpha = 0;
    p.gravityModifier = 0.04f;
    p.coneAngle = 30;
    p.shapeRadius = 0.25f;
    p.maxParticles = 150;
    p.worldSpace = true;
}

void LookOfSplash(ParticleSystem& p) {
    p.startLifetime = 0.9f;
    p.startSpeed = 4.5f;
    p.startSize = 0.3f;
    p.endSizeFactor = 2.2f;
    p.startColor = Color(0.86f, 0.91f, 0.96f, 0.7f);
    // Only the splash writes a palette, so a system restyled from splash to dust would keep these
    // water colours.
    p.palette = {Color(0.86f, 0.91f, 0.96f, 0.7f), Color(0.7f, 0.8f, 0.88f, 0.6f), Color(1, 1, 1, 0.75f)};
    p.endAlpha = 0;
    p.gravityModifier = 1;
    p.coneAngle = 32;
    p.shapeRadius = 0.35f;
    p.maxParticles = 200;
    p.worldSpace = true;
}
