#pragma once
// VehicleController: drives the Rigidbody on its object (the chassis; colliders
// on the object and its children) on raycast wheels built from VehicleSettings.
//
// Each physics step (a pre-step hook, so it also runs while the component is
// disabled) it reads the driver's input: the world's MobileInputManager for the
// player's vehicle, otherwise the input given with SetInput. A disabled
// controller gives no drive and holds every wheel with the handbrake (finish
// line, cut-scenes); enabling it resumes.
//
// Every field may be set before or after Awake. Speeds are km/h, angles degrees.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleDrive.h"
#include "sdk/vehicle/VehicleInput.h"
#include "sdk/vehicle/VehicleSettings.h"
#include "sdk/vehicle/WheelRig.h"

class PhysicsWorld;
class Rigidbody;

/// World placement of one wheel, spin and steer included.
struct WheelPlacement {
    Vector3 position;
    Quaternion rotation;
};

class VehicleController : public Component {
public:
    /// Raised with the vehicle whenever it becomes the player's (SetAsPlayer, or a
    /// player vehicle being enabled).
    static inline Event<VehicleController*> OnRegisterPlayer;
    /// The vehicle last registered as the player's (empty once it is destroyed).
    static inline Ref<VehicleController> activePlayerVehicle;

    // ---- driver settings ----
    /// Steering lock at a standstill (degrees).
    float lowSpeedSteerAngle = 30;
    /// Steering lock from highSpeedSteerAngleAtSpeed upwards (degrees); blends from the low one.
    float highSpeedSteerAngle = 8;
    /// km/h.
    float highSpeedSteerAngleAtSpeed = 70;
    /// km/h the limiter holds; 0 or less: none.
    float speedLimit = 0;
    /// Brake pedal travel per second, both ways (0 or less: instant).
    float brakeSmoothing = 4;
    /// The listener is inside the cab (the camera rig sets it; the engine sound reads it).
    bool interiorSound = false;
    /// Registers as the player's vehicle each time it is enabled.
    bool isPlayer = true;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Replaces the tuning; the wheels are rebuilt at the next physics step.
    /// Sets the Rigidbody's mass and centre of mass.
    void Apply(const VehicleSettings& settings);
    const VehicleSettings& settings() const { return settings_; }

    /// Makes this the player's vehicle and raises OnRegisterPlayer.
    void SetAsPlayer();
    bool isPlayerVehicle() const { return activePlayerVehicle.get() == this; }
    /// Input used when this is not the player's vehicle (traffic, tests).
    void SetInput(const VehicleInput& input) { input_ = input; }
    /// The input used in the last step.
    const VehicleInput& lastInput() const { return lastInput_; }

    // ---- state ----
    /// Signed speed along the truck's forward axis (km/h; negative when rolling backwards).
    float speed() const;
    /// The gear: 1 forward, -1 reverse.
    int direction() const { return drive_.direction(); }
    /// Some wheel touches the ground.
    bool isGrounded() const;
    /// Nitro left, 0..100.
    float nitro() const { return drive_.nitro(); }
    void SetNitro(float amount) { drive_.SetNitro(amount); }
    /// Brake 0..1 applied in the last step (1 with the handbrake or when disabled).
    float appliedBrake() const;
    /// The handbrake was on in the last step (also while disabled).
    bool handbrakeApplied() const { return lastCommand_.handbrake; }
    int wheelCount() const { return static_cast<int>(settings_.wheels.size()); }
    /// Wheel `index` for the renderer; the object's pose while the wheels are not built.
    WheelPlacement WheelPose(int index) const;
    /// Back to forward gear, pedals released, wheels straight, suspension at rest (respawns).
    void ResetDrive();

    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    /// The wheels once built (null before the first physics step).
    WheeledBody* wheels() const { return rig_.wheels(); }
    WheelRig& rig() { return rig_; }

private:
    void PreStep(float dt);

    VehicleSettings settings_ = VehicleSettings::DefaultTruck();
    Ref<Rigidbody> rigidbody_;
    PhysicsWorld* physics_ = nullptr;
    WheelRig rig_;
    VehicleDrive drive_;
    VehicleInput input_;
    VehicleInput lastInput_;
    DriveCommand lastCommand_;
    int hook_ = 0;
};
