/*
 * Orbits a camera around the player vehicle, steered by drag and zoom. Attach, detach and zoom set
 * desiredDistance; Step eases distance towards it, derives the wanted position from the angles,
 * smooths the move, lifts it off the ground and pulls it in front of obstacles. FixedUpdate drives
 * the steps, while LateUpdate handles stopped time and pending snaps. firstFrame asks the next
 * step to jump to the wanted position instead of gliding there.
 */
#include "game/cameras/CameraMouseDrag.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/cameras/CameraRigQueries.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

void CameraMouseDrag::Configure(const VehicleCameraDef& def) {
    distance = def.distance;
    distanceWithTrailer = def.trailerDistance;
    distanceWithSecondTrailer = def.secondTrailerDistance;
    // The limit can grow but not shrink: distances of 9, 16 and 25 raise a maxDistance of 20 to
    // 25, so the clamps in Step do not cut the longest framing.
    maxDistance = std::max({maxDistance, def.distance, def.trailerDistance, def.secondTrailerDistance});
}

void CameraMouseDrag::Start() {
    distance = Mathf::Clamp(distance, minDistance, maxDistance);
    // The distance TrailorDeAttach returns to. Configure has to run before Start for its value to
    // be taken here.
    basicDistance = distance;
    // A trailer may be framed before Start runs; its distance and angles are then kept.
    if (!trailerFramed_) {
        desiredDistance = distance;
        ResetOrbit();
    }
}

void CameraMouseDrag::OnEnable() {
    if (LevelManger* manager = LevelManger::instance.get())
        if (VehicleController* vehicle = manager->vehicleController.get()) vc = vehicle;
    if (VehicleController* vehicle = vc.get()) {
        const TriggerObject* triggers = vehicle->GetComponent<TriggerObject>();
        Transform& body = vehicle->transform();
        // Trailer-type vehicles and those without children are followed at their own origin.
        // Others are followed at their first child, with the focus raised by kChildTargetRaise.
        if ((triggers && triggers->isTrailer) || body.childCount() == 0) {
            TargetVehicleItself();
        } else {
            target = &body.GetChild(0)->gameObject();
            targetRaise = kChildTargetRaise;
        }
    }
    // The vehicle may have moved far while this camera was disabled, so the next step jumps to it.
    firstFrame = true;
    // Detach events are not received while disabled. If the trailer was uncoupled meanwhile, the
    // normal distance is restored here.
    if (trailerFramed_)
        if (const VehicleController* vehicle = vc.get())
            if (const TrailerCoupling* coupling = vehicle->GetComponent<TrailerCoupling>();
                coupling && !coupling->IsAttached())
                TrailorDeAttach();
    TrailerCoupling::OnTraileAttach.Subscribe(this, &CameraMouseDrag::TrailorAttach);
    TrailerCoupling::OnTraileDeAttach.Subscribe(this, &CameraMouseDrag::TrailorDeAttach);
    VehicleController::OnRegisterPlayer.Subscribe(this, &CameraMouseDrag::SetVehicle);
}

void CameraMouseDrag::OnDisable() {
    TrailerCoupling::OnTraileAttach.Unsubscribe(this, &CameraMouseDrag::TrailorAttach);
    TrailerCoupling::OnTraileDeAttach.Unsubscribe(this, &CameraMouseDrag::TrailorDeAttach);
    VehicleController::OnRegisterPlayer.Unsubscribe(this, &CameraMouseDrag::SetVehicle);
}

void CameraMouseDrag::TargetVehicleItself() {
    VehicleController* vehicle = vc.get();
    target = vehicle ? &vehicle->gameObject() : nullptr;
    targetRaise = 0;
}

void CameraMouseDrag::SetVehicle(VehicleController* vehicle) {
    vc = vehicle;
    TargetVehicleItself();
    firstFrame = true;
    // A vehicle can register with its trailer already coupled; the attach event for it may have
    // passed, so the framing is applied directly.
    if (vehicle)
        if (const TrailerCoupling* coupling = vehicle->GetComponent<TrailerCoupling>(); coupling && coupling->IsAttached())
            TrailorAttach();
}

void CameraMouseDrag::ResetOrbit() {
    mouseX = 0;
    mouseY = kStartPitch;
}

void CameraMouseDrag::TrailorAttach() {
    // Once the second trailer has been framed, a plain attach event must not bring the camera back
    // to the shorter distance.
    if (secondTrailerAttached) {
        SecondTrailorAttach();
        return;
    }
    // Sets the goal alone; distance itself glides there in Step, or jumps in LateUpdate when time
    // is stopped.
    desiredDistance = distanceWithTrailer;
    trailerFramed_ = true;
    ResetOrbit();
    TargetVehicleItself();
}

