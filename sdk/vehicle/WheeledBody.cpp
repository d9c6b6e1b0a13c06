#include "sdk/vehicle/WheeledBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"

namespace {

// The limiter fades the engine out over the last few km/h below the limit,
// so the truck settles on it instead of surging.
constexpr float kLimiterBand = 3.0f;
// Below this speed (m/s) a braked vehicle is held against the slope.
constexpr float kHoldSpeed = 0.5f;

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool Finite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

}  // namespace

// Bullet runs actions after it has moved the bodies, so the suspension's answer to
// a step's gravity would sit in the chassis velocity between steps: a parked truck
// would read as rising at g·dt. PreStep runs the wheels before the step instead,
// with this step's pedals; the action Bullet sees does nothing.
class WheeledBody::Vehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* /*world*/, btScalar /*dt*/) override {}
};

// Wheel rays skip the vehicle's own bodies, coupled trailers and trigger volumes.
class WheeledBody::Raycaster : public btVehicleRaycaster {
public:
    explicit Raycaster(btDynamicsWorld& world) : world_(&world) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const std::vector<const btCollisionObject*>& skip)
                : ClosestRayResultCallback(a, b), ignored(&skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (!obj->hasContactResponse()) return false;
                if (std::find(ignored->begin(), ignored->end(), obj) != ignored->end()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const std::vector<const btCollisionObject*>* ignored;
        };
        Callback cb(from, to, ignored);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.safeNormalize();
        result.m_distFraction = cb.m_closestHitFraction;
        // Static colliders are plain collision objects; the vehicle only needs a non-null answer.
        if (auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(cb.m_collisionObject))) return body;
        return &btTypedConstraint::getFixedBody();
    }

    std::vector<const btCollisionObject*> ignored;

private:
    btDynamicsWorld* world_;
};

