#include "sdk/vehicle/HitchJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/math/Mathf.h"
#include "sdk/vehicle/BulletMath.h"

std::unique_ptr<btTypedConstraint> HitchJoint::Create(btRigidBody& truck, Vector3 attachPoint, btRigidBody& trailer,
                                                      Vector3 hitchPoint) {
    // Yaw first in the rotation order so its wide range is not the gimbal axis.
    btTransform frameA = btTransform::getIdentity();
    frameA.setOrigin(vehicle_bt::ToBt(attachPoint));
    // The trailer's frame turned so that, as coupled, both frames line up.
    const btQuaternion relative = trailer.getWorldTransform().getRotation().inverse() *
                                  truck.getWorldTransform().getRotation();
    btTransform frameB(relative, vehicle_bt::ToBt(hitchPoint));
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(truck, trailer, frameA, frameB, RO_YXZ);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    const float pitch = kPitchLimit * Mathf::Deg2Rad, yaw = kYawLimit * Mathf::Deg2Rad,
                roll = kRollLimit * Mathf::Deg2Rad;
    joint->setAngularLowerLimit(btVector3(-pitch, -yaw, -roll));
    joint->setAngularUpperLimit(btVector3(pitch, yaw, roll));
    // Stiff, well-iterated stops: a loose king pin is what players see as a trailer "exploding".
    for (int axis = 0; axis < 6; ++axis) {
        joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.6f, axis);
        joint->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    joint->setOverrideNumSolverIterations(40);
    return joint;
}
