/*
 * Steps a towed body's wheels from a hook that runs before each physics step, and picks their
 * brake command. Awake finds the Rigidbody, applies the tuning and installs the hook. PreStep then
 * syncs the wheel rig, takes the brakes from the coupling or holds the trailer still, and steps
 * the wheels. Until the wheels are built, the readings fall back to false, zero or the object's
 * own pose.
 */
#include "sdk/vehicle/Trailer.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/vehicle/TrailerCoupling.h"

void Trailer::Awake() {
    rigidbody_ = GetComponent<Rigidbody>();
    if (!rigidbody_) {
        Log::Error("Trailer on '" + name() + "' needs a Rigidbody on its object");
        return;
    }
    Apply(settings_);
    physics_ = &world().Service<PhysicsWorld>();
    hook_ = physics_->AddPreStepHook([this](float dt) { PreStep(dt); });
}

// Uncoupling comes before the rig's release because it still reaches into this rig. The hook
// captures this, so it must not outlive the component.
void Trailer::OnDestroy() {
    if (towedBy_) towedBy_->Uncouple(true);
    if (physics_ && hook_) physics_->RemovePreStepHook(hook_);
    hook_ = 0;
    rig_.Release();
}

void Trailer::Apply(const VehicleSettings& settings) {
    settings_ = settings;
    if (Rigidbody* rb = rigidbody_.get()) {
        rb->SetMass(settings_.mass);
        rb->SetCenterOfMass(settings_.centreOfMassOffset);
    }
    rig_.Invalidate();
}

// towedBy_ stays set after a joint breaks until the coupling lets go, so the coupling must confirm
// it still holds this trailer.
TrailerCoupling* Trailer::towedBy() const {
    return towedBy_ && towedBy_->attachedTrailer() == this ? towedBy_ : nullptr;
}

bool Trailer::isGrounded() const {
    const WheeledBody* w = rig_.wheels();
    return w && w->isGrounded();
}

float Trailer::speed() const {
    const WheeledBody* w = rig_.wheels();
    return w ? w->speedKmh() : 0.0f;
}

float Trailer::appliedBrake() const {
    const WheeledBody* w = rig_.wheels();
    return w ? w->appliedBrake() : 0.0f;
}

WheelPlacement Trailer::WheelPose(int index) const {
    if (const WheeledBody* w = rig_.wheels(); w && index >= 0 && index < w->wheelCount())
        return {w->WheelPosition(index), w->WheelRotation(index)};
    return {transform().position(), transform().rotation()};
}

void Trailer::PreStep(float dt) {
    if (!rig_.Sync(*physics_, rigidbody_.get(), settings_)) return;
    DriveCommand command;
    if (towedBy_) {
        towedBy_->BrakeOf(command.brake, command.handbrake);
    } else {
        // A trailer left standing must not roll away, on a slope least of all.
        command.brake = 1;
        command.handbrake = true;
    }
    lastCommand_ = command;
    rig_.Step(command, dt, name(), "Trailer");
}