WheeledBody::WheeledBody(btDynamicsWorld& world, btRigidBody& chassis, const VehicleSettings& settings,
                         Vector3 centreOfMass)
    : world_(&world), chassis_(&chassis), settings_(settings), centreOfMass_(centreOfMass) {
    raycaster_ = std::make_unique<Raycaster>(world);
    raycaster_->ignored.push_back(&chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<Vehicle>(tuning, &chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Heavy bodies on springs must never fall asleep under the driver.
    chassis.setActivationState(DISABLE_DEACTIVATION);

    const float mass = chassis.getInvMass() > 0 ? 1.0f / static_cast<float>(chassis.getInvMass()) : settings.mass;
    // Bullet's suspension works per kilogram of chassis; content speaks N/m.
    for (const WheelSettings& w : settings_.wheels) {
        btRaycastVehicle::btVehicleTuning t;
        t.m_suspensionStiffness = w.stiffness / mass;
        t.m_suspensionCompression = w.dampingCompression / mass;
        t.m_suspensionDamping = w.dampingRelaxation / mass;
        t.m_maxSuspensionTravelCm = w.maxTravel * 100.0f;
        t.m_frictionSlip = w.frictionSlip;
        t.m_maxSuspensionForce = mass * 9.81f * 4.0f;
        // With the axle along -x, Bullet drives a positive engine force towards +z, as ours.
        btWheelInfo& info = vehicle_->addWheel(ToBt(w.position - centreOfMass), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, t,
                                               w.steered);
        info.m_rollInfluence = w.rollInfluence;
    }
    for (size_t i = 0; i < settings_.wheels.size(); ++i)
        for (size_t j = 0; j < settings_.wheels.size(); ++j) {
            const Vector3 a = settings_.wheels[i].position, b = settings_.wheels[j].position;
            if (a.x < 0 && b.x > 0 && Mathf::Abs(a.z - b.z) < 0.05f)
                axles_.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    // Bullet leaves a new wheel's spring force, grip and contact unset, and the first
    // step reads them: start every wheel at rest, in the air.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        vehicle_->updateWheelTransformsWS(info, false);
        info.m_raycastInfo.m_contactPointWS = info.m_raycastInfo.m_hardPointWS;
        info.m_raycastInfo.m_groundObject = nullptr;
        info.m_skidInfo = 1;
    }
    ResetSuspension();
    lastGood_ = chassis.getCenterOfMassTransform();
}

WheeledBody::~WheeledBody() = default;

void WheeledBody::Ignore(const btCollisionObject* object) {
    if (object && std::find(raycaster_->ignored.begin(), raycaster_->ignored.end(), object) ==
                      raycaster_->ignored.end())
        raycaster_->ignored.push_back(object);
}

void WheeledBody::Unignore(const btCollisionObject* object) {
    if (object == chassis_) return;
    std::erase(raycaster_->ignored, object);
}

bool WheeledBody::Guard() {
    const btTransform& t = chassis_->getCenterOfMassTransform();
    if (Finite(t) && Finite(chassis_->getLinearVelocity()) && Finite(chassis_->getAngularVelocity())) {
        lastGood_ = t;
        return false;
    }
    chassis_->setCenterOfMassTransform(lastGood_);
    chassis_->setInterpolationWorldTransform(lastGood_);
    chassis_->setLinearVelocity(btVector3(0, 0, 0));
    chassis_->setAngularVelocity(btVector3(0, 0, 0));
    chassis_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    chassis_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    chassis_->clearForces();
    anchored_ = false;
    ResetSuspension();
    return true;
}

void WheeledBody::ResetSuspension() {
    anchored_ = false;
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_deltaRotation = 0;
        w.m_wheelsSuspensionForce = 0;
        vehicle_->updateWheelTransform(i, false);
    }
}

float WheeledBody::TorqueFactorAt(float f) const {
    const auto& curve = settings_.torqueCurve;
    if (curve.empty()) return 1;
    if (f <= curve.front().speedFraction) return curve.front().torqueFactor;
    for (size_t i = 1; i < curve.size(); ++i)
        if (f <= curve[i].speedFraction) {
            const TorquePoint& a = curve[i - 1];
            const TorquePoint& b = curve[i];
            const float span = b.speedFraction - a.speedFraction;
            return span > 0 ? Mathf::Lerp(a.torqueFactor, b.torqueFactor, (f - a.speedFraction) / span)
                            : b.torqueFactor;
        }
    return curve.back().torqueFactor;
}

void WheeledBody::PreStep(const DriveCommand& cmd, float dt) {
    Guard();
    // A frozen (kinematic) body is moved by the game, not by its wheels.
    if (chassis_->isStaticOrKinematicObject()) {
        appliedBrake_ = 1;
        holding_ = anchored_ = false;
        // The wheels still find the ground under it, for the renderer; Bullet's springs
        // and tyres would divide by its zero inverse mass.
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            btWheelInfo& info = vehicle_->getWheelInfo(i);
            vehicle_->updateWheelTransform(i, false);
            vehicle_->rayCast(info);
            info.m_wheelsSuspensionForce = 0;
            info.m_deltaRotation = 0;
        }
        return;
    }
    // Bullet's wheels push the chassis without waking it, and the engine lets a
    // body that was kinematic (parked at a refinery, scanned at a gate) fall
    // asleep again: a sleeping truck would ignore the gas.
    if (chassis_->getActivationState() != DISABLE_DEACTIVATION) chassis_->forceActivationState(DISABLE_DEACTIVATION);

    // Caps against solver blow-ups: no truck goes this fast or spins this quickly.
    btVector3 v = chassis_->getLinearVelocity();
    if (v.length() > settings_.maxLinearSpeed) chassis_->setLinearVelocity(v * (settings_.maxLinearSpeed / v.length()));
    btVector3 w = chassis_->getAngularVelocity();
    if (w.length() > settings_.maxAngularSpeed)
        chassis_->setAngularVelocity(w * (settings_.maxAngularSpeed / w.length()));
    v = chassis_->getLinearVelocity();

    const btVector3 forward = chassis_->getCenterOfMassTransform().getBasis().getColumn(2);
    const float speed = speedKmh();
    const int gear = cmd.gear >= 0 ? 1 : -1;

    float limit = gear > 0 ? settings_.maxSpeed : settings_.reverseMaxSpeed;
    if (cmd.speedLimit > 0) limit = Mathf::Min(limit, cmd.speedLimit);
    const float along = gear * speed;
    const float limiter = Mathf::Clamp01((limit - along) / kLimiterBand);
    const float maxSpeed = Mathf::Max(1.0f, settings_.maxSpeed);
    const float torque = Mathf::Clamp01(cmd.throttle) * settings_.engineTorque *
                         TorqueFactorAt(Mathf::Abs(along) / maxSpeed) * Mathf::Max(0.0f, cmd.torqueFactor) * limiter;

    int driven = 0;
    for (const WheelSettings& ws : settings_.wheels) driven += ws.driven ? 1 : 0;

    const float brakePedal = Mathf::Clamp01(cmd.brake);
    appliedBrake_ = cmd.handbrake ? 1.0f : brakePedal;
    const float steerRad = cmd.steerDegrees * Mathf::Deg2Rad;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const WheelSettings& ws = settings_.wheels[static_cast<size_t>(i)];
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        info.m_rotation = std::fmod(info.m_rotation, SIMD_2_PI);
        vehicle_->setSteeringValue(ws.steered ? steerRad : 0.0f, i);
        float brakeTorque = brakePedal * settings_.brakeTorque;
        if (cmd.handbrake) brakeTorque = Mathf::Max(brakeTorque, settings_.handbrakeTorque);
        const float radius = Mathf::Max(0.05f, ws.radius);
        float engine = 0;
        if (brakeTorque <= 0 && ws.driven && driven > 0) engine = gear * torque / static_cast<float>(driven) / radius;
        // Bullet only brakes a wheel with no engine force; a free wheel still rolls against a little resistance.
        vehicle_->applyEngineForce(engine, i);
        float brakeImpulse = brakeTorque / radius * dt;
        if (engine == 0 && brakeImpulse <= 0)
            brakeImpulse = settings_.rollingResistance * static_cast<float>(info.m_wheelsSuspensionForce) * dt;
        vehicle_->setBrake(brakeImpulse, i);
    }

    ApplyAntiRoll();
    ApplyResistance(static_cast<float>(v.length()), forward);
    holding_ = (cmd.handbrake || brakePedal > 0.3f) && cmd.throttle <= 0.0f && v.length() < kHoldSpeed &&
               groundedWheels() * 2 >= wheelCount() && wheelCount() > 0;
    if (holding_)
        ApplyHold(dt);
    else
        anchored_ = false;
    vehicle_->updateVehicle(dt);
}

