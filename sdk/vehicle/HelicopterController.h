#pragma once
// HelicopterController: flies the Rigidbody on its object. The game sets
// `engineForce` from the height slider and `boost` from the boost buttons.
//
// Each fixed step, while enabled (FixedUpdate):
//   lift     the body's vertical acceleration is g × (2 × engineForce − 1), with
//            damping that settles the climb or sink rate: 0.5 hovers (height
//            steady), 1 climbs towards maxVerticalSpeed, 0 sinks towards it.
//            Lift counts from the world's gravity whether or not the body uses
//            it, so the slider means the same either way.
//   drive    the input's throttle minus brake asks for that share of
//            forwardSpeed along the body's forward axis (negative: backwards);
//            steer (-1..1) turns it at up to yawRate about the world's up axis
//            (positive to the right). Sideways drift dies away.
//   boost    a forward thrust of boostAcceleration towards boostSpeed.
//   level    pitch and roll are turned back to level, so it never flips.
//   caps     horizontal speed at most max(forwardSpeed, boostSpeed), vertical
//            at most maxVerticalSpeed, turning at most yawRate about up.
// Disabled, it does nothing: no lift, no thrust, no levelling; the body falls.
//
// Input: the world's MobileInputManager when `useMobileInput` is set and the
// world has one, otherwise what SetInput gave. Non-finite input, engine force or
// settings are ignored (the last finite engine force is kept), so every pose
// and velocity stays finite. Speeds m/s, angles degrees.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleInput.h"

class Rigidbody;

class HelicopterController : public Component {
public:
    /// The height slider: 0.5 hovers, more climbs, less sinks (clamped to 0..1).
    float engineForce = 0.5f;
    /// Forward thrust on (the boost button held).
    bool boost = false;
    /// Read the world's MobileInputManager (when it has one) instead of SetInput.
    bool useMobileInput = true;

    // ---- tuning ----
    /// Climb and sink rate the lift settles at with the slider at either end (m/s, > 0).
    float maxVerticalSpeed = 6.0f;
    /// Speed asked for at full forward or back input (m/s, >= 0).
    float forwardSpeed = 12.0f;
    /// Top speed with the boost on (m/s, >= 0).
    float boostSpeed = 30.0f;
    /// Boost thrust (m/s², >= 0).
    float boostAcceleration = 8.0f;
    /// How quickly the drive reaches the speed asked for (m/s², >= 0).
    float acceleration = 6.0f;
    /// Turn rate at full steer (degrees per second, >= 0).
    float yawRate = 60.0f;

    void Awake() override;
    void FixedUpdate() override;

    /// Input used when the MobileInputManager is not read (autopilot, tests).
    void SetInput(const VehicleInput& input) { input_ = input; }
    /// The input used in the last step (sanitised).
    const VehicleInput& lastInput() const { return lastInput_; }
    /// The engine force used in the last step (0..1).
    float appliedEngineForce() const { return appliedEngineForce_; }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }

private:
    Ref<Rigidbody> rigidbody_;
    VehicleInput input_;
    VehicleInput lastInput_;
    float appliedEngineForce_ = 0.5f;
};
