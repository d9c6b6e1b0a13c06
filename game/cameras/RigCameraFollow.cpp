/*
 * Works out a chase camera's pose from the target's transform and the framing in force. The attach
 * and detach handlers just write the current distance, height and look-at offset, which the next
 * Step reads. FixedUpdate runs Step with the elapsed time, while LateUpdate runs it with zero if
 * firstFrame is still set, so that flag decides between easing and jumping.
 */
#include "game/cameras/RigCameraFollow.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/cameras/CameraRigQueries.h"
#include "game/level_play/LevelManger.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace rig {

void CameraFollow::OnEnable() {
    if (LevelManger* manager = LevelManger::instance.get())
        if (VehicleController* vehicle = manager->vehicleController.get()) vc = vehicle;
    if (VehicleController* vehicle = vc.get()) target = &vehicle->gameObject();
    // A release that happened while this was disabled did not reach the handler, so the framing
    // starts as the vehicle's alone, and a trailer found coupled below switches it back.
    TrailorDeAttach();
    firstFrame = true;
    if (VehicleController* vehicle = vc.get())
        if (const TrailerCoupling* coupling = vehicle->GetComponent<TrailerCoupling>(); coupling && coupling->IsAttached())
            TrailorAttach();
    TrailerCoupling::OnTraileAttach.Subscribe(this, &CameraFollow::TrailorAttach);
    TrailerCoupling::OnTraileDeAttach.Subscribe(this, &CameraFollow::TrailorDeAttach);
}

void CameraFollow::OnDisable() {
    TrailerCoupling::OnTraileAttach.Unsubscribe(this, &CameraFollow::TrailorAttach);
    TrailerCoupling::OnTraileDeAttach.Unsubscribe(this, &CameraFollow::TrailorDeAttach);
}

void CameraFollow::TrailorAttach() {
    if (secondTrailerAttached) {
        currentDistance = distanceWithSecondTrailer;
        currentHeight = heightWithSecondTrailor;
    } else {
        currentDistance = distanceWithTrailer;
        currentHeight = heightWithTrailor;
    }
    currentTargetOffSet = targetUpOffsetWithTrailor;
}

void CameraFollow::SecondTrailorAttach() {
    secondTrailerAttached = true;
    TrailorAttach();
}

void CameraFollow::TrailorDeAttach() {
    currentDistance = distance;
    currentHeight = height;
    currentTargetOffSet = targetUpOffset;
}

void CameraFollow::FixedUpdate() { Step(time().deltaTime()); }

void CameraFollow::LateUpdate() {
    // While game time stands still no step runs: a framing change (the tanker coupled
    // at the start, under the objective panel) would otherwise leave the camera in the tanker.
    if (time().timeScale() <= 0) firstFrame = true;
    if (firstFrame) Step(0);
}

void CameraFollow::Step(float dt) {
    GameObject* t = target.get();
    if (!t) return;
    const Transform& goal = t->transform();
    const Vector3 goalPos = goal.position();
    const Vector3 goalForward = goal.forward();
    Transform& self = transform();

    prevTargetForward = targetForward;
    // A jump also clears the velocity, or the easing would resume with speed left over from before
    // the camera was disabled.
    if (firstFrame) {
        targetForward = goalForward;
        targetForwardVelocity = Vector3::zero;
        firstFrame = false;
    } else {
        targetForward = Vector3::SmoothDamp(targetForward, goalForward, targetForwardVelocity, smoothing,
                                            Mathf::Infinity, dt);
    }

    const Vector3 a = backward ? goalForward * -Multiplaxer : goalForward;
    // The camera has not been moved yet, so the angle is measured from where it stood before this
    // step. It is signed about the up axis: `a` along +z and `b` along +x give +90 degrees.
    const Vector3 b = goalPos - self.position();
    angle = Mathf::Atan2(Vector3::Dot(Vector3::up, Vector3::Cross(a, b)), Vector3::Dot(a, b)) * 57.29578f;

    desiredPosition = goalPos - targetForward * currentDistance + Vector3::up * currentHeight;
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    desiredPosition = CameraRigQueries::AboveGround(physics, desiredPosition, kGroundMargin, goalPos.y);

    const Vector3 lookAt = goalPos + Vector3::up * currentTargetOffSet + goalForward * targetForwardOffset;
    self.SetPosition(desiredPosition);
    self.LookAt(lookAt);
    // Has to come after LookAt, which sets the rotation anew. With angle 10 and strength 0.5 the
    // view turns by -5 degrees about the world's up axis; strength 0 leaves it on the look-at
    // point.
    self.SetRotation(Quaternion::AngleAxis(-angle * angleFollowStrength, Vector3::up) * self.rotation());

    if (useOcclusion) {
        bool pulled = false;
        const Transform* vehicle = vc.get() ? &vc->transform() : nullptr;
        const Vector3 p = CameraRigQueries::InFrontOfObstacles(physics, goalPos, self.position(), occlusionLayerMask,
                                                               &goal, vehicle, pulled);
        // Changes the position alone; the rotation worked out from the unobstructed position is
        // kept.
        if (pulled) self.SetPosition(p);
    }
}

}  // namespace rig
