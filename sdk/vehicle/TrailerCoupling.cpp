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

bool InWorld(const Rigidbody* rb) { return rb && rb->body() && rb->body()->isInWorld(); }

/// A world point in the frame of `rb`'s Bullet body (centre of mass, unscaled).
Vector3 InBodyFrame(const Rigidbody& rb, Vector3 worldPoint) {
    const Transform& t = rb.transform();
    const Vector3 com = t.position() + t.rotation() * rb.centerOfMass();
    return Quaternion::Inverse(t.rotation()) * (worldPoint - com);
}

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

    if (trailer_) Uncouple(true);
    if (trailer.towedBy_) trailer.towedBy_->Uncouple(true);

    // Snap the trailer in line behind the fifth wheel, moving as the towing body moves there.
    const Transform& here = transform();
    const Quaternion heading = here.rotation();
    const Vector3 fifthWheel = here.position() + heading * attachPoint;
    Transform& tt = trailer.transform();
    tt.SetRotation(heading);
    tt.SetPosition(fifthWheel - heading * trailer.hitchPoint);
    towed->SetVelocity(own->GetPointVelocity(fifthWheel));
    towed->SetAngularVelocity(own->angularVelocity());

    // Frames from the poses the next step will have (the object poses), not the ones Bullet holds now.
    const Vector3 a = InBodyFrame(*own, fifthWheel);
    const Vector3 b = trailer.hitchPoint - towed->centerOfMass();
    joint_ = HitchJoint::Create(*own->body(), a, *towed->body(), b);
    physics_->AddConstraint(joint_.get(), true);
    jointBodies_[0] = own->body();
    jointBodies_[1] = towed->body();
    if (WheelRig* rig = OwnRig()) rig->Ignore(towed->body());
    trailer.rig().Ignore(own->body());

    trailer_ = &trailer;
    trailer.towedBy_ = this;
    own->WakeUp();
    towed->WakeUp();
    OnTraileAttach.Invoke();
    return true;
}

void TrailerCoupling::Detach() {
    if (trailer_ || joint_) Uncouple(true);
}

void TrailerCoupling::Uncouple(bool raise) {
    const bool had = trailer_ || joint_;
    if (joint_ && physics_) physics_->RemoveConstraint(joint_.get());
    joint_.reset();
    if (WheelRig* rig = OwnRig()) rig->Unignore(jointBodies_[1]);
    if (Trailer* t = trailer_.get()) {
        t->rig().Unignore(jointBodies_[0]);
        t->towedBy_ = nullptr;
    }
    jointBodies_[0] = jointBodies_[1] = nullptr;
    trailer_ = nullptr;
    if (raise && had) OnTraileDeAttach.Invoke();
}

void TrailerCoupling::FixedUpdate() {
    if (!joint_) {
        if (trailer_) Uncouple(true);  // the trailer's own detach left us a stale pointer
        return;
    }
    // A body that left the world took the joint with it: the rig is uncoupled.
    Rigidbody* own = OwnBody();
    Trailer* t = trailer_.get();
    const bool intact = t && physics_->HasConstraint(joint_.get()) && InWorld(own) && InWorld(t->rigidbody()) &&
                        own->body() == jointBodies_[0] && t->rigidbody()->body() == jointBodies_[1];
    if (!intact) Uncouple(true);
}

void TrailerCoupling::OnDisable() { Detach(); }

void TrailerCoupling::OnDestroy() { Detach(); }

bool TrailerCoupling::AttachSecond(Trailer& second) {
    Trailer* first = trailer_.get();
    if (!first) {
        Log::Error("TrailerCoupling on '" + name() + "' cannot couple a second trailer: no first trailer is coupled");
        return false;
    }
    TrailerCoupling* behind = first->GetComponent<TrailerCoupling>();
    if (!behind)
        behind = first->gameObject().AddComponentWith<TrailerCoupling>(
            [&](TrailerCoupling& c) { c.attachPoint = first->attachPoint; });
    return behind->Attach(second);
}

Trailer* TrailerCoupling::secondTrailer() const {
    Trailer* first = trailer_.get();
    const TrailerCoupling* behind = first ? first->GetComponent<TrailerCoupling>() : nullptr;
    return behind ? behind->attachedTrailer() : nullptr;
}

void TrailerCoupling::BrakeOf(float& brake, bool& handbrake) const {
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
