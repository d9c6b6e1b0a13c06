#pragma once
// Trailer: a towed wheeled body. Its own Rigidbody (on its object) rides on its
// own raycast wheels built from VehicleSettings (no drive). While coupled its
// brakes follow what the towing vehicle brakes (the truck's, or the trailer's in
// front); uncoupled it stands on its handbrake. `hitchPoint` (the king pin) is
// what a TrailerCoupling joins to its attach point.
//
// In the game the first trailer is a child object of the truck with its own
// dynamic Rigidbody; it carries a TrailerCoupling of its own (at `attachPoint`)
// when a second trailer is coupled behind it.
//
// The wheels step in a physics pre-step hook, so they keep working while the
// component is disabled. Destroying a coupled trailer uncouples it (with the
// detach event). Points are in the object's frame, unscaled (m).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleSettings.h"
#include "sdk/vehicle/WheelRig.h"

class PhysicsWorld;
class Rigidbody;
class TrailerCoupling;

class Trailer : public Component {
public:
    /// King pin on the trailer (m, local).
    Vector3 hitchPoint = kDefaultTankerHitchPoint;
    /// The trailer's own fifth wheel, where a coupling added for a second trailer sits (m, local).
    Vector3 attachPoint = kDefaultTankerAttachPoint;

    void Awake() override;
    void OnDestroy() override;

    /// Replaces the tuning (wheels rebuilt at the next physics step); sets the
    /// Rigidbody's mass and centre of mass. Default: VehicleSettings::DefaultTanker().
    void Apply(const VehicleSettings& settings);
    const VehicleSettings& settings() const { return settings_; }

    /// The coupling towing this trailer, or null (also once the joint broke).
    TrailerCoupling* towedBy() const;
    bool isCoupled() const { return towedBy() != nullptr; }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    /// The wheels once built (null before the first physics step or while the body is out of the world).
    WheeledBody* wheels() const { return rig_.wheels(); }
    WheelRig& rig() { return rig_; }
    /// Some wheel touches the ground.
    bool isGrounded() const;
    /// Signed speed along the trailer's forward axis (km/h).
    float speed() const;
    /// Brake 0..1 applied in the last step (1 with the handbrake on).
    float appliedBrake() const;
    bool handbrakeApplied() const { return lastCommand_.handbrake; }
    int wheelCount() const { return static_cast<int>(settings_.wheels.size()); }
    /// Wheel `index` for the renderer; the object's pose while the wheels are not built.
    WheelPlacement WheelPose(int index) const;

private:
    friend class TrailerCoupling;
    void PreStep(float dt);

    VehicleSettings settings_ = VehicleSettings::DefaultTanker();
    Ref<Rigidbody> rigidbody_;
    PhysicsWorld* physics_ = nullptr;
    TrailerCoupling* towedBy_ = nullptr;
    WheelRig rig_;
    DriveCommand lastCommand_;
    int hook_ = 0;
};
