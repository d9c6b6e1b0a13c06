#pragma once
// Rigidbody: puts its object under physics. Its shape is the compound of every
// enabled non-trigger collider on the object and on children that have no
// Rigidbody of their own. Dynamic bodies write their pose back to the Transform
// after each physics step; setting the Transform of a body teleports it (the
// velocity is kept: zero it yourself when respawning). Kinematic bodies follow
// their Transform, or MovePosition/MoveRotation with a velocity contacts feel.
//
// Every setter takes effect at once, before or after Awake.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCompoundShape;
class btRigidBody;
class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,          ///< N, over the step, scaled by mass
    Acceleration,   ///< m/s², over the step, mass ignored
    Impulse,        ///< N·s, at once
    VelocityChange  ///< m/s, at once, mass ignored
};

/// Axes a body may not move along or turn about (world axes), as bit flags.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// Any of `flags` set in `c`.
constexpr bool HasAny(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(c) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody : public Component {
public:
    /// A body falls asleep after 2 s with its smoothed speed below these (m/s, rad/s):
    /// low enough that a parked truck does not creep down a slope first.
    static constexpr float kSleepLinear = 0.12f;
    static constexpr float kSleepAngular = 0.12f;

    Rigidbody();
    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

    // ---- settings ----
    /// kg, above zero (smaller values are raised to 1e-4).
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping, 1/s, 0 or more: about this fraction of the speed is lost per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    /// Angular damping, 1/s, 0 or more; default 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    /// Motion along and about the frozen axes stops at once, also for a body in motion.
    void SetConstraints(RigidbodyConstraints flags);
    /// Centre of mass in the object's local frame (m); default the object's origin.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);

    // ---- motion ----
    /// World velocity of the centre of mass (m/s).
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// World angular velocity (radians per second).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// Velocity of the body at a world point (m/s).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// Through the centre of mass; world space.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// As AddForce, in the body's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// World torque (N·m, or the matching unit of the mode).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: pushes and turns.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Moves the body to this world position at the next step (kinematic: with the
    /// velocity that takes it there, so contacts and triggers react).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    /// World pose of the object as physics sees it.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Puts the body to sleep now: still, until a force, contact or teleport wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The Bullet body, null until enabled on an active object.
    btRigidBody* body() const { return body_.get(); }
    /// Velocity when the last physics step began (m/s): what a collision report calls the impact speed.
    Vector3 preStepVelocity() const { return preStepVelocity_; }
    /// Enabled colliders making up the body (non-trigger), in compound order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplyMassProperties();
    void ApplySettings();
    void RebuildShape();
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_ = Vector3::zero;
    Vector3 appliedCom_ = Vector3::zero;  // the centre of mass the Bullet body is built around
    Vector3 pendingVelocity_ = Vector3::zero;  // set before the body exists
    Vector3 pendingAngularVelocity_ = Vector3::zero;

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_;  // trigger colliders following this body
    // Pose last written to (or read from) the Transform, to tell teleports apart.
    Vector3 seenPos_ = Vector3::zero;
    Quaternion seenRot_ = Quaternion::identity;
    Vector3 preStepVelocity_ = Vector3::zero;
    // Velocities smoothed over a few steps, for deciding when the body may sleep.
    Vector3 calmLinear_ = Vector3::zero;
    Vector3 calmAngular_ = Vector3::zero;
    Vector3 movePos_ = Vector3::zero;
    Quaternion moveRot_ = Quaternion::identity;
    int listIndex_ = -1;
    int depth_ = 0;
    bool hasMovePos_ = false;
    bool hasMoveRot_ = false;
    bool wasActive_ = true;
};
