#pragma once
// The small moving parts of a parking course's scenery: the guard's gait,
// the gate's boom, the binding of the guard's round to the scan, the scan
// gauge's visibility and the kill camera's angle.
// Each only animates or forwards: the rules of the mode stay in the handler,
// the hurdle and the scan.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Vector3.h"

class Collider;
class TriggerParking;

/// Swings the legs (and arms) of a walking figure while its Animator's "walk" is true, and
/// brings them back to standing when it is false.
class GuardGait : public Component {
public:
    static constexpr const char* kWalk = "walk";
    /// Hip pivots: each leg hangs below its object.
    Ref<GameObject> leftLeg, rightLeg;
    /// Shoulder pivots, swung against the legs.
    Ref<GameObject> leftArm, rightArm;
    /// Largest swing (degrees).
    float swing = 28;
    /// Strides per second of each leg.
    float strideRate = 1.7f;

    void Validate(std::vector<std::string>& missing) const override;
    void Update() override;
    /// The leg swing now (degrees, signed).
    float legAngle() const { return legAngle_; }

private:
    float phase_ = 0;
    float amount_ = 0;
    float legAngle_ = 0;
};

/// Lifts the boom of a barrier gate while its Animator's "Open" is true. The blocker (a collider
/// across the lane) stops blocking as soon as the gate is told to open.
class GateBoom : public Component {
public:
    static constexpr const char* kOpen = "Open";
    /// The boom's pivot on the hinge post; the boom runs along the pivot's +x.
    Ref<GameObject> boom;
    Ref<Collider> blocker;
    /// Boom angle when fully open (degrees up).
    float openAngle = 82;
    /// Degrees per second.
    float liftSpeed = 55;

    void Validate(std::vector<std::string>& missing) const override;
    void Update() override;
    float angle() const { return angle_; }

private:
    float angle_ = 0;
};

/// On the guard: his PathFollower's waypoint events stop him for that waypoint's pause (when it is
/// above 0), and the end of his round finishes the scan.
class GuardRoute : public Component {
public:
    Ref<TriggerParking> scan;
    /// Seconds at each waypoint, by index.
    std::vector<float> pauses;

    void Validate(std::vector<std::string>& missing) const override;
    void Awake() override;

private:
    void Reached(int index);
    void Ended();
};

/// On the scan zone: shows the gauge while the zone is live (switched on and not yet caught).
class ScanGaugeDisplay : public Component {
public:
    Ref<GameObject> gauge;

    void Validate(std::vector<std::string>& missing) const override;
    void OnEnable() override;
    void OnDisable() override;
};

/// On the kill camera: when it is switched on (the touched hurdle has just moved it there) it turns
/// so that it faces away from the truck: its child camera, set beyond the hurdle, looks back over it at the truck.
class KillCamView : public Component {
public:
    void OnEnable() override;
};
