#include "sdk/vehicle/HelicopterController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/vehicle/MobileInputManager.h"

namespace {

// How fast a tilted body is turned back to level (1/s): a knock settles in about a second.
constexpr float kLevelRate = 3.0f;
constexpr float kStandardGravity = 9.81f;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
/// A tuning value that must be finite and at least `least`; `fallback` otherwise.
float Tuning(float v, float least, float fallback) { return Finite(v) && v >= least ? v : fallback; }

}  // namespace

void HelicopterController::Awake() {
    rigidbody_ = GetComponent<Rigidbody>();
    if (!rigidbody_) Log::Error("HelicopterController on '" + name() + "' needs a Rigidbody on its object");
}

void HelicopterController::FixedUpdate() {
    if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody>();  // added after us
    Rigidbody* rb = rigidbody_.get();
    if (!rb || !rb->body() || rb->isKinematic()) return;
    const float dt = world().time().fixedDeltaTime();
    if (!(dt > 0)) return;

    // The slider and scripts can hand us anything: keep the last sane value.
    if (Finite(engineForce)) appliedEngineForce_ = Mathf::Clamp01(engineForce);
    VehicleInput in = input_;
    if (useMobileInput)
        if (const MobileInputManager* manager = world().FindService<MobileInputManager>()) in = manager->input();
    in.throttle = Finite(in.throttle) ? Mathf::Clamp01(in.throttle) : 0.0f;
    in.brake = Finite(in.brake) ? Mathf::Clamp01(in.brake) : 0.0f;
    in.steer = Finite(in.steer) ? Mathf::Clamp(in.steer, -1.0f, 1.0f) : 0.0f;
    lastInput_ = in;

    const float maxVertical = Tuning(maxVerticalSpeed, 0.1f, 6.0f);
    const float cruise = Tuning(forwardSpeed, 0.0f, 12.0f);
    const float top = Tuning(boostSpeed, 0.0f, 30.0f);
    const float thrust = Tuning(boostAcceleration, 0.0f, 8.0f);
    const float accel = Tuning(acceleration, 0.0f, 6.0f);
    const float turn = Tuning(yawRate, 0.0f, 60.0f) * Mathf::Deg2Rad;

    const Vector3 gravity = world().Service<PhysicsWorld>().gravity();
    float g = gravity.magnitude();
    const Vector3 up = g > 1e-3f ? -gravity / g : Vector3::up;
    if (g <= 1e-3f) g = kStandardGravity;

    const Quaternion rotation = rb->rotation();
    Vector3 forward = rotation * Vector3::forward;
    forward = forward - up * Vector3::Dot(forward, up);
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward;
    const Vector3 right = Vector3::Cross(up, forward);

    // Velocity control: the new velocity is worked out here and the step's gravity
    // is paid back as a force, so the caps hold exactly and nothing overshoots.
    Vector3 v = rb->velocity();
    if (!Finite(v)) v = Vector3::zero;
    float vy = Vector3::Dot(v, up);
    float vf = Vector3::Dot(v, forward);
    float vs = Vector3::Dot(v, right);

    vy += dt * (g * (2.0f * appliedEngineForce_ - 1.0f) - (g / maxVertical) * vy);
    vy = Mathf::Clamp(vy, -maxVertical, maxVertical);

    const float wanted = boost ? top : (in.throttle - in.brake) * cruise;
    const float rate = boost ? Mathf::Max(thrust, accel) : accel;
    vf += Mathf::Clamp(wanted - vf, -rate * dt, rate * dt);
    vs += Mathf::Clamp(-vs, -accel * dt, accel * dt);
    Vector3 horizontal = forward * vf + right * vs;
    const float cap = Mathf::Max(cruise, top);
    if (horizontal.magnitude() > cap) horizontal = horizontal.normalized() * cap;
    rb->SetVelocity(horizontal + up * vy);
    if (rb->useGravity()) rb->AddForce(up * g, ForceMode::Acceleration);

    // Level: turn the body's up back onto the world's up; yaw from the steering only.
    const Vector3 bodyUp = rotation * Vector3::up;
    Vector3 axis = Vector3::Cross(bodyUp, up);
    const float angle = std::atan2(axis.magnitude(), Vector3::Dot(bodyUp, up));
    if (axis.sqrMagnitude() > 1e-12f)
        axis = axis.normalized();
    else
        axis = angle > 1.0f ? forward : Vector3::zero;  // upside down: roll over either way
    rb->SetAngularVelocity(axis * (angle * kLevelRate) + up * (in.steer * turn));
}
