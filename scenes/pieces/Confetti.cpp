/*
 * Sets up one looping particle emitter on the object passed in and returns it, with every setting
 * made inside the callback.
 */
#include "scenes/pieces/Confetti.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"

namespace pieces {

ParticleSystem* AddConfetti(GameObject* go, float spread) {
    return go->AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
        p.loop = true;
        p.duration = 3;
        p.playOnAwake = true;
        p.rateOverTime = 110;
        p.startLifetime = 3.2f;
        p.startSpeed = 10;
        p.startSize = 0.5f;
        p.coneAngle = 40;
        p.shapeRadius = spread;
        // Light paper: thrown high, it sinks slowly and keeps its colour to the ground.
        p.gravityModifier = 0.32f;
        p.endSizeFactor = 0.8f;
        p.endAlpha = 0.7f;
        // At 110 bits a second, each living 3.2 s, about 352 are in flight, so 400 leaves room;
        // raise it along with the rate or lifetime.
        p.maxParticles = 400;
        p.palette = {{0.95f, 0.2f, 0.25f, 1}, {1.0f, 0.8f, 0.1f, 1}, {0.2f, 0.75f, 0.35f, 1},
                     {0.25f, 0.5f, 1.0f, 1},  {0.9f, 0.35f, 0.9f, 1}, {1, 1, 1, 1}};
    });
}

}  // namespace pieces
