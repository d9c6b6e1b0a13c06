/*
 * Joins a trailer's body to the body this object belongs to, and keeps that link consistent until
 * it is let go. Attach checks both bodies, moves the trailer into place, makes the joint and then
 * records the link on both sides: trailer_ here and towedBy_ there. FixedUpdate drops a broken
 * link or remakes the joint after a centre of mass moved. Detaching, disabling, destroying and
 * breaking all end in Uncouple, which undoes both sides together.
 */
#include "sdk/vehicle/TrailerCoupling.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "sdk/vehicle/HitchJoint.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

// A missing Rigidbody, or one without a Bullet body, counts as out of the world.
bool InWorld(const Rigidbody* rb) { return rb && rb->body() && rb->body()->isInWorld(); }

}  // namespace

TrailerCoupling::TrailerCoupling() = default;
TrailerCoupling::~TrailerCoupling() = default;  // the joint is out of the world by now (OnDestroy)

void TrailerCoupling::Awake() { physics_ = &world().Service<PhysicsWorld>(); }

Rigidbody* TrailerCoupling::OwnBody() const { return GetComponentInParent<Rigidbody>(); }

WheelRig* TrailerCoupling::OwnRig() const {
    Rigidbody* rb = OwnBody();
    if (!rb) return nullptr;
    if (auto* vc = rb->GetComponent<VehicleController>()) return &vc->rig();
    if (auto* t = rb->GetComponent<Trailer>()) return &t->rig();
    return nullptr;
}

bool TrailerCoupling::AttachTrailer(GameObject* trailer) {
    Trailer* t = trailer ? trailer->GetComponent<Trailer>() : nullptr;
    if (!t) {
        Log::Error("TrailerCoupling on '" + name() + "': '" + (trailer ? trailer->name : std::string("null")) +
                   "' has no Trailer to couple");
        return false;
    }
    return Attach(*t);
}

bool TrailerCoupling::Attach(Trailer& trailer) {
    // A joint that broke since the last step (a body left the world) is let go first,
    // so a trailer switched off and on again couples anew instead of reading as coupled.
    DropIfBroken();
    if (trailer_.get() == &trailer) return true;  // already coupled: nothing changes, no event
    auto refuse = [&](const std::string& why) {
        Log::Error("TrailerCoupling on '" + name() + "' cannot couple '" + trailer.name() + "': " + why);
        return false;
    };
    if (!isActiveAndEnabled()) return refuse("the coupling is switched off");
    Rigidbody* own = OwnBody();
    Rigidbody* towed = trailer.rigidbody();
    if (!InWorld(own)) return refuse("the towing body is not in the physics world");
    if (!InWorld(towed)) return refuse("the trailer's body is not in the physics world");
    if (own == towed) return refuse("a body cannot tow itself");
    // Up the chain of towing bodies: coupling a trailer that tows us would close a loop.
    for (Rigidbody* rb = own; rb;) {
        const Trailer* t = rb->GetComponent<Trailer>();
        const TrailerCoupling* by = t ? t->towedBy_ : nullptr;
        if (!by) break;
        if (t == &trailer) return refuse("it tows this coupling's own vehicle");
        rb = by->OwnBody();
    }

    // Old links are released only after the checks above, so a refused trailer leaves an intact
    // coupling as it was.
    if (trailer_) Uncouple(true);
    if (trailer.towedBy_) trailer.towedBy_->Uncouple(true);

    // Snap the trailer in line behind the fifth wheel, moving as the towing body moves there.
    const Quaternion heading = own->transform().rotation();
    const Vector3 fifthWheel = transform().position() + transform().rotation() * attachPoint;
    Transform& tt = trailer.transform();
    tt.SetRotation(heading);
    // Solves for the object position that puts the king pin on the fifth wheel. With no rotation,
    // a fifth wheel at (0, 1, -3) and a hitchPoint of (0, 1, 4) place the trailer at (0, 0, -7).
    tt.SetPosition(fifthWheel - heading * trailer.hitchPoint);
    // Takes the towing body's velocity at the trailer's centre of mass, so the pair starts as one
    // rigid body and the joint has no jerk to absorb. In a turn of 0.5 rad/s, a centre 6 m behind
    // the towing body's gets 3 m/s sideways on top of the forward speed.
    towed->SetVelocity(own->GetPointVelocity(tt.position() + heading * towed->centerOfMass()));
    towed->SetAngularVelocity(own->angularVelocity());

    const Transform& ot = own->transform();
    // The coupling may sit on a child object, so the point is converted from world space into the
    // body's own frame, where it stays valid as the body moves.
    ownPoint_ = Quaternion::Inverse(ot.rotation()) * (fifthWheel - ot.position());
    towedPoint_ = trailer.hitchPoint;
    MakeJoint(*own, *towed);
    jointBodies_[0] = own->body();
    jointBodies_[1] = towed->body();
    if (WheelRig* rig = OwnRig()) rig->Ignore(towed->body());
    trailer.rig().Ignore(own->body());

    trailer_ = &trailer;
    trailer.towedBy_ = this;
    own->WakeUp();
    towed->WakeUp();
    // Raised last, so listeners already see the finished coupling.
    OnTraileAttach.Invoke();
    return true;
}

