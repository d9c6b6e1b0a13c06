/*
 * Start settles the water level once, and LateUpdate then turns speed, pedals and wheel positions
 * into a rate for each emitter. InWater decides between dust and spray: a wet wheel raises no dust
 * and, when fast enough, feeds its spray. Rates are set anew each frame, so when the vehicle stops
 * being driven the smoke falls back to its idle rate.
 */
#include "game/vehicle/VehicleEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/WheeledBody.h"

void VehicleEffects::Start() {
    vehicle_ = GetComponent<VehicleController>();
    // A level set beforehand is kept. Otherwise the highest lake counts, and without lakes the
    // value stays at -infinity, for which InWater answers false.
    if (std::isfinite(waterLevel)) return;
    // Lakes are carved below the water level, so a wheel below it is in a lake.
    for (GameObject* go : world().AllObjects())
        if (go->name == "Lake") waterLevel = std::max(waterLevel, go->transform().position().y);
}

bool VehicleEffects::InWater(int wheel) const {
    const VehicleController* v = vehicle_.get();
    if (!v || !std::isfinite(waterLevel) || wheel < 0 || wheel >= static_cast<int>(v->settings().wheels.size()))
        return false;
    const float radius = v->settings().wheels[static_cast<size_t>(wheel)].radius;
    return v->WheelPose(wheel).position.y - radius < waterLevel;
}

void VehicleEffects::LateUpdate() {
    const VehicleController* v = vehicle_.get();
    const bool driving = v && v->isActiveAndEnabled();
    const float kmh = driving && std::isfinite(v->speed()) ? std::fabs(v->speed()) : 0.0f;
    const VehicleInput& in = v ? v->lastInput() : VehicleInput{};
    const float gas = driving ? std::clamp(std::max(in.throttle, in.brake), 0.0f, 1.0f) : 0.0f;
    for (const Ref<ParticleSystem>& p : exhaust)
        if (ParticleSystem* s = p.get()) s->rateOverTime = exhaustIdleRate + exhaustThrottleRate * gas;

    const WheeledBody* body = v ? v->wheels() : nullptr;
    const bool grounded = body && body->isGrounded();
    for (const WheelEmitter& e : dust) {
        ParticleSystem* s = e.system.get();
        if (!s) continue;
        const bool rolling = grounded && kmh > dustMinKmh && !InWater(e.wheel);
        // With the defaults, 24 km/h gives (24 - 4) * 0.9 = 18, and the cap of 45 is reached at 54
        // km/h.
        s->rateOverTime = rolling ? std::min(dustMaxRate, (kmh - dustMinKmh) * dustPerKmh) : 0.0f;
    }
    for (const WheelEmitter& e : splash) {
        ParticleSystem* s = e.system.get();
        if (!s) continue;
        // `driving` also guarantees that `v` is not null for the WheelPose call below.
        const bool wet = driving && kmh > splashMinKmh && InWater(e.wheel);
        s->rateOverTime = wet ? std::min(splashMaxRate, kmh * splashPerKmh) : 0.0f;
        if (wet) {
            Vector3 at = v->WheelPose(e.wheel).position;
            at.y = waterLevel;
            s->transform().SetPosition(at);
        }
    }
}