void CameraMouseDrag::SecondTrailorAttach() {
    secondTrailerAttached = true;
    desiredDistance = distanceWithSecondTrailer;
    trailerFramed_ = true;
    ResetOrbit();
    TargetVehicleItself();
}

void CameraMouseDrag::TrailorDeAttach() {
    // Returns to the distance Start recorded, not to a zoom made before coupling.
    desiredDistance = basicDistance;
    trailerFramed_ = false;
    ResetOrbit();
}

Vector3 CameraMouseDrag::TargetPoint() const {
    const GameObject* t = target.get();
    return t ? t->transform().position() + Vector3::up * targetRaise : Vector3::zero;
}

void CameraMouseDrag::FixedUpdate() { Step(time().deltaTime()); }

void CameraMouseDrag::LateUpdate() {
    // While game time stands still no step runs: take the framing asked for at once (the
    // tanker coupled at the start, under the objective panel, would hide the truck otherwise).
    if (time().timeScale() <= 0) {
        // A desiredDistance of zero or less counts as not set yet, and the current distance is
        // kept.
        distance = Mathf::Clamp(desiredDistance > 0 ? desiredDistance : distance, minDistance, maxDistance);
        // Clears the leftover easing speed, so that the distance does not lurch when time runs
        // again.
        velocityDistance = 0;
        firstFrame = true;
    }
    // With time stopped, firstFrame is set anew each frame, so dragging and zooming still move the
    // camera. Otherwise this runs just for a snap no fixed step has carried out yet.
    if (firstFrame) Step(0);
}

void CameraMouseDrag::Step(float dt) {
    GameObject* t = target.get();
    if (!t) return;
    const Input& input = world().Service<Input>();

    if (input.GetMouseButton(0) || input.touchCount() > 0) {
        mouseX += input.GetAxis("Mouse X") * horizontalMouseSensitivity;
        mouseY -= input.GetAxis("Mouse Y") * verticalMouseSensitivity;
    }
    // Takes off one full turn before the clamp, so 370 is limited as 10 degrees. The horizontal
    // angle has no limit.
    if (mouseY < -360) mouseY += 360;
    if (mouseY > 360) mouseY -= 360;
    mouseY = Mathf::Clamp(mouseY, verticalMinAngle, verticalMaxAngle);

    const float zoom = input.GetAxis("Mouse ScrollWheel");
    // Small scroll values are ignored. Zoom counts from the current distance, not the desired one:
    // at 9 m, a scroll of 0.1 with a sensitivity of 10 asks for 8 m.
    if (Mathf::Abs(zoom) > 0.02f)
        desiredDistance = Mathf::Clamp(distance - zoom * mouseWheelSensitivity, minDistance, maxDistance);

    distance = Mathf::SmoothDamp(distance, desiredDistance, velocityDistance, distanceSmoothing, dt);
    // The trailer methods set desiredDistance without a clamp, so the limits are enforced here.
    distance = Mathf::Clamp(distance, minDistance, maxDistance);

    const Vector3 focus = TargetPoint();
    rotation = Quaternion::Euler(mouseY, mouseX, 0);
    // With followTargetsRotation the angles are measured in the target's frame, so the camera
    // swings round as it turns; otherwise they are world angles.
    const Quaternion frame = followTargetsRotation ? t->transform().rotation() * rotation : rotation;
    // The offset points backwards along the view: with no rotation and a distance of 9, the camera
    // stands at z = -9 from the focus.
    desiredPosition = focus + frame * Vector3{0, 0, -distance};

    if (firstFrame) {
        position = desiredPosition;
        velocity = Vector3::zero;
        firstFrame = false;
    } else {
        position = Vector3::SmoothDamp(position, desiredPosition, velocity, smoothing, Mathf::Infinity, dt);
    }

    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    // The lifted point is stored in position, so the next step smooths on from above the ground.
    position = CameraRigQueries::AboveGround(physics, position, kGroundMargin, focus.y);

    Transform& self = transform();
    self.SetPosition(position);
    self.LookAt(focus);
    if (useOcclusion) {
        bool pulled = false;
        const Transform* vehicle = vc.get() ? &vc->transform() : nullptr;
        const Vector3 p = CameraRigQueries::InFrontOfObstacles(physics, focus, position, occlusionLayerMask,
                                                               &t->transform(), vehicle, pulled);
        // The pull goes to the transform and not into position. Smoothing therefore carries on
        // from the unobstructed path, and the camera returns to it once the view is clear. The aim
        // is renewed because the camera has moved.
        if (pulled) {
            self.SetPosition(p);
            self.LookAt(focus);
        }
    }
}
