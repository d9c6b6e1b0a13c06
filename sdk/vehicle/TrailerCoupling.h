#pragma once
// TrailerCoupling: the fifth wheel of a truck (or of a trailer, for a second
// trailer behind it). Attach snaps the trailer so its king pin sits on
// `attachPoint`, lined up with the towing body and moving with it, and joins
// the two bodies with a hitch joint (collisions between them off, wheel rays
// passing through each other). Every attach and detach, first or second
// trailer, raises OnTraileAttach / OnTraileDeAttach once.
//
// Both bodies must be in the physics world (objects active, Rigidbodies
// enabled); Attach refuses, logged, otherwise, and refuses a trailer that would
// end up towing itself through a chain. Disabling or destroying the coupling,
// or destroying the trailer, detaches at once. Either body leaving the world
// (object switched off, Rigidbody disabled) breaks the joint at once:
// IsAttached reads false from then on, and the detach event follows at the
// coupling's next fixed step (or the next Attach or Detach, if sooner).
// Changing either body's centre of mass while coupled keeps the joint on the
// same points.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "sdk/vehicle/VehicleSettings.h"

class btCollisionObject;
class btTypedConstraint;
class PhysicsWorld;
class GameObject;
class Rigidbody;
class Trailer;
class WheelRig;
struct DriveCommand;

class TrailerCoupling : public Component {
public:
    static inline Event<> OnTraileAttach;
    static inline Event<> OnTraileDeAttach;

    /// Fifth wheel on this object (m, local).
    Vector3 attachPoint = kDefaultTruckAttachPoint;

    TrailerCoupling();
    ~TrailerCoupling() override;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Couples `trailer` (detaching any trailer coupled before). False, logged, when it cannot.
    bool Attach(Trailer& trailer);
    /// Couples the Trailer on `trailer`; false, logged, when it has none.
    bool AttachTrailer(GameObject* trailer);
    /// Uncouples; nothing happens (and no event) when nothing is coupled.
    void Detach();
    bool IsAttached() const { return attachedTrailer() != nullptr; }
    /// The coupled trailer; null once the joint is broken (a body left the world).
    Trailer* attachedTrailer() const;

    /// Couples `second` behind the attached trailer through that trailer's own
    /// coupling (added to it, with the default attach point, when it has none).
    bool AttachSecond(Trailer& second);
    /// The second trailer, coupled behind the first, or null.
    Trailer* secondTrailer() const;

    /// What a trailer towed by this coupling brakes with: the towing vehicle's
    /// brake and handbrake (a trailer's, when this coupling sits on a trailer).
    void BrakeOf(float& brake, bool& handbrake) const;

private:
    friend class Trailer;

    Rigidbody* OwnBody() const;
    WheelRig* OwnRig() const;
    void Uncouple(bool raise);
    /// The joint still holds both bodies as they were joined.
    bool Intact() const;
    /// Uncouples (with the event) when the joint broke since the last look.
    void DropIfBroken();
    /// (Re)makes the joint from the stored points and the bodies' current centres of mass.
    void MakeJoint(Rigidbody& own, Rigidbody& towed);

    Ref<Trailer> trailer_;
    std::unique_ptr<btTypedConstraint> joint_;
    PhysicsWorld* physics_ = nullptr;
    // The two Bullet bodies as joined: only compared, never used, as either may be gone.
    const btCollisionObject* jointBodies_[2] = {nullptr, nullptr};
    // The joined points in each body's object frame (m), and the centres of mass the joint was made for.
    Vector3 ownPoint_, towedPoint_;
    Vector3 ownCom_, towedCom_;
};