// The old joint leaves the world before the assignment below frees it. The stored points are
// relative to the objects, so each centre of mass is subtracted: a point at (0, 1, -3) with the
// centre at (0, 0.5, 0) becomes (0, 0.5, -3) for Bullet.
void TrailerCoupling::MakeJoint(Rigidbody& own, Rigidbody& towed) {
    if (joint_) physics_->RemoveConstraint(joint_.get());
    ownCom_ = own.centerOfMass();
    towedCom_ = towed.centerOfMass();
    // Bullet's frames sit on the centres of mass, with the objects' axes.
    joint_ = HitchJoint::Create(*own.body(), ownPoint_ - ownCom_, *towed.body(), towedPoint_ - towedCom_);
    physics_->AddConstraint(joint_.get(), true);
}

Trailer* TrailerCoupling::attachedTrailer() const { return Intact() ? trailer_.get() : nullptr; }

bool TrailerCoupling::Intact() const {
    const Trailer* t = trailer_.get();
    if (!t || !joint_ || !physics_ || !physics_->HasConstraint(joint_.get())) return false;
    const Rigidbody* own = OwnBody();
    const Rigidbody* towed = t->rigidbody();
    // Comparing addresses also catches a Rigidbody that now has a different Bullet body, which the
    // joint does not hold.
    return InWorld(own) && InWorld(towed) && own->body() == jointBodies_[0] && towed->body() == jointBodies_[1];
}

void TrailerCoupling::DropIfBroken() {
    // Either half left alone, a joint without its trailer or the reverse, still counts as
    // something to clean up.
    if ((trailer_ || joint_) && !Intact()) Uncouple(true);
}

void TrailerCoupling::Detach() {
    if (trailer_ || joint_) Uncouple(true);
}

// Whether anything was coupled is noted before the fields are cleared, so an empty call raises no
// event. The joint is removed from the world before it is freed, and jointBodies_ is cleared only
// after both rigs have used it to stop ignoring each other.
void TrailerCoupling::Uncouple(bool raise) {
    const bool had = trailer_ || joint_;
    if (joint_ && physics_) physics_->RemoveConstraint(joint_.get());
    joint_.reset();
    if (WheelRig* rig = OwnRig()) rig->Unignore(jointBodies_[1]);
    if (Trailer* t = trailer_.get()) {
        t->rig().Unignore(jointBodies_[0]);
        if (t->towedBy_ == this) t->towedBy_ = nullptr;
    }
    jointBodies_[0] = jointBodies_[1] = nullptr;
    trailer_ = nullptr;
    if (raise && had) OnTraileDeAttach.Invoke();
}

void TrailerCoupling::FixedUpdate() {
    DropIfBroken();
    // A joint that survives DropIfBroken is intact, so the trailer and both bodies below are not
    // null.
    if (!joint_) return;
    // New tuning moved a centre of mass: the joint must keep holding the same points.
    Rigidbody* own = OwnBody();
    Rigidbody* towed = trailer_->rigidbody();
    if (own->centerOfMass() != ownCom_ || towed->centerOfMass() != towedCom_) MakeJoint(*own, *towed);
}

void TrailerCoupling::OnDisable() { Detach(); }

void TrailerCoupling::OnDestroy() { Detach(); }

bool TrailerCoupling::AttachSecond(Trailer& second) {
    DropIfBroken();
    Trailer* first = trailer_.get();
    if (!first) {
        Log::Error("TrailerCoupling on '" + name() + "' cannot couple a second trailer: no first trailer is coupled");
        return false;
    }
    // A coupling already on the first trailer is reused with its own attachPoint; only a new one
    // copies the trailer's.
    TrailerCoupling* behind = first->GetComponent<TrailerCoupling>();
    if (!behind)
        behind = first->gameObject().AddComponentWith<TrailerCoupling>(
            [&](TrailerCoupling& c) { c.attachPoint = first->attachPoint; });
    return behind->Attach(second);
}

Trailer* TrailerCoupling::secondTrailer() const {
    Trailer* first = attachedTrailer();
    const TrailerCoupling* behind = first ? first->GetComponent<TrailerCoupling>() : nullptr;
    return behind ? behind->attachedTrailer() : nullptr;
}

void TrailerCoupling::BrakeOf(float& brake, bool& handbrake) const {
    // Stays at no braking when the towing body has neither component. A second trailer reads what
    // the first one applied, so braking passes down the chain.
    brake = 0;
    handbrake = false;
    Rigidbody* own = OwnBody();
    if (!own) return;
    if (const auto* vc = own->GetComponent<VehicleController>()) {
        brake = vc->appliedBrake();
        handbrake = vc->handbrakeApplied();
    } else if (const auto* t = own->GetComponent<Trailer>()) {
        brake = t->appliedBrake();
        handbrake = t->handbrakeApplied();
    }
}
