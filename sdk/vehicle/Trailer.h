#pragma once
// Trailer: a towed wheeled body. Its own Rigidbody rides on its own raycast
// wheels (no drive); while coupled its brakes follow what the towing vehicle
// brakes, and uncoupled it stands on its handbrake. `hitchPoint` (the king pin,
// local) is what a TrailerCoupling joins to its attach point.
//
// In the game the first trailer is a child object of the truck with its own
// dynamic Rigidbody; it carries a TrailerCoupling of its own when a second
// trailer may be coupled behind it.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleSettings.h"
#include "sdk/vehicle/WheelRig.h"

class Rigidbody;
class TrailerCoupling;

class Trailer : public Component {
public:
    /// King pin on the trailer (m, local).
    Vector3 hitchPoint = kDefaultTankerHitchPoint;

    void Awake() override;
    void OnDestroy() override;

    /// Replaces the tuning (wheels rebuilt at the next physics step); sets the Rigidbody's mass.
    void Apply(const VehicleSettings& settings);
    const VehicleSettings& settings() const { return settings_; }

    /// The coupling towing this trailer, or null.
    TrailerCoupling* towedBy() const { return towedBy_; }
    bool isCoupled() const { return towedBy_ != nullptr; }
    Rigidbody* rigidbody() const { return rigidbody_; }
    WheeledBody* wheels() const { return rig_.wheels(); }
    WheelRig& rig() { return rig_; }
    bool isGrounded() const;
    /// Brake 0..1 applied in the last step.
    float appliedBrake() const;
    bool handbrakeApplied() const { return lastCommand_.handbrake; }
    int wheelCount() const { return static_cast<int>(settings_.wheels.size()); }
    WheelPlacement WheelPose(int index) const;

private:
    friend class TrailerCoupling;
    void PreStep(float dt);

    VehicleSettings settings_ = VehicleSettings::DefaultTanker();
    Rigidbody* rigidbody_ = nullptr;
    TrailerCoupling* towedBy_ = nullptr;
    WheelRig rig_;
    DriveCommand lastCommand_;
    int hook_ = 0;
};
