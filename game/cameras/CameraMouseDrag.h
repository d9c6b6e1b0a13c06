#pragma once
// The rig's orbit camera: the player drags it around the vehicle (touch or
// left mouse button, axes "Mouse X" / "Mouse Y") and zooms it ("Mouse
// ScrollWheel"). Each physics step it eases toward the orbit point, stays at
// least 1 m above the ground and, with useOcclusion, comes in front of
// obstacles between it and the vehicle. A coupled trailer pulls it back to
// distanceWithTrailer (distanceWithSecondTrailer with two) with the orbit
// reset behind the vehicle.
//
// Joins the player-registered event (SetVehicle) and the trailer attach and
// detach events while enabled. A detach missed while switched off (the rig is
// off during cut-scenes) is caught up when enabled again.

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/cameras/CameraFraming.h"

class VehicleController;

class CameraMouseDrag : public Component {
public:
    /// Point orbited and looked at (the vehicle, or its first child on levels without a trailer).
    Ref<GameObject> target;
    /// Current orbit distance (m); clamped to minDistance..maxDistance at the first frame.
    float distance = 0;
    /// Orbit distance with one trailer, and with two (m).
    float distanceWithTrailer = 0;
    float distanceWithSecondTrailer = 0;
    /// m.
    float minDistance = 5;
    float maxDistance = 13;
    /// Degrees of yaw / pitch per unit of drag axis.
    float horizontalMouseSensitivity = 5;
    float verticalMouseSensitivity = 5;
    /// Metres per unit of zoom axis.
    float mouseWheelSensitivity = 5;
    /// Pitch range (degrees).
    float verticalMinAngle = -40;
    float verticalMaxAngle = 80;
    /// Smoothing times of the position and of the distance (s).
    float smoothing = 0.05f;
    float distanceSmoothing = 0.05f;
    /// Orbit in the target's frame instead of the world's.
    bool followTargetsRotation = false;
    /// Pull the camera in front of obstacles between it and the target.
    bool useOcclusion = false;
    uint32_t occlusionLayerMask = LayerMask::Everything;
    /// The vehicle.
    Ref<VehicleController> vc;

    /// Height a target child is raised by on levels without a trailer (m).
    static constexpr float kChildTargetRaise = 0.3f;
    /// The camera keeps at least this far above the ground (m).
    static constexpr float kGroundMargin = 1.0f;
    /// Pitch the orbit starts from and is reset to (degrees).
    static constexpr float kStartPitch = 20.0f;

    /// Starts from the vehicle's framing: its distances alone and with trailers, within a zoom range
    /// that does not cut the trailer framings short.
    void Configure(const VehicleCameraDef& def);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    /// Places the camera at once when no physics step has run since it was
    /// enabled, and every frame while game time stands still (objective panel,
    /// pause), at the framing asked for, so a framing change shows without a step.
    void LateUpdate() override;

    /// Takes `vehicle` and orbits its own transform, jumping there at the next step.
    void SetVehicle(VehicleController* vehicle);
    /// One-trailer distance (two-trailer once SecondTrailorAttach ran), orbit reset.
    void TrailorAttach();
    /// Two-trailer distance, orbit reset.
    void SecondTrailorAttach();
    /// Back to the starting distance, orbit reset.
    void TrailorDeAttach();

    /// Yaw and pitch of the orbit (degrees).
    float yaw() const { return mouseX; }
    float pitch() const { return mouseY; }
    /// The distance the camera eases toward (m).
    float desiredOrbitDistance() const { return desiredDistance; }
    /// The starting distance the detach returns to (m).
    float startDistance() const { return basicDistance; }

private:
    /// World point orbited and looked at.
    Vector3 TargetPoint() const;
    void ResetOrbit();
    void TargetVehicleItself();
    /// One orbit step of `dt` seconds.
    void Step(float dt);

    Vector3 position;
    float mouseX = 0, mouseY = kStartPitch;
    float basicDistance = 0, desiredDistance = 0, velocityDistance = 0;
    Vector3 desiredPosition, velocity;
    Quaternion rotation = Quaternion::identity;
    bool firstFrame = true;
    /// Lifts the target point instead of moving the vehicle's child: a child
    /// moved on every enable would climb away from the body it belongs to.
    float targetRaise = 0;
    /// A trailer framing is in force (the first frame keeps one asked before it).
    bool trailerFramed_ = false;
    bool secondTrailerAttached = false;
};
