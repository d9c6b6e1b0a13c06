#pragma once
// The rig's chase camera (rig::CameraFollow; the plain follow script of the
// auxiliary cameras is another class). Each physics step it stands
// `currentDistance` behind the vehicle along its eased forward direction and
// `currentHeight` above it, at least 0.8 m above the ground, and looks at a
// point above (and optionally ahead of) the vehicle. The framing in force is
// the vehicle's alone, with one trailer or with two; coupling and releasing a
// trailer switch it.
//
// Joins the trailer attach and detach events while enabled.

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/cameras/CameraFraming.h"

class VehicleController;

namespace rig {

class CameraFollow : public Component {
public:
    /// Followed transform (the vehicle).
    Ref<GameObject> target;
    /// The framing as the vehicle's content gives it (Configure); the names below read and write it.
    VehicleCameraDef framing{.distance = 6,
                             .height = 2.5f,
                             .trailerDistance = 17,
                             .trailerHeight = 2.5f,
                             .secondTrailerDistance = 17,
                             .secondTrailerHeight = 2.5f};
    /// Distance behind the vehicle (m): alone, with one trailer, with two.
    float& distance = framing.distance;
    float& distanceWithTrailer = framing.trailerDistance;
    float& distanceWithSecondTrailer = framing.secondTrailerDistance;
    /// Height above the vehicle (m): alone, with one trailer, with two.
    float& height = framing.height;
    float& heightWithTrailor = framing.trailerHeight;
    float& heightWithSecondTrailor = framing.secondTrailerHeight;
    /// Look-at point above the vehicle (m): alone, and with trailers.
    float targetUpOffset = 1.25f;
    float targetUpOffsetWithTrailor = 1.25f;
    /// Look-at point ahead of the vehicle (m).
    float targetForwardOffset = 0;
    /// Smoothing time of the followed direction (s).
    float smoothing = 0.2f;
    /// Share (0..1) of the target-to-camera angle turned back each step.
    float angleFollowStrength = 0;
    /// Last measured signed angle (degrees).
    float angle = 0;
    /// The framing in force (m).
    float currentDistance = 6, currentHeight = 2.5f, currentTargetOffSet = 1.25f;
    /// Measure the angle against the reversed direction, scaled by Multiplaxer.
    bool backward = false;
    float Multiplaxer = 12;
    /// Pull the camera in front of obstacles between it and the target.
    bool useOcclusion = false;
    uint32_t occlusionLayerMask = LayerMask::Everything;
    /// The vehicle.
    Ref<VehicleController> vc;

    /// The camera keeps at least this far above the ground (m).
    static constexpr float kGroundMargin = 0.8f;

    /// Takes the vehicle's framing.
    void Configure(const VehicleCameraDef& def) { framing = def; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    /// Places the camera at once when no physics step has run since it was
    /// enabled, and every frame while game time stands still (objective panel,
    /// pause), so a framing change shows without waiting for a step.
    void LateUpdate() override;

    /// One-trailer framing, or the two-trailer one once SecondTrailorAttach ran.
    void TrailorAttach();
    /// Two-trailer framing (and from now on for every attach).
    void SecondTrailorAttach();
    /// The vehicle's own framing.
    void TrailorDeAttach();

    bool secondTrailer() const { return secondTrailerAttached; }

private:
    /// One follow step of `dt` seconds.
    void Step(float dt);

    Vector3 targetForward, targetForwardVelocity;
    bool firstFrame = true;
    bool secondTrailerAttached = false;
    Vector3 prevTargetForward;
    Vector3 desiredPosition;
};

}  // namespace rig
