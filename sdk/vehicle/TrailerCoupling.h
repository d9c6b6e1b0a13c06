#pragma once
// TrailerCoupling: the fifth wheel of a truck (or of a trailer, for a second
// trailer behind it). Attach snaps the trailer so its king pin sits on
// `attachPoint`, lined up with the towing body and moving with it, and joins
// the two bodies with a hitch joint (collisions between them off, wheel rays
// passing through each other). Every attach and detach, first or second
// trailer, raises OnTraileAttach / OnTraileDeAttach once.
//
// Both bodies must be in the physics world (objects active, Rigidbodies
// enabled); Attach refuses, logged, otherwise. Disabling or destroying the
// coupling, or either body leaving the world, detaches.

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
    Trailer* attachedTrailer() const { return trailer_.get(); }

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

    Ref<Trailer> trailer_;
    std::unique_ptr<btTypedConstraint> joint_;
    PhysicsWorld* physics_ = nullptr;
    // The two Bullet bodies as joined: only compared, never used, as either may be gone.
    const btCollisionObject* jointBodies_[2] = {nullptr, nullptr};
};
