/*
 * Ties the lifetime of a WheeledBody to the Bullet body it rides on. Sync comes first in each step
 * and builds, keeps or drops the wheels; Step then runs whatever Sync left. The ignore list lives
 * here, so it outlasts any single set of wheels.
 */
#include "sdk/vehicle/WheelRig.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

WheelRig::~WheelRig() { Release(); }

void WheelRig::Release() {
    wheels_.reset();
    body_ = nullptr;
    physics_ = nullptr;
}

WheeledBody* WheelRig::Sync(PhysicsWorld& physics, Rigidbody* rb, const VehicleSettings& settings) {
    btRigidBody* body = rb ? rb->body() : nullptr;
    if (!body || !body->isInWorld()) {
        Release();
        return nullptr;
    }
    // A different body or world, or changed settings, forces a rebuild; otherwise suspension state
    // carries over between steps.
    if (wheels_ && body == body_ && &physics == physics_ && !dirty_) return wheels_.get();
    Release();
    physics_ = &physics;
    body_ = body;
    wheels_ = std::make_unique<WheeledBody>(physics.dynamics(), *body, settings, rb->centerOfMass());
    // A new WheeledBody ignores only its own chassis, so the list is replayed.
    for (const btCollisionObject* o : ignored_) wheels_->Ignore(o);
    dirty_ = false;
    return wheels_.get();
}

void WheelRig::Ignore(const btCollisionObject* object) {
    if (!object) return;
    if (std::find(ignored_.begin(), ignored_.end(), object) == ignored_.end()) ignored_.push_back(object);
    if (wheels_) wheels_->Ignore(object);
}

void WheelRig::Unignore(const btCollisionObject* object) {
    std::erase(ignored_, object);
    if (wheels_) wheels_->Unignore(object);
}

void WheelRig::Step(const DriveCommand& command, float dt, const std::string& who, const char* component) {
    if (!wheels_) return;
    // Guard runs on every step; the flag only silences repeat logs. It must come before PreStep,
    // whose own Guard call would repair the body without reporting it.
    if (wheels_->Guard() && !reportedNonFinite_) {
        reportedNonFinite_ = true;
        Log::Error(std::string(component) + " on '" + who +
                   "': the body's state went non-finite; it was put back at its last good pose");
    }
    wheels_->PreStep(command, dt);
}