void WheeledBody::ApplyAntiRoll() {
    if (settings_.antiRollStiffness <= 0) return;
    const btVector3 up = chassis_->getCenterOfMassTransform().getBasis().getColumn(1);
    const btVector3 com = chassis_->getCenterOfMassPosition();
    for (auto [l, r] : axles_) {
        const btWheelInfo& a = vehicle_->getWheelInfo(l);
        const btWheelInfo& b = vehicle_->getWheelInfo(r);
        if (!a.m_raycastInfo.m_isInContact && !b.m_raycastInfo.m_isInContact) continue;
        const auto compression = [](const btWheelInfo& info) {
            return info.m_raycastInfo.m_isInContact
                       ? static_cast<float>(info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength)
                       : -info.m_maxSuspensionTravelCm * 0.01f;
        };
        const float f = settings_.antiRollStiffness * (compression(a) - compression(b));
        chassis_->applyForce(up * f, a.m_raycastInfo.m_hardPointWS - com);
        chassis_->applyForce(up * -f, b.m_raycastInfo.m_hardPointWS - com);
    }
}

void WheeledBody::ApplyResistance(float speedMs, const btVector3& /*forward*/) {
    const btVector3 v = chassis_->getLinearVelocity();
    if (speedMs > 0.01f) chassis_->applyCentralForce(v * (-0.6f * settings_.dragArea * speedMs));
    if (isGrounded() && settings_.downforce > 0) {
        const btVector3 up = chassis_->getCenterOfMassTransform().getBasis().getColumn(1);
        chassis_->applyCentralForce(up * (-settings_.downforce * speedMs * speedMs));
    }
}

void WheeledBody::ApplyHold(float dt) {
    // A raycast wheel only brakes the speed it sees, so gravity's pull along the
    // slope would creep a parked truck downhill a millimetre a step. Counter that
    // pull like static friction would, within the tyres' grip.
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        if (info.m_raycastInfo.m_isInContact) normal += info.m_raycastInfo.m_contactNormalWS;
    }
    if (normal.length2() < 1e-6f) return;
    normal.normalize();
    const float mass = 1.0f / static_cast<float>(chassis_->getInvMass());
    const btVector3 weight = chassis_->getGravity() * mass;
    const btVector3 position = chassis_->getCenterOfMassPosition();
    if (!anchored_) {
        anchor_ = position;
        anchored_ = true;
    }
    // Gravity's pull along the ground, plus a stiff, damped tie to where the body
    // stopped, so no residue of the wheel model can walk it away.
    const btVector3 v = chassis_->getLinearVelocity();
    btVector3 force = -(weight - normal * normal.dot(weight));
    btVector3 drift = position - anchor_;
    force -= (drift - normal * normal.dot(drift)) * (mass * 25.0f);
    force -= (v - normal * normal.dot(v)) * (mass * 8.0f);
    const float grip = static_cast<float>(weight.length()) * 0.9f;
    if (force.length() > grip) force *= grip / force.length();
    chassis_->applyCentralForce(force);
    (void)dt;
}

float WheeledBody::speedKmh() const {
    const btVector3 forward = chassis_->getCenterOfMassTransform().getBasis().getColumn(2);
    return static_cast<float>(chassis_->getLinearVelocity().dot(forward)) * 3.6f;
}

int WheeledBody::wheelCount() const { return vehicle_->getNumWheels(); }

int WheeledBody::groundedWheels() const {
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

float WheeledBody::SuspensionForce() const {
    float total = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        total += static_cast<float>(vehicle_->getWheelInfo(i).m_wheelsSuspensionForce);
    return total;
}

Vector3 WheeledBody::WheelPosition(int index) const {
    if (index < 0 || index >= wheelCount()) return Vector3::zero;
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    const btVector3 local = info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength;
    return FromBt(chassis_->getCenterOfMassTransform() * local);
}

Quaternion WheeledBody::WheelRotation(int index) const {
    const Quaternion body = FromBt(chassis_->getCenterOfMassTransform().getRotation());
    if (index < 0 || index >= wheelCount()) return body;
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    return body * Quaternion::AngleAxis(static_cast<float>(info.m_steering) * Mathf::Rad2Deg, Vector3::up) *
           Quaternion::AngleAxis(static_cast<float>(info.m_rotation) * Mathf::Rad2Deg, Vector3::right);
}
