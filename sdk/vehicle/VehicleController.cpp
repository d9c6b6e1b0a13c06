/*
 * Drives one vehicle from a physics pre-step hook. Awake finds the Rigidbody, applies the settings
 * and registers the hook. Each step then syncs rig_ to the body, picks an input, lets drive_ turn
 * it into a DriveCommand and passes that to rig_. The wheels exist only between a successful Sync
 * and a release, so the state getters fall back to zero, false or the object's pose.
 */
#include "sdk/vehicle/VehicleController.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/vehicle/MobileInputManager.h"

void VehicleController::Awake() {
    rigidbody_ = GetComponent<Rigidbody>();
    if (!rigidbody_) {
        Log::Error("VehicleController on '" + name() + "' needs a Rigidbody on its object");
        return;
    }
    // An Apply made before Awake had no body to act on and only stored its settings; this pushes
    // them onto the Rigidbody.
    Apply(settings_);
    physics_ = &world().Service<PhysicsWorld>();
    hook_ = physics_->AddPreStepHook([this](float dt) { PreStep(dt); });
}

void VehicleController::OnEnable() {
    if (isPlayer) SetAsPlayer();
}

void VehicleController::OnDestroy() {
    // The hook captures this, so it must not outlive the component. physics_ is still null if
    // Awake stopped early.
    if (physics_ && hook_) physics_->RemovePreStepHook(hook_);
    hook_ = 0;
    rig_.Release();
}

void VehicleController::Apply(const VehicleSettings& settings) {
    settings_ = settings;
    if (Rigidbody* rb = rigidbody_.get()) {
        rb->SetMass(settings_.mass);
        rb->SetCenterOfMass(settings_.centreOfMassOffset);
    }
    // The wheels copy the settings and divide spring rates by the mass when built, so new values
    // need a rebuild.
    rig_.Invalidate();
}

void VehicleController::SetAsPlayer() {
    // Set before the event, so listeners already see isPlayerVehicle() return true.
    activePlayerVehicle = this;
    OnRegisterPlayer(this);
}

void VehicleController::ResetDrive() {
    drive_.Reset();
    // Drops the last SetInput too, or it would drive the vehicle again next step; the nitro level
    // is kept.
    input_ = {};
    if (WheeledBody* w = rig_.wheels()) w->ResetSuspension();
}

float VehicleController::speed() const {
    const WheeledBody* w = rig_.wheels();
    return w ? w->speedKmh() : 0.0f;
}

bool VehicleController::isGrounded() const {
    const WheeledBody* w = rig_.wheels();
    return w && w->isGrounded();
}

float VehicleController::appliedBrake() const {
    const WheeledBody* w = rig_.wheels();
    return w ? w->appliedBrake() : 0.0f;
}

WheelPlacement VehicleController::WheelPose(int index) const {
    if (const WheeledBody* w = rig_.wheels(); w && index >= 0 && index < w->wheelCount())
        return {w->WheelPosition(index), w->WheelRotation(index)};
    return {transform().position(), transform().rotation()};
}

void VehicleController::PreStep(float dt) {
    WheeledBody* wheels = rig_.Sync(*physics_, rigidbody_.get(), settings_);
    if (!wheels) return;
    const bool live = isActiveAndEnabled();
    VehicleInput input = input_;
    // A player vehicle without a manager keeps the SetInput value.
    if (isPlayerVehicle())
        if (MobileInputManager* manager = world().FindService<MobileInputManager>()) input = manager->input();
    lastInput_ = live ? input : VehicleInput{};
    DriverAids aids;
    // With the default angles, 35 km/h is halfway to 70, so full steer gives 19 degrees.
    aids.lowSpeedSteerAngle = lowSpeedSteerAngle;
    aids.highSpeedSteerAngle = highSpeedSteerAngle;
    aids.highSpeedSteerAngleAtSpeed = highSpeedSteerAngleAtSpeed;
    aids.speedLimit = speedLimit;
    aids.brakeSmoothing = brakeSmoothing;
    aids.enabled = live;
    lastCommand_ = drive_.Step(lastInput_, wheels->speedKmh(), aids, settings_, dt);
    rig_.Step(lastCommand_, dt, name(), "VehicleController");
}
